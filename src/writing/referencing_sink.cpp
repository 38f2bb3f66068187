/*
 * Converts a stream of UTF-8 pieces into a single-byte page while tracking XML context. Write
 * copies ASCII bytes and feeds them to Step's state machine. Each multibyte character goes to
 * WriteCharacter, which chooses the page byte, a reference or "?" by the current state. A sequence
 * cut off at a piece's end waits in m_carried until TakeCarried completes it.
 */
#include "writing/referencing_sink.h"

#include <cstdio>

namespace pellimore {

namespace {

constexpr std::size_t kFlushSize = std::size_t{1} << 16;

// Continuation bytes 0x80 to 0xBF count as 1, so a stray one is never carried.
std::size_t SequenceLength(unsigned char lead) {
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

}  // namespace

void ReferencingSink::Step(char c) {
  switch (m_context) {
    case Context::Text:
      if (c == '<') m_context = Context::TagStart;
      break;
    case Context::TagStart:
      // The first byte after "<" picks the kind. A plain tag re-steps that byte, so "<>" or an
      // immediate quote is seen.
      m_context = c == '!' ? Context::Bang : c == '?' ? Context::Instruction : Context::Tag;
      m_run = 0;
      if (m_context == Context::Tag) Step(c);
      break;
    case Context::Bang:
      m_context = c == '-' ? Context::BangDash : c == '[' ? Context::CData : Context::Declaration;
      m_depth = 0;
      if (m_context == Context::Declaration) Step(c);
      break;
    case Context::BangDash:
      m_context = c == '-' ? Context::Comment : Context::Declaration;
      if (m_context == Context::Declaration) Step(c);
      break;
    case Context::Tag:
      if (c == '"' || c == '\'') {
        m_context = Context::Value;
        m_quote = c;
      } else if (c == '>') {
        m_context = Context::Text;
      }
      break;
    case Context::Value:
      if (c == m_quote) m_context = Context::Tag;
      break;
    case Context::Comment:
      // The comment ends only at ">" after at least two "-": "-->" closes it, while "->" does not.
      if (c == '>' && m_run >= 2) m_context = Context::Text;
      m_run = c == '-' ? m_run + 1 : 0;
      break;
    case Context::Instruction:
      if (c == '>' && m_run > 0) m_context = Context::Text;
      m_run = c == '?' ? 1 : 0;
      break;
    case Context::CData:
      if (c == '>' && m_run >= 2) m_context = Context::Text;
      m_run = c == ']' ? m_run + 1 : 0;
      break;
    case Context::Declaration:
      if (c == '[') ++m_depth;
      if (c == ']' && m_depth > 0) --m_depth;
      // A ">" inside the internal subset, such as the one ending "<!ENTITY x 'y'>" within
      // "<!DOCTYPE a [...]>", does not end the declaration.
      if (c == '>' && m_depth == 0) m_context = Context::Text;
      break;
  }
}

void ReferencingSink::WriteCharacter(char32_t c, std::string_view sequence) {
  if (AppendCharacterInPage(m_page, m_out, c, sequence)) {
    // A character the page has that follows "<" directly starts a tag name, and Step never saw it.
    if (m_context == Context::TagStart) m_context = Context::Tag;  // a name that starts with it
  } else if (m_context == Context::Text || m_context == Context::Value) {
    char reference[16];
    std::snprintf(reference, sizeof reference, "&#x%X;", static_cast<unsigned>(c));
    m_out += reference;
  } else {
    if (m_lost++ == 0) {
      char name[16];
      std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(c));
      m_firstLost = name;
    }
    m_out += '?';
    if (m_context == Context::TagStart) m_context = Context::Tag;
  }
  // A multibyte character breaks any run of "-", "]" or "?" toward an end marker.
  m_run = 0;
}

// Completes a character begun in the last piece; returns how many bytes of utf8 it took.
std::size_t ReferencingSink::TakeCarried(std::string_view utf8) {
  if (m_carried.empty()) return 0;
  // For example, "ł" (C5 82) split after C5 is completed when the next piece supplies 82, and
  // U+0142 is written then.
  const std::size_t wanted = SequenceLength(static_cast<unsigned char>(m_carried[0]));
  std::size_t taken = 0;
  while (m_carried.size() < wanted && taken < utf8.size() &&
         (static_cast<unsigned char>(utf8[taken]) & 0xC0) == 0x80) {
    m_carried += utf8[taken++];
  }
  if (m_carried.size() < wanted && taken == utf8.size()) return taken;  // still not whole
  const Utf8Character c = Utf8CharacterAt(m_carried, 0);
  WriteCharacter(c.codePoint, std::string_view(m_carried).substr(0, c.length));
  m_carried.clear();
  return taken;
}

void ReferencingSink::Write(std::string_view utf8) {
  std::size_t pos = TakeCarried(utf8);
  while (pos < utf8.size()) {
    const auto byte = static_cast<unsigned char>(utf8[pos]);
    if (byte < 0x80) {
      m_out += utf8[pos];
      Step(utf8[pos]);
      ++pos;
    } else if (pos + SequenceLength(byte) > utf8.size() && SequenceLength(byte) > 1) {
      m_carried.assign(utf8.substr(pos));
      pos = utf8.size();
    } else {
      const Utf8Character c = Utf8CharacterAt(utf8, pos);
      WriteCharacter(c.codePoint, utf8.substr(pos, c.length));
      pos += c.length;
    }
    if (m_out.size() >= kFlushSize) {
      m_next.Write(m_out);
      m_out.clear();
    }
  }
  // m_out is emptied after every piece, so only m_carried holds bytes between calls.
  if (!m_out.empty()) {
    m_next.Write(m_out);
    m_out.clear();
  }
}

}  // namespace pellimore

#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "text/codepage.h"
#include "writing/file_replace.h"

namespace pellimore {

// Writes a UTF-8 document in a single-byte page, piece by piece. A character the page lacks
// becomes a character reference ("&#x142;") where XML reads one as that character: in text and in
// attribute values. In names, comments, processing instructions, CDATA sections and declarations
// a reference would stand for itself, not for the character: there the character is written as
// "?" and counted, so that the save can ask before it keeps the file. A character split between
// two pieces is put together again.
class ReferencingSink : public ByteSink {
 public:
  ReferencingSink(const CodePage& page, ByteSink& next) : m_page(page), m_next(next) {}
  void Write(std::string_view utf8) override;

  // Characters written as "?", and the first of them as "U+XXXX".
  std::size_t Lost() const { return m_lost; }
  const std::string& FirstLost() const { return m_firstLost; }

 private:
  enum class Context { Text, TagStart, Bang, BangDash, Tag, Value, Comment, Instruction, CData, Declaration };

  void Step(char c);
  void WriteCharacter(char32_t c, std::string_view sequence);
  std::size_t TakeCarried(std::string_view utf8);

  CodePage m_page;
  ByteSink& m_next;
  std::string m_out;
  std::string m_carried;  // the beginning of a character that the next piece ends
  Context m_context = Context::Text;
  char m_quote = 0;  // of the attribute value being written
  int m_run = 0;     // "-" of a comment's end, "]" of a CDATA end, "?" of an instruction's end
  int m_depth = 0;   // "[" of a declaration's internal subset
  std::size_t m_lost = 0;
  std::string m_firstLost;
};

}  // namespace pellimore

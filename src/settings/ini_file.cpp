/*
 * Parses INI text into a vector of lines, each keeping its own line ending, and answers every read
 * and write by scanning those lines again: FindSection finds a section's header and the next
 * header, FindEntry searches inside that span, and each Read and Write method goes through
 * FindEntry. Writes replace, insert or erase single lines, so Text gives back untouched lines byte
 * for byte. ReadIniFileReporting turns a file's bytes into that text, and WriteIniFile hands Text
 * to ReplaceFile.
 */
#include "settings/ini_file.h"

#include <cerrno>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

#include "text/codepage.h"
#include "text/file_system.h"
#include "writing/file_replace.h"

namespace pellimore {

namespace {

// The largest size_t, returned by FindEntry as the index of no line; it can never be a real line
// index.
constexpr std::size_t kNone = static_cast<std::size_t>(-1);
constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

// A file's bytes as the UTF-8 text IniFile reads: UTF-16 with a byte order mark is converted (and
// keeps a UTF-8 one); nothing, and the reason, for bytes that are no text.
std::optional<std::string> IniText(const std::string& bytes, std::string& problem) {
  // Only a UTF-16 byte order mark picks a UTF-16 reading; UTF-16 without one has NUL bytes in
  // ASCII text and is refused below.
  const bool littleEndian = bytes.starts_with("\xFF\xFE");
  if (littleEndian || bytes.starts_with("\xFE\xFF")) {
    const char* encoding = littleEndian ? "UTF-16LE" : "UTF-16BE";
    std::optional<std::string> utf8 = UnicodeToUtf8(encoding, std::string_view(bytes).substr(2));
    // A converted text holding NUL is refused like raw bytes with NUL; prefixing the UTF-8 mark
    // makes IniFile set m_byteOrderMark, so the file is written back as UTF-8 with a mark.
    if (utf8 && utf8->find('\0') == std::string::npos) return std::string(kUtf8ByteOrderMark) + *utf8;
    problem = std::string("it is ") + encoding + " text that is not well formed";
    return std::nullopt;
  }
  // Any other bytes pass unchecked as UTF-8, so only NUL marks them as no text here.
  if (bytes.find('\0') != std::string::npos) {
    problem = "it holds NUL bytes, so it is no text in a known encoding";
    return std::nullopt;
  }
  return bytes;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// Folds only ASCII A to Z, so "Main" matches "main" but bytes of 0x80 and above must match
// exactly; different lengths never match.
bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

bool IsQuote(char c) { return c == '"' || c == '\''; }

// The name of a section line ("[main]" gives "main"), or false for any other line.
bool SectionName(std::string_view line, std::string_view& name) {
  // Blanks around the brackets are allowed; whatever follows the first "]" (a comment, say) is
  // ignored, and "[ ]" gives the empty name.
  line = TrimBlanks(line);
  if (line.empty() || line.front() != '[') return false;
  const std::size_t close = line.find(']');
  if (close == std::string_view::npos) return false;
  name = TrimBlanks(line.substr(1, close - 1));
  return true;
}

// The name and raw value of an entry line, or false for any other line.
bool EntryParts(std::string_view line, std::string_view& name, std::string_view& value) {
  const std::size_t equals = line.find('=');
  if (equals == std::string_view::npos) return false;
  name = TrimBlanks(line.substr(0, equals));
  // A line starting with ";" or "[" is a comment or a section even when it holds "=", so "[a=b]"
  // is no entry; a line with an empty name is none either.
  if (name.empty() || name.front() == ';' || name.front() == '[') return false;
  // The raw value keeps its blanks and quotes; Unquoted strips them on reading.
  value = line.substr(equals + 1);
  return true;
}

std::string_view Unquoted(std::string_view value) {
  value = TrimBlanks(value);
  // Blanks are trimmed before the quotes are checked and not after, so "\" a \"" reads as " a "
  // with its inner blanks kept.
  if (value.size() >= 2 && IsQuote(value.front()) && value.back() == value.front()) {
    value = value.substr(1, value.size() - 2);
  }
  return value;
}

std::string WrittenValue(std::string_view value) {
  std::string text(value);
  for (char& c : text) {
    if (c == '\r' || c == '\n') c = ' ';
  }
  // Quoting makes Unquoted give the value back: " a" is written "\" a\"", and "\"x\"" is written
  // "\"\"x\"\"", which reads back as "\"x\"" because only one pair is dropped.
  if (!text.empty() &&
      (IsBlank(text.front()) || IsBlank(text.back()) || IsQuote(text.front()) || IsQuote(text.back()))) {
    text = '"' + text + '"';
  }
  return text;
}

bool ParseInteger(std::string_view text, int base, int& value) {
  if (text.empty()) return false;
  if (base == 16) {
    // Hexadecimal is read as 32 bits, so "$FFFFFFFF" is -1 as the profile functions give it.
    unsigned long long bits = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), bits, 16);
    // from_chars for an unsigned type takes no sign, and anything left over or above 32 bits
    // fails, so "1G" or "100000000" gives the fallback.
    if (error != std::errc() || end != text.data() + text.size() || bits > 0xFFFFFFFFULL) return false;
    value = static_cast<int>(static_cast<unsigned int>(bits));
    return true;
  }
  // Decimal overflow makes from_chars report an error, so the caller's fallback is used instead of
  // a clipped number.
  if (text.front() == '+') text.remove_prefix(1);
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 10);
  return error == std::errc() && end == text.data() + text.size();
}

}  // namespace

IniFile::IniFile(std::string_view text) {
  // A file without line breaks leaves m_newLine at its "\r\n" default; an empty text gives no
  // lines at all.
  m_byteOrderMark = text.starts_with(kUtf8ByteOrderMark);
  if (m_byteOrderMark) text.remove_prefix(kUtf8ByteOrderMark.size());
  bool newLineKnown = false;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t stop = text.find_first_of("\r\n", pos);
    Line line;
    if (stop == std::string_view::npos) {
      line.text = std::string(text.substr(pos));
      pos = text.size();
    } else {
      line.text = std::string(text.substr(pos, stop - pos));
      // CR followed by LF is one break, but LF then CR is two: "a\n\rb" gives lines "a", "" and
      // "b". A text ending in a break adds no empty last line.
      const bool crlf = text[stop] == '\r' && stop + 1 < text.size() && text[stop + 1] == '\n';
      line.end = crlf ? "\r\n" : std::string(1, text[stop]);
      pos = stop + line.end.size();
      // Only the first break sets the style that Insert uses for new lines.
      if (!newLineKnown) m_newLine = line.end;
      newLineKnown = true;
    }
    m_lines.push_back(std::move(line));
  }
}

bool IniFile::FindSection(std::string_view section, Span& span) const {
  for (std::size_t i = 0; i < m_lines.size(); ++i) {
    std::string_view name;
    // Only the first section of the name is found; later sections of the same name are never read
    // or written.
    if (!SectionName(m_lines[i].text, name) || !SameName(name, section)) continue;
    span.header = i;
    span.end = i + 1;
    while (span.end < m_lines.size() && !SectionName(m_lines[span.end].text, name)) ++span.end;
    return true;
  }
  return false;
}

std::size_t IniFile::FindEntry(std::string_view section, std::string_view name) const {
  Span span{};
  // An entry outside any section, before the first header, is never found.
  if (!FindSection(section, span)) return kNone;
  for (std::size_t i = span.header + 1; i < span.end; ++i) {
    std::string_view entry, value;
    if (EntryParts(m_lines[i].text, entry, value) && SameName(entry, name)) return i;
  }
  return kNone;
}

bool IniFile::HasEntry(std::string_view section, std::string_view name) const {
  return FindEntry(section, name) != kNone;
}

std::vector<std::string> IniFile::Sections() const {
  std::vector<std::string> names;
  for (const Line& line : m_lines) {
    std::string_view name;
    if (SectionName(line.text, name)) names.emplace_back(name);
  }
  return names;
}

std::vector<std::pair<std::string, std::string>> IniFile::Entries(std::string_view section) const {
  std::vector<std::pair<std::string, std::string>> entries;
  Span span{};
  if (!FindSection(section, span)) return entries;
  for (std::size_t i = span.header + 1; i < span.end; ++i) {
    std::string_view name, value;
    if (EntryParts(m_lines[i].text, name, value)) entries.emplace_back(name, Unquoted(value));
  }
  return entries;
}

std::string IniFile::ReadString(std::string_view section, std::string_view name,
                                std::string_view fallback) const {
  const std::size_t at = FindEntry(section, name);
  if (at == kNone) return std::string(fallback);
  std::string_view entry, value;
  // The result is not checked because FindEntry only returns lines EntryParts accepts.
  EntryParts(m_lines[at].text, entry, value);
  return std::string(Unquoted(value));
}

int IniFile::ReadInteger(std::string_view section, std::string_view name, int fallback) const {
  // An absent entry reads as "", which no branch parses, so it gives the fallback like any
  // unreadable value.
  const std::string text = ReadString(section, name, "");
  const std::string_view view = text;
  int value = 0;
  bool read = false;
  // The size checks send a bare "0x" or "$" to the decimal branch, where it fails: "0x1F" gives
  // 31, "0x" gives the fallback.
  if (view.size() > 2 && view[0] == '0' && (view[1] == 'x' || view[1] == 'X')) {
    read = ParseInteger(view.substr(2), 16, value);
  } else if (view.size() > 1 && view[0] == '$') {
    read = ParseInteger(view.substr(1), 16, value);
  } else {
    read = ParseInteger(view, 10, value);
  }
  return read ? value : fallback;
}

bool IniFile::ReadBool(std::string_view section, std::string_view name, bool fallback) const {
  // An absent or unreadable entry gives the fallback as 1 or 0; any other number, 2 or -1, is
  // true.
  return ReadInteger(section, name, fallback ? 1 : 0) != 0;
}

void IniFile::Insert(std::size_t at, std::string text) {
  // The line before a new one must end, whatever the file's last line did.
  if (at > 0 && m_lines[at - 1].end.empty()) m_lines[at - 1].end = m_newLine;
  // The new line gets the file's break, so the file's last line always ends after an insert.
  m_lines.insert(m_lines.begin() + static_cast<std::ptrdiff_t>(at), Line{std::move(text), m_newLine});
}

void IniFile::WriteString(std::string_view section, std::string_view name, std::string_view value) {
  // The name is written as the caller spells it; an existing entry keeps its place but takes this
  // spelling.
  std::string line = std::string(name) + '=' + WrittenValue(value);
  const std::size_t at = FindEntry(section, name);
  if (at != kNone) {
    m_lines[at].text = std::move(line);
    return;
  }
  Span span{};
  if (!FindSection(section, span)) {
    // A new section and its entry go at the end of the file, after whatever the last line was.
    Insert(m_lines.size(), '[' + std::string(section) + ']');
    Insert(m_lines.size(), std::move(line));
    return;
  }
  // After the section's last line that is not blank, so blank lines keep separating sections.
  std::size_t after = span.end;
  while (after > span.header + 1 && TrimBlanks(m_lines[after - 1].text).empty()) --after;
  // With a section of only blank lines the entry goes right after the header.
  Insert(after, std::move(line));
}

void IniFile::WriteInteger(std::string_view section, std::string_view name, int value) {
  WriteString(section, name, std::to_string(value));
}

void IniFile::WriteBool(std::string_view section, std::string_view name, bool value) {
  WriteString(section, name, value ? "1" : "0");
}

void IniFile::DeleteEntry(std::string_view section, std::string_view name) {
  const std::size_t at = FindEntry(section, name);
  // Only the first entry of the name is removed; a later one of the same name then becomes the one
  // read.
  if (at != kNone) m_lines.erase(m_lines.begin() + static_cast<std::ptrdiff_t>(at));
}

std::string IniFile::Text() const {
  std::string text(m_byteOrderMark ? kUtf8ByteOrderMark : std::string_view());
  for (const Line& line : m_lines) text += line.text + line.end;
  return text;
}

IniFileRead ReadIniFileReporting(const FilePath& path) {
  std::error_code error;
  // The error_code form does not throw; a missing path counts as a file that is not there, not as
  // a problem.
  const std::filesystem::file_status status = std::filesystem::status(path.Bytes(), error);
  if (status.type() == std::filesystem::file_type::not_found) return {};
  if (error) return {IniFile(), UserMessage::FromUtf8(error.message())};
  if (status.type() != std::filesystem::file_type::regular) return {IniFile(), "it is no regular file"};
  std::ifstream in(path.Bytes(), std::ios::binary);
  // The reason comes from errno as the failed open left it.
  if (!in.is_open()) return {IniFile(), ErrorNumberMessage(errno)};
  const std::string bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>{});
  // A read that stopped partway is refused instead of being taken as a shorter file.
  if (in.bad()) return {IniFile(), ErrorNumberMessage(errno)};
  std::string problem;
  const std::optional<std::string> text = IniText(bytes, problem);
  if (!text) return {IniFile(), UserMessage::FromUtf8(problem)};
  return {IniFile(*text), {}};
}

IniFile ReadIniFile(const FilePath& path) { return ReadIniFileReporting(path).file; }

void WriteIniFile(const FilePath& path, const IniFile& file) {
  try {
    const FilePath folder = FolderPart(path);
    // A bare file name has no folder part, so nothing is created; a failure to create one throws
    // and becomes the message below.
    if (!folder.Empty()) std::filesystem::create_directories(folder.Bytes());
    ReplaceFile(path, file.Text());
  } catch (const std::exception&) {
    throw MessageError("Unable to write to " + PathMessage(path));
  }
}

}  // namespace pellimore

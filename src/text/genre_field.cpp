/*
 * Converts between the ";"-separated genre field and its list of entries, and cuts a genre list
 * file into its non-blank lines.
 */
#include "text/genre_field.h"

#include "text/trim.h"

namespace pellimore {

std::vector<std::string> SplitGenreField(std::string_view text) {
  std::vector<std::string> entries;
  if (text.empty()) return entries;
  if (text.find(';') == std::string_view::npos) {
    entries.emplace_back(TrimmedOfControls(text));
    return entries;
  }
  std::string_view rest = text;
  for (std::size_t at = rest.find(';'); at != std::string_view::npos; at = rest.find(';')) {
    entries.emplace_back(TrimmedOfControls(rest.substr(0, at)));
    // The remainder is trimmed before the next search: "a; b;" gives "a" and "b" only, while
    // "a;;b" gives "a", "", "b".
    rest = TrimmedOfControls(rest.substr(at + 1));
  }
  if (!rest.empty()) entries.emplace_back(rest);
  return entries;
}

std::string JoinGenreField(const std::vector<std::string>& entries) {
  std::size_t size = 0;
  for (const std::string& entry : entries) size += entry.size() + 2;
  std::string field;
  field.reserve(size);
  for (const std::string& entry : entries) {
    // The separator waits for a non-empty field, so all leading empty entries vanish while later
    // ones each leave "; ".
    if (!field.empty()) field += "; ";
    field += entry;
  }
  return field;
}

std::vector<std::string> GenreListLines(std::string_view content) {
  content = content.substr(0, content.find('\0'));
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < content.size()) {
    std::size_t end = content.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = content.size();
    const std::string_view line = content.substr(start, end - start);
    // Blank lines are tested trimmed but kept untrimmed.
    if (!TrimmedOfControls(line).empty()) lines.emplace_back(line);
    // A CR LF pair is stepped over as one break.
    start = end + (content.compare(end, 2, "\r\n") == 0 ? 2 : 1);
  }
  return lines;
}

}  // namespace pellimore

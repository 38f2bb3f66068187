#include "text/genre_field.h"

#include "text/trim.h"

namespace pellimore {

std::vector<std::string> SplitGenreField(std::string_view text) {
  std::vector<std::string> entries;
  if (text.empty()) return entries;
  std::string rest(text);
  if (rest.find(';') == std::string::npos) {
    entries.push_back(TrimControls(rest));
    return entries;
  }
  for (std::size_t at = rest.find(';'); at != std::string::npos; at = rest.find(';')) {
    entries.push_back(TrimControls(std::string_view(rest).substr(0, at)));
    rest = TrimControls(std::string_view(rest).substr(at + 1));
  }
  if (!rest.empty()) entries.push_back(rest);
  return entries;
}

std::string JoinGenreField(const std::vector<std::string>& entries) {
  std::string field;
  for (const std::string& entry : entries) {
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
    if (!TrimControls(line).empty()) lines.emplace_back(line);
    start = end + (content.compare(end, 2, "\r\n") == 0 ? 2 : 1);
  }
  return lines;
}

}  // namespace pellimore

/*
 * Trims bytes 0 to 32 from both ends; TrimControls copies the view that TrimmedOfControls finds,
 * and an all-blank text gives an empty one.
 */
#include "text/trim.h"

namespace pellimore {

namespace {
// The unsigned cast keeps bytes 128 and up, such as those of UTF-8 characters, from being trimmed.
bool IsControlOrBlank(char c) { return static_cast<unsigned char>(c) <= 32; }
}  // namespace

std::string TrimControls(std::string_view text) { return std::string(TrimmedOfControls(text)); }

std::string_view TrimmedOfControls(std::string_view text) {
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && IsControlOrBlank(text[begin])) ++begin;
  while (end > begin && IsControlOrBlank(text[end - 1])) --end;
  return text.substr(begin, end - begin);
}

}  // namespace pellimore

/*
 * Reads and writes the window placement entries of the settings file's "window" section, each
 * stored as a comma-separated number list. Reading drops any list of the wrong length, and writing
 * skips empty lists, so a missing or bad entry never overwrites the file's entry.
 */
#include "settings/window_placement.h"

#include <charconv>

namespace pellimore {

namespace {

constexpr std::string_view kWindow = "window";

}  // namespace

// Strict: from_chars takes a leading "-" but no "+" or blanks, so "10,20" gives {10,20} while "10,
// 20", "10,,20" and "10," all give an empty list, as does "".
std::vector<int> NumberList(const std::string& text) {
  std::vector<int> numbers;
  const char* at = text.data();
  const char* const end = at + text.size();
  while (at < end) {
    int number = 0;
    const auto [next, error] = std::from_chars(at, end, number);
    if (error != std::errc()) return {};
    numbers.push_back(number);
    at = next;
    if (at == end) break;
    if (*at != ',') return {};
    ++at;
    if (at == end) return {};
  }
  return numbers;
}

std::string NumberListText(const std::vector<int>& numbers) {
  std::string text;
  for (int number : numbers) {
    if (!text.empty()) text += ',';
    text += std::to_string(number);
  }
  return text;
}

WindowPlacement ReadWindowPlacement(const IniFile& file) {
  // A count of 0 accepts a list of any length.
  const auto list = [&file](std::string_view name, std::size_t count) {
    std::vector<int> numbers = NumberList(file.ReadString(kWindow, name, ""));
    if (count != 0 && numbers.size() != count) numbers.clear();
    return numbers;
  };
  WindowPlacement placement;
  placement.mainGeometry = list("geometry", 4);
  placement.mainMaximised = file.ReadBool(kWindow, "maximised", false);
  placement.paneWidths = list("panes", 2);
  placement.batchRunSize = list("batchRunSize", 2);
  placement.batchRunColumns = list("batchRunColumns", 0);
  return placement;
}

void WriteWindowPlacement(IniFile& file, const WindowPlacement& placement) {
  const auto write = [&file](std::string_view name, const std::vector<int>& numbers) {
    if (!numbers.empty()) file.WriteString(kWindow, name, NumberListText(numbers));
  };
  write("geometry", placement.mainGeometry);
  // Maximised is written only together with a geometry, so it never stands in the file without a
  // place to go back to.
  if (!placement.mainGeometry.empty()) file.WriteBool(kWindow, "maximised", placement.mainMaximised);
  write("panes", placement.paneWidths);
  write("batchRunSize", placement.batchRunSize);
  write("batchRunColumns", placement.batchRunColumns);
}

}  // namespace pellimore

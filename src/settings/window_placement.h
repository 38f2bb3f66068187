#pragma once

#include <string>
#include <vector>

#include "settings/ini_file.h"

namespace pellimore {

// Where the windows were when the program last ended, kept in the settings file's section
// "window" of its own: the main window's place and size and whether it was maximised, the widths
// of its two panes, and the batch run window's size and column widths. Each is a list of
// numbers; an absent or unreadable entry is empty and leaves its window as it starts.
struct WindowPlacement {
  std::vector<int> mainGeometry;  // left, top, width, height
  bool mainMaximised = false;
  std::vector<int> paneWidths;       // left pane, right pane
  std::vector<int> batchRunSize;     // width, height
  std::vector<int> batchRunColumns;  // the preview's column widths
  bool operator==(const WindowPlacement&) const = default;
};

WindowPlacement ReadWindowPlacement(const IniFile& file);
// Writes the entries that hold something; the others are left as they are in the file.
void WriteWindowPlacement(IniFile& file, const WindowPlacement& placement);

// "10,20,800,600" and back; text that is not such a list reads as empty.
std::vector<int> NumberList(const std::string& text);
std::string NumberListText(const std::vector<int>& numbers);

}  // namespace pellimore

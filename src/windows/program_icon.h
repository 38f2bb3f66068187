#pragma once

#include <QIcon>

namespace pellimore {

// The program's own icon (a book with a tag), scalable: the window's and the about box's.
QIcon ProgramIcon();
// One of the window's own scalable icons, by the name of its file in src/windows/icons.
QIcon WindowIcon(const char* name);

}  // namespace pellimore

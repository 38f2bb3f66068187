#pragma once

#include <QIcon>

namespace pellimore {

// The program's own icon (a book with a tag), scalable: the window's and the about box's.
QIcon ProgramIcon();

}  // namespace pellimore

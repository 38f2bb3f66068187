#pragma once

#include <QString>
#include <string>
#include <string_view>

#include "text/codepage.h"
#include "text/text_kinds.h"

namespace pellimore {

// The one crossing between the core's byte strings and Qt's strings.

// Texts: bytes of the working code page, the one the window's platform holds. Characters the
// page lacks become "?" on the way back.
QString WorkingToQString(const CodePage& workingPage, std::string_view bytes);
std::string QStringToWorking(const CodePage& workingPage, const QString& text);
// What the user typed into a header field.
HeaderText QStringToHeaderText(const CodePage& workingPage, const QString& text);

// Paths: the file system's own bytes, as the core hands them to the operating system.
QString PathToQString(const FilePath& path);
FilePath QStringToPath(const QString& path);

// Messages to the user (failures, questions, log lines, status texts): UTF-8, the paths they name
// in the file system's bytes. The core puts any header text into them as UTF-8 first.
QString MessageToQString(const UserMessage& message);
// A text of the window (translated, perhaps naming a path) as a message the core keeps.
UserMessage QStringToMessage(const QString& message);

}  // namespace pellimore

#include "windows/program_icon.h"

#include <QString>

namespace pellimore {

QIcon ProgramIcon() { return QIcon(QStringLiteral(":/icons/pellimore.svg")); }

}  // namespace pellimore

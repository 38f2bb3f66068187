/*
 * Builds QIcons from Qt resource paths ":/icons/<name>.svg".
 */
#include "windows/program_icon.h"

#include <QString>

namespace pellimore {

QIcon ProgramIcon() { return QIcon(QStringLiteral(":/icons/pellimore.svg")); }

QIcon WindowIcon(const char* name) {
  return QIcon(QStringLiteral(":/icons/") + QLatin1String(name) + QStringLiteral(".svg"));
}

}  // namespace pellimore

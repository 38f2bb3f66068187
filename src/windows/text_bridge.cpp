#include "windows/text_bridge.h"

#include <QByteArray>
#include <QFile>

#include "text/codepage.h"

namespace pellimore {

QString WorkingToQString(const CodePage& workingPage, std::string_view bytes) {
  const std::string utf8 = WorkingToUtf8(workingPage, bytes);
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

std::string QStringToWorking(const CodePage& workingPage, const QString& text) {
  const QByteArray utf8 = text.toUtf8();
  return Utf8ToWorking(workingPage,
                       std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
}

QString PathToQString(std::string_view path) {
  return QFile::decodeName(QByteArray(path.data(), static_cast<qsizetype>(path.size())));
}

std::string QStringToPath(const QString& path) {
  const QByteArray bytes = QFile::encodeName(path);
  return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

QString MessageToQString(std::string_view message) { return PathToQString(message); }

}  // namespace pellimore

/*
 * Converts between the core's byte strings and QString, always through UTF-8. Header texts go
 * through the working code page's WorkingToUtf8 and Utf8ToWorking; paths and messages go through
 * Qt's file-name codec.
 */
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

HeaderText QStringToHeaderText(const CodePage& workingPage, const QString& text) {
  return HeaderText(QStringToWorking(workingPage, text));
}

namespace {

// The file system's bytes as Qt reads them (UTF-8 on Linux; bytes that are not become
// characters that encode back to the same bytes).
QString FileSystemBytesToQString(std::string_view bytes) {
  return QFile::decodeName(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

}  // namespace

// The path's bytes are decoded as they stand, with no code page applied.
QString PathToQString(const FilePath& path) { return FileSystemBytesToQString(path.View()); }

FilePath QStringToPath(const QString& path) {
  const QByteArray bytes = QFile::encodeName(path);
  return FilePath(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

// Decoded with the file-name codec, so path bytes inside a message come back as Qt shows that
// path.
QString MessageToQString(const UserMessage& message) { return FileSystemBytesToQString(message.Utf8()); }

UserMessage QStringToMessage(const QString& message) {
  // Encoded through QStringToPath, so the message's bytes are the file-name encoding of the text.
  return UserMessage::FromUtf8(QStringToPath(message).Bytes());
}

}  // namespace pellimore

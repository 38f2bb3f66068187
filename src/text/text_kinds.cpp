#include "text/text_kinds.h"

namespace pellimore {

FilePath operator/(const FilePath& folder, const FilePath& name) {
  FilePath path = folder;
  if (!path.m_bytes.empty() && !path.m_bytes.ends_with('/')) path.m_bytes += '/';
  path.m_bytes += name.m_bytes;
  return path;
}

UserMessage UserMessage::FromUtf8(std::string utf8) {
  UserMessage message;
  message.m_utf8 = std::move(utf8);
  return message;
}

UserMessage& UserMessage::AddPath(const FilePath& path) {
  m_utf8 += path.Bytes();
  return *this;
}

UserMessage PathMessage(const FilePath& path) { return UserMessage().AddPath(path); }

FilePath FileNameFromText(const CodePage& workingPage, const HeaderText& text) {
  return FilePath(WorkingToUtf8(workingPage, text));
}

}  // namespace pellimore

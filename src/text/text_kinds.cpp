/*
 * Implements the path joining and message building of the text kinds; paths enter messages byte
 * for byte, and header text becomes a path only through WorkingToUtf8.
 */
#include "text/text_kinds.h"

#include <cstring>

namespace pellimore {

FilePath operator/(const FilePath& folder, const FilePath& name) {
  FilePath path = folder;
  // A "/" goes in only between a non-empty folder and a name: "a"/"b" and "a/"/"b" both give
  // "a/b", and ""/"b" gives "b".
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

UserMessage MessageOf(const std::exception& error) { return UserMessage::FromUtf8(error.what()); }

UserMessage ErrorNumberMessage(int errorNumber) { return UserMessage::FromUtf8(std::strerror(errorNumber)); }

FilePath FileNameFromText(const CodePage& workingPage, const HeaderText& text) {
  return FilePath(WorkingToUtf8(workingPage, text));
}

}  // namespace pellimore

#include "text/text_kinds.h"

namespace pellimore {

UserMessage UserMessage::FromUtf8(std::string utf8) {
  UserMessage message;
  message.m_utf8 = std::move(utf8);
  return message;
}

UserMessage& UserMessage::AddPath(const FilePath& path) {
  m_utf8 += path.Bytes();
  return *this;
}

UserMessage& UserMessage::AddHeaderText(const CodePage& workingPage, const HeaderText& text) {
  AppendWorkingAsUtf8(workingPage, m_utf8, text);
  return *this;
}

UserMessage PathMessage(const FilePath& path) { return UserMessage().AddPath(path); }

UserMessage HeaderTextMessage(const CodePage& workingPage, const HeaderText& text) {
  return UserMessage().AddHeaderText(workingPage, text);
}

FilePath FileNameFromText(const CodePage& workingPage, const HeaderText& text) {
  return FilePath(WorkingToUtf8(workingPage, text));
}

}  // namespace pellimore

/*
 * Adapts the core's UserPrompt to ModalDialogs. Message texts go through CoreText, and parser
 * texts are decoded from the working code page. That page is held by reference and read at each
 * call, so a page change takes effect at once.
 */
#include "windows/qt_user_prompt.h"

#include <QApplication>

#include "windows/core_texts.h"
#include "windows/modal_dialogs.h"
#include "windows/text_bridge.h"

namespace pellimore {

void QtUserPrompt::ShowMessage(const UserMessage& text) {
  // The application's display name serves as the message title.
  m_dialogs.ShowMessage(QApplication::applicationDisplayName(), CoreText(MessageToQString(text)));
}

bool QtUserPrompt::AskYesNo(const UserMessage& text) {
  return m_dialogs.AskYesNo(QCoreApplication::translate("pellimore::CoreText", "Confirm"),
                            CoreText(MessageToQString(text)));
}

std::optional<FilePath> QtUserPrompt::ChooseFolder(const FilePath& startFolder) {
  // Asked with an empty title; nullopt passes through as a cancel.
  const auto folder = m_dialogs.ChooseFolder(QString(), PathToQString(startFolder));
  if (!folder) return std::nullopt;
  return QStringToPath(*folder);
}

void QtUserPrompt::ReportParserProblem(std::string_view message, std::string_view text) {
  m_dialogs.ShowMessage(WorkingToQString(m_workingPage, message), WorkingToQString(m_workingPage, text));
}

}  // namespace pellimore

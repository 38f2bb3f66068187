#pragma once

#include "text/codepage.h"
#include "text/user_prompt.h"

namespace pellimore {

class ModalDialogs;

// The core's questions answered with the window's message boxes and folder dialog. Texts are in
// workingPage, the window's working code page, which may change while the prompt lives.
class QtUserPrompt : public UserPrompt {
 public:
  QtUserPrompt(ModalDialogs& dialogs, const CodePage& workingPage)
      : m_dialogs(dialogs), m_workingPage(workingPage) {}

  void ShowMessage(const UserMessage& text) override;
  bool AskYesNo(const UserMessage& text) override;
  std::optional<FilePath> ChooseFolder(const FilePath& startFolder) override;
  void ReportParserProblem(std::string_view message, std::string_view text) override;

 private:
  ModalDialogs& m_dialogs;
  const CodePage& m_workingPage;
};

}  // namespace pellimore

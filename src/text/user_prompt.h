#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "text/text_kinds.h"

namespace pellimore {

// Everything the core asks of the user goes through this interface: the window answers with
// dialogs, tests with scripted answers.
class UserPrompt {
 public:
  virtual ~UserPrompt() = default;

  // A plain message box with an OK button.
  virtual void ShowMessage(const UserMessage& text) = 0;
  // A Yes/No confirmation titled "Confirm"; true for Yes.
  virtual bool AskYesNo(const UserMessage& text) = 0;
  // The folder selection dialog starting at startFolder; nothing when cancelled.
  virtual std::optional<FilePath> ChooseFolder(const FilePath& startFolder) = 0;
  // A tokenizer report: a modal box titled with the message, showing the text (both header text).
  virtual void ReportParserProblem(std::string_view message, std::string_view text) = 0;
};

// Answers nothing and shows nothing: for runs without a user.
class SilentPrompt : public UserPrompt {
 public:
  void ShowMessage(const UserMessage&) override {}
  bool AskYesNo(const UserMessage&) override { return false; }
  std::optional<FilePath> ChooseFolder(const FilePath&) override { return std::nullopt; }
  void ReportParserProblem(std::string_view, std::string_view) override {}
};

}  // namespace pellimore

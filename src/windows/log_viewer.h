#pragma once

#include <QDialog>
#include <vector>

#include "text/text_kinds.h"

class QPlainTextEdit;

namespace pellimore {

// "View Log": the lines of the in-memory log. The text can be edited; the log itself is not
// changed.
class TfViewLog : public QDialog {
  Q_OBJECT

 public:
  // lines: messages, UTF-8.
  explicit TfViewLog(const std::vector<UserMessage>& lines, QWidget* parent = nullptr);

  QPlainTextEdit* memo() const { return Memo1; }

 private:
  QPlainTextEdit* Memo1 = nullptr;
};

}  // namespace pellimore

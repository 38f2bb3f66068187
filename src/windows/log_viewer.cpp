/*
 * Builds the log dialog: the given messages are joined into one text, each followed by a newline,
 * and shown in an editable, wrapping text box that fills the whole dialog.
 */
#include "windows/log_viewer.h"

#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "windows/text_bridge.h"

namespace pellimore {

TfViewLog::TfViewLog(const std::vector<UserMessage>& lines, QWidget* parent) : QDialog(parent) {
  // Language files and lookups by name find the dialog and its box through these object names.
  setObjectName(QStringLiteral("fViewLog"));
  setWindowTitle(tr("Log"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  Memo1 = new QPlainTextEdit(this);
  Memo1->setObjectName(QStringLiteral("Memo1"));
  Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  QString text;
  for (const UserMessage& line : lines) text += MessageToQString(line) + QLatin1Char('\n');
  Memo1->setPlainText(text);
  layout->addWidget(Memo1);
  resize(557, 369);
}

}  // namespace pellimore

#include "windows/log_viewer.h"

#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "windows/text_bridge.h"

namespace pellimore {

TfViewLog::TfViewLog(const std::vector<std::string>& lines, const CodePage& workingPage, QWidget* parent)
    : QDialog(parent) {
  setObjectName(QStringLiteral("fViewLog"));
  setWindowTitle(tr("Log"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  Memo1 = new QPlainTextEdit(this);
  Memo1->setObjectName(QStringLiteral("Memo1"));
  Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  QString text;
  // Log lines name paths (file-system bytes) and texts of the working code page alike.
  for (const std::string& line : lines) text += FailureToQString(workingPage, line) + QLatin1Char('\n');
  Memo1->setPlainText(text);
  layout->addWidget(Memo1);
  resize(557, 369);
}

}  // namespace pellimore

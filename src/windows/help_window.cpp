/*
 * Shows a help text file in a read-only, unwrapped, fixed-font dialog; HelpFileName picks the
 * file's name by language.
 */
#include "windows/help_window.h"

#include <QFile>
#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "windows/text_bridge.h"

namespace pellimore {

// Gives only the file name; the caller decides which folder holds it.
const char* HelpFileName(bool russian) { return russian ? "Pellimore_help_ru.txt" : "Pellimore_help_en.txt"; }

TForm4::TForm4(const FilePath& helpFile, QWidget* parent) : QDialog(parent), m_helpFile(helpFile) {
  setObjectName(QStringLiteral("Form4"));
  setWindowTitle(tr("Help"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  Memo1 = new QPlainTextEdit(this);
  Memo1->setObjectName(QStringLiteral("Memo1"));
  Memo1->setReadOnly(true);
  Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
  QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  font.setPointSize(10);
  Memo1->setFont(font);
  layout->addWidget(Memo1);
  resize(746, 408);
}

void TForm4::showEvent(QShowEvent* event) {
  // FormShow: the help text goes into the memo.
  QDialog::showEvent(event);
  // The file is read again each time the dialog is shown; when it cannot be opened, the memo shows
  // its name and the reason instead.
  QFile file(PathToQString(m_helpFile));
  if (file.open(QIODevice::ReadOnly)) {
    Memo1->setPlainText(QString::fromUtf8(file.readAll()));
  } else {
    Memo1->setPlainText(tr("The help file %1 cannot be read: %2").arg(file.fileName(), file.errorString()));
  }
}

}  // namespace pellimore

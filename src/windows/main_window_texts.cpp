// The main window's own texts in the chosen language: the translations, and the tooltips that
// say in plain words what the terse controls do.
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>

#include "ui_main_window.h"
#include "windows/description_page_widget.h"
#include "windows/files_page_widget.h"
#include "windows/main_window.h"
#include "windows/settings_page_widget.h"

namespace pellimore {

void TForm1::UseChosenLanguage() {
  m_translations.Use(RussianChosen());
  ApplyLanguage(LanguageFilePath());
  ShowOwnTexts();
}

void TForm1::ShowOwnTexts() {
  m_codePagePanel->setToolTip(tr("Working code page"));
  action(QStringLiteral("Act_CheckSchema"))->setText(tr("Check against schema"));
  m_settingsPage->ShowTexts();
  m_filesPage->ShowTexts();
  // The language files give these elements their caption as hint; the plain words stand over it.
  ui->ComboBox2->setToolTip(tr(
      "Character set of the header fields; a save in the code page names its encoding (DEFAULT_CHARSET: the "
      "system's)"));
  ui->ChBFix->setToolTip(
      tr("Keep the ANSI / utf-8 choice for every book, whatever encoding a book declares"));
  ui->ChBZip->setToolTip(tr("Save the book packed into a zip archive"));
  ui->RadioButton1->setToolTip(tr("Save in the working single-byte code page"));
  ui->RadioButton2->setToolTip(tr("Save as UTF-8"));
  m_descriptionPage->ShowTexts();
}

void TForm1::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  if (event->type() == QEvent::LanguageChange && m_codePagePanel) ShowOwnTexts();
}

}  // namespace pellimore

// The main window's own texts in the chosen language: the translations, and the tooltips that
// say in plain words what the terse controls do.
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>

#include "ui_description_page.h"
#include "ui_main_window.h"
#include "windows/files_page_widget.h"
#include "windows/main_window.h"

namespace pellimore {

void TForm1::UseChosenLanguage() {
  m_translations.Use(RussianChosen());
  ApplyLanguage(LanguageFilePath());
  ShowOwnTexts();
}

void TForm1::ShowOwnTexts() {
  m_codePagePanel->setToolTip(tr("Working code page"));
  action(QStringLiteral("Act_CheckSchema"))->setText(tr("Check against schema"));
  ShowCodePageNames();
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
  QTabWidget* authors = descriptionPage->PageControl3;
  authors->setTabToolTip(0, tr("The document author recorded in the book"));
  authors->setTabToolTip(1, tr("You as document author: added to the book's document authors or put in their "
                               "place when saving, as Add, Replace or Ignore says"));
  descriptionPage->RB3->setToolTip(tr("On saving, add the new author to the document authors"));
  descriptionPage->RB4->setToolTip(tr("On saving, put the new author in place of the document authors"));
  descriptionPage->RB5->setToolTip(tr("Leave the document authors as they are"));
  descriptionPage->ME_Date->setToolTip(tr("The document's date as day, month and year"));
  descriptionPage->E_DI_Date->setToolTip(tr("The document's date as the book shows it, in words or numbers"));
}

void TForm1::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  if (event->type() == QEvent::LanguageChange && m_codePagePanel) ShowOwnTexts();
}

}  // namespace pellimore

// The settings file, the language files and the working code page of the main window.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <optional>
#include <stdexcept>

#include "reading/book_loading.h"
#include "reading/description_reader.h"
#include "reading/encoding.h"
#include "settings/language_file.h"
#include "text/codepage.h"
#include "text/file_system.h"
#include "ui_common_list_page.h"
#include "ui_description_page.h"
#include "ui_main_window.h"
#include "windows/common_list_page_widget.h"
#include "windows/description_page_widget.h"
#include "windows/language_engine.h"
#include "windows/main_window.h"
#include "windows/settings_page_widget.h"
#include "windows/text_bridge.h"

namespace pellimore {

// --- the settings file ---------------------------------------------------------------------------

UserMessage TForm1::LoadSettings() {
  const SettingsFileRead read = ReadSettingsFile(SettingsFilePath(m_folders));
  const IniFile& file = read.file;
  // The texts of the file are read into the code page chosen in it.
  m_chosenCodePage = ReadCodePageSetting(file);
  // With no page recorded, the locale's page is used.
  const int page = m_chosenCodePage.value_or(m_localeCodePage);
  CodePage& working = m_workspace.platform.codePage;
  try {
    working = CodePage(page);
  } catch (const std::invalid_argument&) {
    // If the recorded number is not a usable page, texts are read in the locale's page.
    // m_chosenCodePage keeps the recorded number all the same, so it is written back at shut-down.
    working = CodePage(m_localeCodePage);
  }
  // The current directory is passed as the base path, together with the working page that was just
  // set.
  ApplySettings(ReadSettings(file, QStringToPath(QDir::currentPath()), working));
  ShowWorkingCodePage();
  return read.message;
}

void TForm1::ApplySettings(const WindowSettings& settings) {
  m_commonPage->setLibraryFolder(settings.LibPath);
  ui->PageControl2->setCurrentIndex(settings.tabIndex);

  HeaderRecord& header = m_workspace.header;
  PutNewAuthor(settings, header);

  // settings.lang true means English. The action is checked before the translations and the
  // language file are applied, because both read the menu's choice.
  action(QLatin1String(settings.lang ? "Act_SelLangEn" : "Act_SelLangRu"))->setChecked(true);
  m_translations.Use(RussianChosen());
  ApplyLanguage(LanguageFilePath());

  m_saveSettings = settings.save;
  CodePageBox& box = m_workspace.codePage;
  box.output = settings.RBCode ? OutputEncoding::CodePage : OutputEncoding::Utf8;
  box.outputTabStop = true;
  box.ChBFix = settings.FixCodePage;
  m_commonPage->controls().CHZip->setChecked(settings.CommZip);
  // Runs after the fix flag and the output choice are set, so the box's derived state follows
  // them.
  UpdateFixState(m_workspace);
  m_placement = settings.placement;
  m_workspace.platform.ansiSavePage = CodePage(settings.AnsiSavePage);
}

WindowSettings TForm1::SettingsFromControls() {
  // Reads the controls first so the stored settings include the latest edits.
  ReadModel();
  WindowSettings settings;
  const HeaderRecord& header = m_workspace.header;
  settings.LibPath = m_commonPage->libraryFolder();
  settings.tabIndex = ui->PageControl2->currentIndex();
  TakeNewAuthor(header, settings);
  settings.lang = action(QStringLiteral("Act_SelLangEn"))->isChecked();
  settings.save = m_saveSettings;
  settings.RBCode = !m_workspace.codePage.SavesAsUtf8();
  settings.FixCodePage = m_workspace.codePage.ChBFix;
  settings.CommZip = m_commonPage->controls().CHZip->isChecked();
  // A page once chosen is kept whatever locale the next start runs under.
  settings.CodePage = m_chosenCodePage;
  settings.AnsiSavePage = m_workspace.platform.ansiSavePage.Number();
  settings.placement = m_placement;
  // Before the window has been shown, the placement read at start-up is stored unchanged.
  if (m_shown) TakePlacement(settings.placement);
  return settings;
}

void TForm1::SaveSettings() {
  const FilePath path = SettingsFilePath(m_folders);
  try {
    // Failures come back as a message or as an exception, and both end in a message box.
    const UserMessage message = SaveSettingsFile(path, SettingsFromControls(), m_workspace.platform.codePage);
    if (!message.Empty()) ShowFailure(message);
  } catch (const std::exception& failure) {
    ShowFailure(MessageOf(failure));
  }
}

// --- language files ------------------------------------------------------------------------------

FilePath TForm1::LanguageFilePath() const {
  // Both checked states are passed, so the result is empty when neither language is on.
  return pellimore::LanguageFilePath(m_folders, action(QStringLiteral("Act_SelLangEn"))->isChecked(),
                                     action(QStringLiteral("Act_SelLangRu"))->isChecked());
}

void TForm1::ApplyLanguage(const FilePath& path) {
  // A missing file leaves the window title and the other texts as they are.
  if (!IsFile(path)) {
    m_descriptionPage->controls().Label1->setText(QString());
    return;
  }
  ApplyLanguageFile(path, m_workspace.platform.codePage, this,
                    [this](const QString& title) { SetBaseTitle(title); });
}

void TForm1::Act_SelLangEnExecute() {
  action(QStringLiteral("Act_SelLangEn"))->setChecked(true);
  UseChosenLanguage();
}

void TForm1::Act_SelLangRuExecute() {
  action(QStringLiteral("Act_SelLangRu"))->setChecked(true);
  UseChosenLanguage();
}

void TForm1::CreatePellimoreenlng1Click() {
  // Always the English file beside the executable, whichever language is on.
  const FilePath path = m_folders.executableFolder / FilePath(kEnglishLanguageFile);
  try {
    WriteLanguageFile(path, m_workspace.platform.codePage, this, m_baseTitle);
  } catch (const std::exception& failure) {
    // The failure is told in both the status bar and a message box.
    ShowOutcome(tr("Language file not written: ") + MessageToQString(MessageOf(failure)));
    ShowFailure(MessageOf(failure));
    return;
  }
  ShowOutcome(tr("Language file written to ") + PathToQString(FilePath(path)));
}

// --- the working code page -----------------------------------------------------------------------

void TForm1::ShowWorkingCodePage() {
  const int page = m_workspace.platform.codePage.Number();
  // Page 1251 shows as "CP1251"; the UTF-8 page shows as "UTF-8".
  m_codePagePanel->setText(page == CodePage::kUtf8 ? QStringLiteral("UTF-8")
                                                   : QStringLiteral("CP%1").arg(page));
  m_settingsPage->ShowWorkingCodePage(page, m_workspace.platform.ansiSavePage.Number());
}

void TForm1::UseAnsiSavePage(int number) { m_workspace.platform.ansiSavePage = CodePage(number); }

void TForm1::UseWorkingCodePage(int codePage) {
  CodePage& working = m_workspace.platform.codePage;
  // Choosing the page already in use does nothing.
  if (codePage == working.Number()) return;
  // The open book is read again, so its changed fields would be dropped.
  if (!MayDropEdits()) {
    // After a cancel, the Settings page goes back to showing the page still in use.
    ShowWorkingCodePage();
    return;
  }
  ReadModel();
  // The texts held in the old page cross into the new one (characters it lacks become "?").
  HeaderRecord& header = m_workspace.header;
  std::vector<std::pair<HeaderText HeaderRecord::*, std::string>> texts;
  for (const auto& [name, member] : HeaderTextFields()) {
    // Each text is converted to UTF-8 while the old page is still in force, because its bytes
    // cannot be read once the page has changed.
    texts.emplace_back(member, WorkingToUtf8(working, header.*member));
  }
  try {
    working = CodePage(codePage);
  } catch (const std::invalid_argument& failure) {
    // The header and m_chosenCodePage stay as they were, so the old page remains in use.
    ShowWorkingCodePage();
    ShowFailure(MessageOf(failure));
    return;
  }
  m_chosenCodePage = codePage;
  // Done only after the new page has been made successfully.
  for (const auto& [member, utf8] : texts) header.*member = HeaderText(Utf8ToWorking(working, utf8));
  ShowWorkingCodePage();
  const FilePath source = SourceFile(header);
  if (source.Empty()) {
    ShowModel();
    return;
  }
  try {
    GetDescription(m_workspace, source);
  } catch (const std::exception& failure) {
    ShowModel();
    // The snapshot is taken even when rereading fails, so the converted texts do not count as the
    // user's edits.
    RememberBookFields();
    ShowFailure(MessageOf(failure));
    return;
  }
  ShowModel();
  RememberBookFields();
}

}  // namespace pellimore

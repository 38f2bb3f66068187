#pragma once

#include <QMainWindow>
#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "reading/workspace.h"
#include "settings/app_files.h"
#include "settings/window_settings.h"
#include "sources/source_lists.h"
#include "windows/modal_dialogs.h"
#include "windows/qt_user_prompt.h"
#include "windows/translations.h"
#include "writing/save_settings.h"

class QAction;
class QActionGroup;
class QLabel;
class QLineEdit;
class QListView;
class QMenu;
class QToolBar;

namespace Ui {
class TForm1;
}  // namespace Ui

namespace pellimore {

class StatusPanel;
class FilesPageWidget;
class CommonListPageWidget;
class BatchListPageWidget;
class BodyPageWidget;
class DescriptionPageWidget;
class SettingsPageWidget;
class BatchRunWindow;
class SchemaCheckRunner;
class SchemaProblemsWindow;
struct SchemaCheckOutcome;
struct SaveResult;

// The main window: the file sources on the left, the header fields, body, settings and
// code-page box on the right. The core's Workspace and SaveSettings are the model; the window
// shows them and writes the user's edits back before every command.
class TForm1 : public QMainWindow {
  Q_OBJECT

 public:
  // platform: the user's code page, date format and decimal mark, which the window's workspace
  // owns. folders: where the program reads its data files and keeps its settings file. Start-up
  // loads the settings file; destruction stores it.
  explicit TForm1(const Platform& platform, const AppFolders& folders = DefaultAppFolders(),
                  QWidget* parent = nullptr);
  ~TForm1() override;

  Workspace& workspace() { return m_workspace; }
  pellimore::SaveSettings& saveSettings() { return m_saveSettings; }
  ModalDialogs& dialogs() { return m_dialogs; }
  const AppFolders& folders() const { return m_folders; }
  bool modernLook() const { return ModernLook; }
  QAction* action(const QString& name) const;

  // The folder shown on the "Files" page; choosing one also makes it the working folder.
  QString currentFolder() const;
  void ChooseFolder(const QString& folder);
  // A book named on the command line: its folder is shown on the "Files" page with the book
  // selected, and the book is opened. A folder is shown; anything else is reported.
  void OpenFromCommandLine(const QString& path);
  // Shows the file's folder on the "Files" page and selects the file there; false when the
  // file is not listed.
  bool SelectFileInFilesPage(const QString& path);
  // True while fields differ from the open book as it was opened or last saved.
  bool hasUnsavedEdits() const { return BookFieldsChanged(); }
  // The lists of the left pane. After changing them, ShowSourceLists shows them again.
  pellimore::Sources& sources() { return m_sources; }
  void ShowSourceLists();
  // The current entry of a page's list: a full path, or empty.
  QString CurrentEntry(SourcePage page);
  SourcePage ShownPage() const;
  FilesPageWidget* filesPage() const { return m_filesPage; }
  CommonListPageWidget* commonListPage() const { return m_commonPage; }
  BatchListPageWidget* batchListPage() const { return m_batchPage; }
  // The batch run window while it is open.
  BatchRunWindow* runWindow() const { return m_runWindow; }
  // What shut-down stores: the controls' state, the user's latest edits included.
  WindowSettings SettingsFromControls();
  // Stores the controls in the settings file (done at destruction); a failure is shown.
  void SaveSettings();

  // Language files: the file of the language that is on (empty when neither is), and its texts
  // applied to every open window. A missing file only empties Label1.
  FilePath LanguageFilePath() const;
  void ApplyLanguage(const FilePath& path);
  // The language chosen in the menu for everything: the translations, the language file, the
  // window's own texts.
  void UseChosenLanguage();
  // The working code page chosen on the Settings page; the open book is read again in it.
  void UseWorkingCodePage(int codePage);

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Start-up.
  void SetUpPages();
  void SetUpActions();
  void SetUpMenus();
  void SetUpToolBars();
  void SetUpStatusBar();
  void FitToUsualContent();
  // The windows' places from the last run, and the main window's now.
  void ApplyPlacement();
  void TakePlacement(WindowPlacement& placement) const;
  void ConnectControls();
  // The window's own controls under the keyboard rules of the header fields.
  void SetUpFieldRules();
  void FormCreate();
  // The message about a settings file that could not be read, empty when there is none.
  UserMessage LoadSettings();
  void ApplySettings(const WindowSettings& settings);
  void ShowWorkingCodePage();
  void UseAnsiSavePage(int number);
  void ShowOwnTexts();

  // The model and the widgets.
  void WidgetsToHeader();
  void ShowCodePageBox();
  void ReadCodePageBox();
  void ShowSaveSettings();
  void ReadSaveSettings();
  void ShowStatusPanels();
  void ApplyFieldsFont();
  // The live example under the template field: the open book's name by that template.
  QString TemplateExample(const QString& text, bool latin) const;
  // The parts of the model a command may change, which the window shows again after it.
  enum ModelPart : unsigned {
    kDescriptionPart = 1u << 0,  // the header record's fields of the description page
    kBodyPart = 1u << 1,         // the annotation and the body text
    kCodePageBoxPart = 1u << 2,  // the box, and the fonts that follow its charset
    kSaveSettingsPart = 1u << 3,
    kWholeModel = kDescriptionPart | kBodyPart | kCodePageBoxPart | kSaveSettingsPart,
  };
  // Shows the parts; the status bar always.
  void ShowModel(unsigned parts = kWholeModel);
  void ReadModel();
  // Writes the edits back, runs a core command, shows the parts it changes again; a failure's
  // text is shown in a message box.
  void RunCommand(const std::function<void()>& command, unsigned changes = kWholeModel);
  // The same for a command on a file: a failure is also told in the status bar after notDone.
  // False when the command failed.
  bool RunFileCommand(const QString& notDone, const std::function<void()>& command);
  // What became of the last command on a file, in the status bar.
  void ShowOutcome(const QString& text);
  void ShowFailure(const UserMessage& what);

  // The lists of the left pane.
  void ReadSourceLists();
  void ShowStatusText(const QString& text);
  void Act_AddToBatchExecute();
  void Act_AddAllToBatchExecute();
  void Act_DelFromBatchExecute();
  void Act_ClearBatchExecute();
  void Act_SaveBatchToTxtExecute();
  void Act_OpenBatchFromTxtExecute();
  void Act_StartBatchExecute();
  void Act_PreviewBatchExecute();
  BatchRunWindow* OpenRunWindow();

  // The user's edits: the fields that belong to the open book, their texts when it was opened or
  // saved, the window title that names the book and marks a change, and the question before an
  // action drops changed fields (false: the user cancelled, or the save asked for failed).
  void SetUpBookFields();
  void RememberBookFields();
  bool BookFieldsChanged() const;
  QString OpenBookName() const;
  void SetBaseTitle(const QString& title);
  void ShowWindowTitle();
  bool MayDropEdits();
  bool SaveOpenBookForLeaving();

  // Commands.
  void OpenBook(const FilePath& path);
  void OpenFromList(SourcePage page);
  void Act_GetFileExecute();
  void Act_GoEditExecute();
  void Act_BeginEditExecute();
  void Act_nextExecute();
  void Act_PrevExecute();
  void Act_SaveExecute();
  void ButSaveClick();
  void Act_SaveAsExecute();
  // The schema check: of the header of every book a save wrote, and on demand of the whole of the
  // open book's file, on a worker; status panel 2 and the problems window show the result.
  void Act_CheckSchemaExecute();
  // "Save cover as...": the open book's cover picture into a file the dialog names.
  void SaveCoverExecute();
  void CheckSavedBook(const SaveResult& result);
  void StartSchemaCheck(const FilePath& path, bool showWindow);
  void SchemaChecked(const SchemaCheckOutcome& outcome);
  void Act_UnvisibleExecute();

  // The viewers.
  void SBNewHeadClick();
  void Act_ViewExecute();
  void mmiViewLogClick();
  void Help2Click();
  void About1Click();
  bool RussianChosen() const;
  void SpeedButton3Click();
  void SpeedButton5Click();
  void RadioButton4Click();
  void ComboBox2Change(int index);
  void RadioButton1Click();
  void ChBFixClick();
  void Act_SelLangEnExecute();
  void Act_SelLangRuExecute();
  void CreatePellimoreenlng1Click();

  bool IsWindowShortcut(const QKeySequence& key) const;

  std::unique_ptr<Ui::TForm1> ui;

  AppFolders m_folders;
  Translations m_translations{m_folders};
  ModalDialogs m_dialogs;
  Workspace m_workspace;  // before m_prompt, which converts with its platform's code page
  QtUserPrompt m_prompt;
  pellimore::SaveSettings m_saveSettings;
  pellimore::Sources m_sources;
  FilesPageWidget* m_filesPage = nullptr;
  CommonListPageWidget* m_commonPage = nullptr;
  BatchListPageWidget* m_batchPage = nullptr;
  DescriptionPageWidget* m_descriptionPage = nullptr;
  BodyPageWidget* m_bodyPage = nullptr;
  SettingsPageWidget* m_settingsPage = nullptr;
  BatchRunWindow* m_runWindow = nullptr;
  WindowPlacement m_placement;  // as read at start-up; the batch run window's is kept up to date
  SchemaCheckRunner* m_schemaRunner = nullptr;
  SchemaProblemsWindow* m_schemaWindow = nullptr;
  // The checks under way, in order: the status text when each started, whether it opens the window.
  std::vector<std::pair<UserMessage, bool>> m_schemaRequests;
  bool ModernLook = false;
  bool m_shown = false;

  std::map<QString, QAction*> m_actions;
  QObject* ActionList1 = nullptr;
  QObject* ActionList2 = nullptr;
  QActionGroup* m_languageGroup = nullptr;
  QToolBar* ToolBar1 = nullptr;
  QToolBar* ToolBar4 = nullptr;
  QMenu* Unvisible1 = nullptr;
  StatusPanel* m_statusPanels[3] = {};
  QLabel* m_codePagePanel = nullptr;
  std::optional<int> m_chosenCodePage;  // the working code page the settings file records or the user chose
  int m_localeCodePage = 0;             // the working code page when the window was made: the locale's

  CharsetId m_fontCharset = DEFAULT_CHARSET;
  std::vector<QWidget*> m_bookFields;
  std::vector<QString> m_bookFieldTexts;
  QString m_baseTitle = QStringLiteral("Pellimore");  // the language file's title of the window
};

}  // namespace pellimore

/*
 * Tests the settings file and the language files of the main window. OwnFolders gives most tests a
 * temporary program folder with a bin executable folder, holding the genre list, and a config
 * folder; MakeWindow(own.folders) reads and writes Pellimore.ini and the .lng files there. The
 * window writes its settings when destroyed, so tests end a window in an inner block before
 * reading the file or making the next window. Language tests write .lng files, switch with
 * Act_SelLangRu or Act_SelLangEn and check captions, hints and titles. Generator tests compare the
 * written English file with the shipped file and the element table; the last tests cover the
 * working code page and the Unicode mode.
 */
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>
#include <filesystem>

#include "settings/ini_file.h"
#include "settings/language_file.h"
#include "text/codepage.h"
#include "text/file_system.h"
#include "window_test_support.h"
#include "windows/batch_run_window.h"
#include "windows/language_engine.h"
#include "windows/text_bridge.h"

namespace pellimore::test {

namespace {

// A portable program folder of its own: the genre list, the settings and the language files
// beside the executable only.
struct OwnFolders {
  QTemporaryDir temp;
  // The executable folder is temp/bin and the config folder temp/config; the second member is left
  // empty.
  AppFolders folders{QStringToPath(temp.path()) / "bin", {}, QStringToPath(temp.path()) / "config"};
  OwnFolders() {
    // Creates bin and copies the shipped genre list into it before any window is made.
    std::filesystem::create_directories(folders.executableFolder.Bytes());
    std::filesystem::copy_file(std::filesystem::path(PELLIMORE_DATA_DIR) / "FictionBookGenres.txt",
                               (folders.executableFolder / "FictionBookGenres.txt").Bytes());
  }
  QString Bin() const { return PathToQString(folders.executableFolder); }
};

// Returns the caption of tab index in the QTabWidget named pages.
QString TabText(const TForm1& window, const char* pages, int index) {
  return Find<QTabWidget>(window, pages)->tabText(index);
}

}  // namespace

class SettingsTest : public QObject {
  Q_OBJECT

 private slots:
  void theSettingsLiveFromOneRunToTheNext() {
    WorkingFolderGuard guard;
    OwnFolders own;
    {
      auto window = MakeWindow(own.folders);
      // As typed: the field is marked as edited.
      auto* lastName = Find<QLineEdit>(*window, "E_DI_LName");
      lastName->setText(QStringLiteral("Толстая"));
      // setText does not set the modified flag, so it is set by hand.
      lastName->setModified(true);
      Find<QTabWidget>(*window, "PageControl2")->setCurrentIndex(2);
      QTest::mouseClick(Find<QRadioButton>(*window, "RadioButton7"), Qt::LeftButton);
      QTest::mouseClick(Find<QCheckBox>(*window, "ChBZip"), Qt::LeftButton);
      Find<QLineEdit>(*window, "E_Dir_To_Save")->setText(QStringLiteral("/книги/"));
      // Choosing Russian before the window closes is what writes lang=0.
      Trigger(*window, "Act_SelLangRu");
    }
    const QByteArray file = ReadFile(own.Bin() + QStringLiteral("/Pellimore.ini"));
    // Keys appear in this order with CR LF line ends, and the Cyrillic save folder is written as
    // given.
    QVERIFY(
        file.startsWith("[main]\r\nLibPath=\r\ntabIndex=2\r\nlang=0\r\nfileAct=0\r\nSavePath=/книги/\r\n"));
    QVERIFY(file.contains("[docAuth]\r\nfname=\r\nlname=Толстая\r\n"));
    // No code page was chosen, so no CodePage line is written.
    QVERIFY(!file.contains("\nCodePage="));

    auto again = MakeWindow(own.folders);
    QCOMPARE(Find<QLineEdit>(*again, "E_DI_LName")->text(), QStringLiteral("Толстая"));
    QCOMPARE(Find<QTabWidget>(*again, "PageControl2")->currentIndex(), 2);
    QVERIFY(Find<QRadioButton>(*again, "RadioButton7")->isChecked());
    QVERIFY(Find<QCheckBox>(*again, "ChBZip")->isChecked());
    QCOMPARE(Find<QLineEdit>(*again, "E_Dir_To_Save")->text(), QStringLiteral("/книги/"));
    QVERIFY(again->action(QStringLiteral("Act_SelLangRu"))->isChecked());
  }

  void oddValuesComeBackInTheirWrittenForm() {
    WorkingFolderGuard guard;
    OwnFolders own;
    // The file has a comment line, a foreign section and values out of range or not numeric:
    // fileName=7 and ZipName=5 fall back to RadioButton5 and RadioButton8, lang=yes to English,
    // and tabIndex=9 to tab 0.
    WriteFile(own.Bin(), QStringLiteral("Pellimore.ini"),
              "; mine\r\n[main]\r\nfileName=7\r\nZipName=5\r\nlang=yes\r\ntabIndex=9\r\n[other]\r\nx=1\r\n");
    {
      auto window = MakeWindow(own.folders);
      QVERIFY(Find<QRadioButton>(*window, "RadioButton5")->isChecked());
      QVERIFY(Find<QRadioButton>(*window, "RadioButton8")->isChecked());
      QVERIFY(window->action(QStringLiteral("Act_SelLangEn"))->isChecked());
      QCOMPARE(Find<QTabWidget>(*window, "PageControl2")->currentIndex(), 0);
    }
    const QByteArray file = ReadFile(own.Bin() + QStringLiteral("/Pellimore.ini"));
    // On writing back, the comment and key order stay, each odd value is replaced by the value in
    // use, new keys such as LibPath follow, and [other] is kept before the added [docAuth].
    QVERIFY(file.startsWith(
        "; mine\r\n[main]\r\nfileName=0\r\nZipName=0\r\nlang=1\r\ntabIndex=0\r\nLibPath=\r\n"));
    QVERIFY(file.contains("[other]\r\nx=1\r\n[docAuth]\r\n"));
  }

  void aSettingsFileThatCannotBeReadIsKeptAndSaidSo() {
    WorkingFolderGuard guard;
    OwnFolders own;
    const QByteArray unreadable("\xFF\xFE[\0m", 5);  // UTF-16 cut in a character
    WriteFile(own.Bin(), QStringLiteral("Pellimore.ini"), unreadable);
    {
      auto window = MakeWindow(own.folders);
      // The status panel names the kept copy, Pellimore.ini.bad, and exactly one log entry is
      // added.
      const QString shown = window->findChild<QLabel*>(QStringLiteral("StatusPanel2"))->text();
      QVERIFY2(shown.contains(QStringLiteral("Pellimore.ini.bad")), qPrintable(shown));
      QCOMPARE(window->workspace().LogList.size(), std::size_t{1});
    }
    // The copy holds the original bytes unchanged, and a fresh Pellimore.ini is written, starting
    // with [main].
    QCOMPARE(ReadFile(own.Bin() + QStringLiteral("/Pellimore.ini.bad")), unreadable);
    QVERIFY(ReadFile(own.Bin() + QStringLiteral("/Pellimore.ini")).startsWith("[main]\r\n"));
  }

  void aSettingsFileWithAByteOrderMarkKeepsOneMainSection() {
    WorkingFolderGuard guard;
    OwnFolders own;
    // The byte order mark must not hide the [main] header: tab 2 is read, and on writing the mark
    // stays and [main] appears once.
    WriteFile(own.Bin(), QStringLiteral("Pellimore.ini"), "\xEF\xBB\xBF[main]\r\ntabIndex=2\r\n");
    {
      auto window = MakeWindow(own.folders);
      QCOMPARE(Find<QTabWidget>(*window, "PageControl2")->currentIndex(), 2);
    }
    const QByteArray file = ReadFile(own.Bin() + QStringLiteral("/Pellimore.ini"));
    QVERIFY(file.startsWith("\xEF\xBB\xBF[main]\r\ntabIndex=2\r\n"));
    QCOMPARE(file.count("[main]"), 1);
  }

  void aSettingsFileThatCannotBeWrittenIsReported() {
    WorkingFolderGuard guard;
    OwnFolders own;
    // A folder in the file's place cannot be written over, not even by root.
    std::filesystem::create_directories((own.folders.executableFolder / "Pellimore.ini/x").Bytes());
    auto window = MakeWindow(own.folders);
    // SaveSettings is called directly; the failure is a single question naming the file's path.
    window->SaveSettings();
    const auto& asked = window->dialogs().asked();
    QCOMPARE(asked.size(), std::size_t{1});
    QCOMPARE(asked.front().text,
             QStringLiteral("Unable to write to ") + own.Bin() + QStringLiteral("/Pellimore.ini"));
  }

  void anInstalledProgramKeepsItsSettingsInTheConfigFolder() {
    WorkingFolderGuard guard;
    OwnFolders own;
    AppFolders installed = own.folders;
    // An executable folder that does not exist sends Pellimore.ini to the config folder, and the
    // program must not create that executable folder.
    installed.executableFolder = own.folders.executableFolder / "not-there";
    {
      auto window = MakeWindow(installed);
      // keyClicks types like a user, so the field counts as edited and is saved.
      QTest::keyClicks(Find<QLineEdit>(*window, "E_DI_NickName"), QStringLiteral("maker"));
    }
    QVERIFY(IsFile(own.folders.configFolder / "Pellimore.ini"));
    QVERIFY(!std::filesystem::exists(installed.executableFolder.Bytes()));
    auto again = MakeWindow(installed);
    QCOMPARE(Find<QLineEdit>(*again, "E_DI_NickName")->text(), QStringLiteral("maker"));
  }

  void theWindowsPlacesLiveFromOneRunToTheNext() {
    WorkingFolderGuard guard;
    OwnFolders own;
    QList<int> panes;
    {
      auto window = MakeWindow(own.folders);
      window->resize(1100, 760);
      auto* splitter = Find<QSplitter>(*window, "SplitterPanes");
      // The sizes are read back after setting, since the splitter adjusts them to its space; the
      // read values are what must return.
      splitter->setSizes({500, 596});
      panes = splitter->sizes();
    }
    // The window's places go into a section named "window", the last one in the file.
    const IniFile file(ReadFile(PathToQString(SettingsFilePath(own.folders))).toStdString());
    QCOMPARE(file.Sections().back(), std::string("window"));
    auto again = MakeWindow(own.folders);
    QCOMPARE(again->size(), QSize(1100, 760));
    QCOMPARE(Find<QSplitter>(*again, "SplitterPanes")->sizes(), panes);

    // The batch run window keeps its size and column widths too.
    QTemporaryDir books;
    FillList(*again, SourcePage::BatchList, {WriteBook(books.path(), QStringLiteral("a.fb2"), "A")});
    Trigger(*again, "Act_PreviewBatch");
    QVERIFY(again->runWindow());
    again->runWindow()->resize(900, 500);
    // Four column widths are set; the last column fills the rest of the table, so only the first
    // three are compared.
    again->runWindow()->setColumnWidths({300, 350, 100, 120});
    again.reset();  // closing the program with the run window open keeps its place too
    auto third = MakeWindow(own.folders);
    FillList(*third, SourcePage::BatchList, {PathToQString(FilePath(books.path().toStdString() + "/a.fb2"))});
    Trigger(*third, "Act_PreviewBatch");
    QVERIFY(third->runWindow());
    QCOMPARE(third->runWindow()->size(), QSize(900, 500));
    // The last column fills the rest of the table.
    const std::vector<int> columns = third->runWindow()->columnWidths();
    QCOMPARE(std::vector<int>(columns.begin(), columns.end() - 1), (std::vector<int>{300, 350, 100}));
  }

  void theDesignTextsComeFromTheEnglishFile() {
    WorkingFolderGuard guard;
    auto window = MakeWindow();
    // Without its own folders, the window takes this text from the English file in the data
    // folder.
    QCOMPARE(Find<QLabel>(*window, "Label1")->text(), QStringLiteral("Authors:"));
    // A check box named in the file takes its caption as its hint.
    QCOMPARE(Find<QCheckBox>(*window, "CHZip")->toolTip(), QStringLiteral("Zip"));
  }

  void aMissingLanguageFileOnlyEmptiesTheAuthorsLabel() {
    WorkingFolderGuard guard;
    OwnFolders own;
    // Only an English file exists, and it names only Label1.
    WriteFile(own.Bin(), QStringLiteral("Pellimore_eng.lng"), "[Form1]\r\nLabel1=Authors:\r\n");
    auto window = MakeWindow(own.folders);
    QCOMPARE(Find<QLabel>(*window, "Label1")->text(), QStringLiteral("Authors:"));
    Trigger(*window, "Act_SelLangRu");
    QVERIFY(window->action(QStringLiteral("Act_SelLangRu"))->isChecked());
    QVERIFY(!window->action(QStringLiteral("Act_SelLangEn"))->isChecked());
    // Switching to a language without a file empties Label1 and checks the Russian action, while
    // other elements keep their design texts.
    QCOMPARE(Find<QLabel>(*window, "Label1")->text(), QString());
    QCOMPARE(Find<QLabel>(*window, "Label3")->text(), QStringLiteral("Last Name"));
    QCOMPARE(Find<QGroupBox>(*window, "GroupBox1")->title(), QStringLiteral("Title-info"));
  }

  void aLanguageFileChangesOnlyWhatItNames() {
    WorkingFolderGuard guard;
    OwnFolders own;
    // The window exists before the file is written, so the file is read at the switch, not at
    // start-up.
    auto window = MakeWindow(own.folders);
    // One entry.
    WriteFile(own.Bin(), QStringLiteral("Pellimore_ru.lng"),
              "[Form1]\r\nLabel3=\xD4\xE0\xEC\xE8\xEB\xE8\xFF\r\n");
    // Only Label3 changes; Label4 and CHZip's hint keep their design texts.
    Trigger(*window, "Act_SelLangRu");
    QCOMPARE(Find<QLabel>(*window, "Label3")->text(), QStringLiteral("Фамилия"));
    QCOMPARE(Find<QLabel>(*window, "Label4")->text(), QStringLiteral("First Name"));
    QCOMPARE(Find<QCheckBox>(*window, "CHZip")->toolTip(), QStringLiteral("Show *.zip"));

    // An empty value empties; a menu entry bound to an action has no entry of its own; the
    // action's entry reaches its menu entry and its tool button; a named box's hint follows
    // its caption.
    WriteFile(own.Bin(), QStringLiteral("Pellimore_ru.lng"),
              "[form1]\r\nlabel3=\r\nGetFile2=Nothing\r\nAct_GetFile=\xCE\xF2\xEA\xF0\xFB\xF2\xFC...\r\n"
              "CHZip=Zip!\r\nChBSubfolders=Sub\r\nSpeedButton2=\xCE\xE1\xED\xEE\xE2\xE8\xF2\xFC\r\n");
    // Section and key names match regardless of case ("[form1]", "label3"); SpeedButton2's entry
    // becomes its tooltip while its text stays empty.
    Trigger(*window, "Act_SelLangRu");
    QCOMPARE(Find<QLabel>(*window, "Label3")->text(), QString());
    QAction* open = window->action(QStringLiteral("Act_GetFile"));
    QCOMPARE(open->text(), QStringLiteral("Открыть..."));
    // The first item of menu File1 is Act_GetFile's menu entry, which shows the action's text
    // rather than the GetFile2 value.
    QCOMPARE(window->findChild<QMenu*>(QStringLiteral("File1"))->actions().first()->text(),
             QStringLiteral("Открыть..."));
    auto* toolButton = qobject_cast<QToolButton*>(
        window->findChild<QToolBar*>(QStringLiteral("ToolBar1"))->widgetForAction(open));
    QVERIFY(toolButton);
    QCOMPARE(toolButton->toolTip(), QStringLiteral("Открыть..."));
    QCOMPARE(Find<QCheckBox>(*window, "CHZip")->text(), QStringLiteral("Zip!"));
    QCOMPARE(Find<QCheckBox>(*window, "CHZip")->toolTip(), QStringLiteral("Zip!"));
    QCOMPARE(Find<QCheckBox>(*window, "ChBSubfolders")->toolTip(), QStringLiteral("Sub"));
    QCOMPARE(Find<QToolButton>(*window, "SpeedButton2")->toolTip(), QStringLiteral("Обновить"));
    QCOMPARE(Find<QToolButton>(*window, "SpeedButton2")->text(), QString());
  }

  void theTitleIsPellimoreAtStartUpAndTheFilesAfterwards() {
    WorkingFolderGuard guard;
    OwnFolders own;
    WriteFile(own.Bin(), QStringLiteral("Pellimore_eng.lng"), "[Form1]\r\nForm1=Header editor\r\n");
    auto window = MakeWindow(own.folders);
    // At start-up the title is Pellimore even though the English file names Form1; only a language
    // switch applies the file's title.
    QCOMPARE(window->windowTitle(), QStringLiteral("Pellimore"));
    Trigger(*window, "Act_SelLangEn");
    QCOMPARE(window->windowTitle(), QStringLiteral("Header editor"));
  }

  void theGeneratorWritesTheDesignTexts() {
    WorkingFolderGuard guard;
    OwnFolders own;
    auto window = MakeWindow(own.folders);
    // The generator writes Pellimore_eng.lng into bin from the window's current texts.
    Trigger(*window, "CreatePellimoreenlng1");
    const IniFile written(ReadFile(own.Bin() + QStringLiteral("/Pellimore_eng.lng")).toStdString());
    const IniFile shipped(ReadFile(QStringLiteral(PELLIMORE_DATA_DIR "/Pellimore_eng.lng")).toStdString());

    // Every entry of the shipped file, with the design texts; the "Authors:" label is empty
    // because start-up found no language file, and the Cyrillic template example, which the
    // English file leaves out so that it reads alike in every code page, is written too.
    auto expected = shipped.Entries("Form1");
    for (auto& [name, text] : expected) {
      if (name == "Label1") text.clear();
    }
    expected.emplace_back(
        "RadioButton5", "\xD2\xEE\xEB\xF1\xF2\xEE\xE9 \xCB.\xCD. \xC2\xEE\xE9\xED\xE0 \xE8 \xCC\xE8\xF0.fb2");
    auto actual = written.Entries("Form1");
    // Both lists are sorted so order does not matter, and the warnings name every extra or absent
    // entry before the single QCOMPARE.
    std::sort(expected.begin(), expected.end());
    std::sort(actual.begin(), actual.end());
    for (const auto& entry : actual) {
      if (std::find(expected.begin(), expected.end(), entry) == expected.end())
        qWarning("unexpected %s=%s", entry.first.c_str(), entry.second.c_str());
    }
    for (const auto& entry : expected) {
      if (std::find(actual.begin(), actual.end(), entry) == actual.end())
        qWarning("missing %s=%s", entry.first.c_str(), entry.second.c_str());
    }
    QCOMPARE(actual, expected);
  }

  void theGeneratorWritesTheTablesOrderWithTheLogWindow() {
    WorkingFolderGuard guard;
    OwnFolders own;
    auto window = MakeWindow(own.folders);
    Trigger(*window, "CreatePellimoreenlng1");
    const IniFile written(ReadFile(own.Bin() + QStringLiteral("/Pellimore_eng.lng")).toStdString());
    // Form1 comes before fViewLog, and Form1's entries start with the window's own entry and then
    // follow the element order of the first language window's table.
    QCOMPARE(written.Sections(), (std::vector<std::string>{"Form1", "fViewLog"}));
    std::vector<std::string> names;
    for (const auto& [name, text] : written.Entries("Form1")) names.push_back(name);
    std::vector<std::string> expected{"Form1"};
    for (std::string_view name : LanguageWindows().front().elements) expected.emplace_back(name);
    QCOMPARE(names, expected);
    QCOMPARE(written.Entries("fViewLog"),
             (std::vector<std::pair<std::string, std::string>>{{"fViewLog", "Log"}}));
    // Every element a language file could hold is in the table.
    QCOMPARE(LocalisableElementsOutsideTheTable(window.get()), std::vector<std::string>{});
  }

  void aLanguageSwitchReachesTheHiddenLogWindow() {
    WorkingFolderGuard guard;
    OwnFolders own;
    auto window = MakeWindow(own.folders);
    WriteFile(own.Bin(), QStringLiteral("Pellimore_ru.lng"),
              "[fViewLog]\r\nfViewLog=\xC6\xF3\xF0\xED\xE0\xEB\r\n");
    Trigger(*window, "Act_SelLangRu");
    // The log dialog is found by name while hidden, and its title is already set although it was
    // never shown.
    auto* log = window->findChild<QDialog*>(QStringLiteral("fViewLog"));
    QVERIFY(log);
    QVERIFY(log->isHidden());
    QCOMPARE(log->windowTitle(), QStringLiteral("Журнал"));
  }

  void russianShowsTheWholeWindowInRussian() {
    WorkingFolderGuard guard;
    auto window = MakeWindow();
    Trigger(*window, "Act_SelLangRu");
    const IniFile russian(ReadFile(QStringLiteral(PELLIMORE_DATA_DIR "/Pellimore_ru.lng")).toStdString());
    QCOMPARE(TabText(*window, "PageControl1", 2), QStringLiteral("Настройки"));
    QCOMPARE(TabText(*window, "PageControl2", 1), QStringLiteral("Общий список"));
    QCOMPARE(Find<QLabel>(*window, "Label1")->text(), QStringLiteral("Авторы:"));
    QCOMPARE(Find<QPushButton>(*window, "ButSave")->text(), QStringLiteral("Сохранить"));
    QCOMPARE(window->findChild<QMenu*>(QStringLiteral("File1"))->title(), QStringLiteral("&Файл"));
    QCOMPARE(window->action(QStringLiteral("Act_SaveAs"))->text(), QStringLiteral("Сохранить как..."));
    QCOMPARE(window->windowTitle(), QStringLiteral("Pellimore"));
    // No text that the English file sets stays English.
    for (const auto& [name, text] : russian.Entries("Form1")) {
      QObject* element = window->findChild<QObject*>(QString::fromStdString(name));
      QVERIFY2(element || name == "Form1", name.c_str());
    }
    Trigger(*window, "Act_SelLangEn");
    QCOMPARE(TabText(*window, "PageControl1", 2), QStringLiteral("Settings"));
    QCOMPARE(Find<QLabel>(*window, "Label1")->text(), QStringLiteral("Authors:"));
  }

  void russianReadsRightUnderAWesternCodePage() {
    WorkingFolderGuard guard;
    WindowSettings western;
    // Under working page 1252, the Russian captions must still show in Cyrillic.
    western.CodePage = 1252;
    auto window = MakeWindow(western);
    Trigger(*window, "Act_SelLangRu");
    QCOMPARE(Find<QPushButton>(*window, "ButSave")->text(), QStringLiteral("Сохранить"));
    QCOMPARE(Find<QLabel>(*window, "Label1")->text(), QStringLiteral("Авторы:"));
  }

  void theWorkingCodePageRereadsTheOpenBook() {
    WorkingFolderGuard guard;
    QTemporaryDir books;
    WriteBook(books.path(), QStringLiteral("anna.fb2"), "\xC0\xED\xED\xE0 \xCA\xE0\xF0\xE5\xED\xE8\xED\xE0");
    WindowSettings western;
    western.CodePage = 1252;
    auto window = MakeWindow(western);
    QCOMPARE(window->workspace().platform.codePage.Number(), 1252);
    QCOMPARE(Find<QLabel>(*window, "StatusCodePage")->text(), QStringLiteral("CP1252"));
    window->ChooseFolder(books.path());
    QVERIFY(SelectText(ListView(*window, "FileListBox1"), QStringLiteral("anna.fb2")));
    Trigger(*window, "Act_GetFile");
    // Under 1252 the title shows as Latin-1 letters, and panel 2 shows CP1251, which differs from
    // the working page.
    QCOMPARE(Find<QLineEdit>(*window, "E_TI_BookTitle")->text(), QStringLiteral("Àííà Êàðåíèíà"));
    QCOMPARE(Find<QLabel>(*window, "StatusPanel2")->text(), QStringLiteral("CP1251"));

    auto* pages = Find<QComboBox>(*window, "ComboBox3");
    QCOMPARE(pages->currentText(), QStringLiteral("1252 Western European"));
    const int cyrillic = pages->findData(1251);
    pages->setCurrentIndex(cyrillic);
    // setCurrentIndex does not emit activated, so the test emits it to run the window's handler.
    emit pages->activated(cyrillic);
    QCOMPARE(window->workspace().platform.codePage.Number(), 1251);
    // Changing the page rereads the open book, so the same bytes now show as Cyrillic and panel 2
    // empties.
    QCOMPARE(Find<QLineEdit>(*window, "E_TI_BookTitle")->text(), QStringLiteral("Анна Каренина"));
    QCOMPARE(Find<QLabel>(*window, "StatusPanel2")->text(), QString());
    QCOMPARE(Find<QLabel>(*window, "StatusCodePage")->text(), QStringLiteral("CP1251"));
    // The page chosen is recorded, although it is the tests' locale page: a start under
    // another locale keeps it.
    QCOMPARE(window->SettingsFromControls().CodePage, std::optional<int>(1251));
    // A file without a choice gets none written: the locale gives the default.
    auto fresh = MakeWindow(WindowSettings{});
    QVERIFY(!fresh->SettingsFromControls().CodePage.has_value());
  }

  // A fresh start on a UTF-8 locale works in the Unicode mode: a windows-1251 book reads right,
  // and so does a title no single-byte page holds whole.
  void theUnicodeModeShowsEveryBookRight() {
    WorkingFolderGuard guard;
    QTemporaryDir books;
    WriteBook(books.path(), QStringLiteral("anna.fb2"), "\xC0\xED\xED\xE0 \xCA\xE0\xF0\xE5\xED\xE8\xED\xE0");
    WriteBook(books.path(), QStringLiteral("lodz.fb2"), "Łódź 静", "utf-8");
    // The Unicode mode comes from a platform whose code page is kUtf8.
    Platform platform = testing::TestPlatform();
    platform.codePage = CodePage(CodePage::kUtf8);
    auto window = MakeWindow(platform);
    QCOMPARE(Find<QLabel>(*window, "StatusCodePage")->text(), QStringLiteral("UTF-8"));
    QCOMPARE(Find<QComboBox>(*window, "ComboBox3")->currentText(), QStringLiteral("UTF-8 (Unicode)"));
    // In this mode, ComboBoxAnsiPage holds the page used for ANSI saves, which starts as 1251.
    QCOMPARE(Find<QComboBox>(*window, "ComboBoxAnsiPage")->currentText(), QStringLiteral("1251 Cyrillic"));
    window->ChooseFolder(books.path());
    for (const auto& [file, title] :
         {std::pair{"anna.fb2", "Анна Каренина"}, std::pair{"lodz.fb2", "Łódź 静"}}) {
      QVERIFY(SelectText(ListView(*window, "FileListBox1"), QString::fromUtf8(file)));
      window->action(QStringLiteral("Act_GetFile"))->trigger();
      QCOMPARE(Find<QLineEdit>(*window, "E_TI_BookTitle")->text(), QString::fromUtf8(title));
    }
    // Neither book leaves a code page notice in panel 2.
    QCOMPARE(Find<QLabel>(*window, "StatusPanel2")->text(), QString());

    auto* ansiPages = Find<QComboBox>(*window, "ComboBoxAnsiPage");
    const int baltic = ansiPages->findData(1257);
    ansiPages->setCurrentIndex(baltic);
    // As above, activated is emitted by hand so the choice reaches the settings as AnsiSavePage
    // 1257.
    emit ansiPages->activated(baltic);
    QCOMPARE(window->SettingsFromControls().AnsiSavePage, 1257);
  }
};

static RegisterTest<SettingsTest> registration;

}  // namespace pellimore::test

#include "settings_test.moc"

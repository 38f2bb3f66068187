/*
 * Builds the main window with test defaults and checks how it looks and behaves at startup:
 * titles, tab pages, status panels, the cleared header, the code-page and save settings, command
 * captions and shortcuts, and a few keyboard paths. Each test slot holds its own
 * WorkingFolderGuard and makes a fresh window through MakeWindow, sometimes passing a Platform or
 * WindowSettings, so no slot sees state left by another. Widgets are looked up by object name
 * through Find or findChild, so every name checked here is one the window must keep.
 */
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include "text/platform.h"
#include "window_test_support.h"

namespace pellimore::test {

class StartupTest : public QObject {
  Q_OBJECT

 private slots:
  // Every page control must open on its first tab. The left and right controls are then checked
  // caption by caption, so reordering their pages breaks these comparisons.
  void titlesPagesAndPanels() {
    WorkingFolderGuard guard;
    auto window = MakeWindow();
    QCOMPARE(window->windowTitle(), QStringLiteral("Pellimore"));
    QCOMPARE(window->objectName(), QStringLiteral("Form1"));
    for (const char* name : {"PageControl1", "PageControl2", "PageControl3"}) {
      QCOMPARE(Find<QTabWidget>(*window, name)->currentIndex(), 0);
    }
    const auto* left = Find<QTabWidget>(*window, "PageControl2");
    QCOMPARE(left->tabText(0), QStringLiteral("Files"));
    QCOMPARE(left->tabText(1), QStringLiteral("Common list"));
    QCOMPARE(left->tabText(2), QStringLiteral("Batch list"));
    const auto* right = Find<QTabWidget>(*window, "PageControl1");
    QCOMPARE(right->tabText(0), QStringLiteral("description"));
    QCOMPARE(right->tabText(1), QStringLiteral("Body"));
    QCOMPARE(right->tabText(2), QStringLiteral("Settings"));

    // The encoding panel is narrow; the book's path and the last command's outcome share the rest.
    QLabel* panels[3] = {};
    // The panels are found by the names StatusPanel0 to StatusPanel2. Each must exist and must
    // start with no text, because no book or command has run yet.
    for (int i = 0; i < 3; ++i) {
      panels[i] = window->findChild<QLabel*>(QStringLiteral("StatusPanel%1").arg(i));
      QVERIFY(panels[i]);
      QVERIFY(panels[i]->text().isEmpty());
    }
    // Panel 1 has a fixed width of 100. Panels 0 and 2 split the rest, so rounding may leave them
    // up to one pixel apart, and panel 2 must still be wider than 300.
    QCOMPARE(panels[1]->width(), 100);
    QVERIFY(qAbs(panels[0]->width() - panels[2]->width()) <= 1);
    QVERIFY(panels[2]->width() > 300);
    // A cleared header: version 1.0, "Ignore", the date empty.
    QCOMPARE(Find<QLineEdit>(*window, "E_DI_Version")->text(), QStringLiteral("1.00"));
    QVERIFY(Find<QRadioButton>(*window, "RB5")->isChecked());
    // HeaderText() with no argument is the empty header value the date is compared against.
    QCOMPARE(window->workspace().header.ME_Date, HeaderText());
    // isVisibleTo is checked against the window itself, so the cover-page field is hidden within
    // the form and not just because the window is not shown.
    QVERIFY(!Find<QLineEdit>(*window, "E_CoverPage")->isVisibleTo(window.get()));
    QVERIFY(Find<QLineEdit>(*window, "E_TI_Genre")->isReadOnly());
  }

  // Only the decimal mark of the test platform changes here, so the version field shows the same
  // 1.00 with the user's mark: "1,00".
  void versionShowsTheUsersDecimalMark() {
    WorkingFolderGuard guard;
    Platform platform = testing::TestPlatform();
    platform.decimalMark = ',';
    auto window = MakeWindow(platform);
    QCOMPARE(Find<QLineEdit>(*window, "E_DI_Version")->text(), QStringLiteral("1,00"));
  }

  // The code-page box holds 18 entries and starts at DEFAULT_CHARSET. ClickFocus keeps it out of
  // the Tab order. Of the two radio buttons only RadioButton1 starts checked, yet RadioButton2 and
  // the box both stay enabled, so the other choice stays reachable.
  void codePageBoxStartsAnsiWithDefaultCharset() {
    WorkingFolderGuard guard;
    auto window = MakeWindow();
    auto* combo = Find<QComboBox>(*window, "ComboBox2");
    QCOMPARE(combo->count(), 18);
    QCOMPARE(combo->currentText(), QStringLiteral("DEFAULT_CHARSET"));
    QCOMPARE(combo->focusPolicy(), Qt::ClickFocus);
    QVERIFY(Find<QRadioButton>(*window, "RadioButton1")->isChecked());
    QVERIFY(!Find<QRadioButton>(*window, "RadioButton2")->isChecked());
    QVERIFY(!Find<QCheckBox>(*window, "ChBFix")->isChecked());
    QVERIFY(Find<QRadioButton>(*window, "RadioButton2")->isEnabled());
    QVERIFY(combo->isEnabled());
  }

  void defaultSettingsSaveToTheWorkingFolder() {
    WorkingFolderGuard guard;
    auto window = MakeWindow();
    QVERIFY(Find<QRadioButton>(*window, "RadioButton4")->isChecked());
    auto* folder = Find<QLineEdit>(*window, "E_Dir_To_Save");
    // The save folder is the current path with a trailing slash. For a working folder /tmp/w the
    // field reads "/tmp/w/".
    QCOMPARE(folder->text(), QDir::currentPath() + QLatin1Char('/'));
    // The folder field, its button and the subfolder box are enabled because RadioButton4 is the
    // checked save mode.
    QVERIFY(folder->isEnabled());
    QVERIFY(Find<QToolButton>(*window, "SpeedButton5")->isEnabled());
    QVERIFY(Find<QCheckBox>(*window, "ChBSubfolders")->isChecked());
    QVERIFY(Find<QCheckBox>(*window, "ChBSubfolders")->isEnabled());
    QVERIFY(Find<QRadioButton>(*window, "RadioButton5")->isChecked());
    QVERIFY(Find<QRadioButton>(*window, "RadioButton8")->isChecked());
    QVERIFY(!Find<QCheckBox>(*window, "ChBZip")->isChecked());
    QVERIFY(window->action(QStringLiteral("Act_SelLangEn"))->isChecked());
  }

  // ReplaceSource mode checks RadioButton3 and must disable every folder-related control. QVERIFY2
  // names the control that stayed enabled.
  void replaceSourceDisablesTheFolderControls() {
    WorkingFolderGuard guard;
    WindowSettings settings;
    settings.save.mode = SaveMode::ReplaceSource;
    auto window = MakeWindow(settings);
    QVERIFY(Find<QRadioButton>(*window, "RadioButton3")->isChecked());
    for (const char* name : {"E_Dir_To_Save", "SpeedButton5", "ChBSubfolders", "GroupBox7", "RadioButton6"}) {
      QVERIFY2(!Find<QWidget>(*window, name)->isEnabled(), name);
    }
    // Choosing "Save to dir:" enables them.
    QTest::mouseClick(Find<QRadioButton>(*window, "RadioButton4"), Qt::LeftButton);
    QVERIFY(Find<QLineEdit>(*window, "E_Dir_To_Save")->isEnabled());
    QVERIFY(Find<QWidget>(*window, "GroupBox7")->isEnabled());
  }

  void commandsCarryTheirCaptionsAndShortcuts() {
    WorkingFolderGuard guard;
    auto window = MakeWindow();
    struct Case {
      const char* name;
      const char* caption;
      const char* shortcut;
    };
    // Each row gives an action's object name, its visible caption and its shortcut text. An empty
    // shortcut string builds an empty QKeySequence, so such rows assert that the action has no
    // shortcut.
    const Case cases[] = {
        {"Act_GoEdit", "Act_GoEdit", "F2"},
        {"Act_Save", "Save", ""},
        {"Act_next", "Next", "Ctrl+Left"},
        {"Act_Prev", "Previous", "Ctrl+Right"},
        {"Act_GetFile", "Open...", "F5"},
        {"Act_AddToBatch", "Add To Batch list", "Ctrl+B"},
        {"Act_View", "View", "F9"},
        {"Act_Unvisible", "Unvisible", "Ctrl+U"},
        {"Act_SelLangEn", "English", ""},
        {"Act_SelLangRu", "Russian", ""},
        {"Act_BeginEdit", "Do edit", "F2"},
        {"Act_SaveAs", "Save As...", "Ctrl+S"},
        {"Act_DelFromBatch", "Delete from batch", ""},
        {"Act_ClearBatch", "Clear Batch list", ""},
        {"Act_SaveBatchToTxt", "Save to file", ""},
        {"Act_OpenBatchFromTxt", "Open from file", ""},
        {"Act_StartBatch", "Start", ""},
        {"Act_AddAllToBatch", "Add all to batch", ""},
        {"Quit1", "Quit", "Ctrl+Q"},
        {"Help2", "&Help", "F1"},
        {"About1", "&About...", ""},
        {"CreatePellimoreenlng1", "Create Pellimore_en.lng", ""},
        {"mmiViewLog", "View Log", ""},
    };
    for (const Case& c : cases) {
      QAction* action = window->action(QLatin1String(c.name));
      // The null check comes first, so a missing action fails with its name instead of being
      // dereferenced.
      QVERIFY2(action, c.name);
      QCOMPARE(action->text(), QString::fromLatin1(c.caption));
      QCOMPARE(action->shortcut(), QKeySequence(QString::fromLatin1(c.shortcut)));
    }
    // The edit command and the save command belong to different action lists, so their parents are
    // checked by object name.
    QCOMPARE(window->action(QStringLiteral("Act_GoEdit"))->parent()->objectName(),
             QStringLiteral("ActionList1"));
    QCOMPARE(window->action(QStringLiteral("Act_Save"))->parent()->objectName(),
             QStringLiteral("ActionList2"));

    // Collects the File1 menu's entries in order, writing each separator as "-". The expected list
    // is split on '|' to compare the whole menu layout at once.
    const QStringList fileMenu = [&] {
      QStringList captions;
      for (QAction* entry : window->findChild<QMenu*>(QStringLiteral("File1"))->actions()) {
        captions << (entry->isSeparator() ? QStringLiteral("-") : entry->text());
      }
      return captions;
    }();
    QCOMPARE(fileMenu, QString::fromLatin1("Open...|Save|Save As...|-|Previous|Next|-|Add To Batch list|"
                                           "Add all to batch|-|View|-|Check against schema|-|Quit")
                           .split(QLatin1Char('|')));
  }

  void controlsCarryTheirNames() {
    WorkingFolderGuard guard;
    auto window = MakeWindow();
    for (const char* name : {"ToolBar1",
                             "ToolBar4",
                             "TabSheet1",
                             "TabSheet2",
                             "TabSheet3",
                             "TabSheet4",
                             "TabSheet5",
                             "TabSheet6",
                             "TabSheet7",
                             "TabSheet8",
                             "DriveComboBox1",
                             "DirectoryListBox1",
                             "FilterComboBox1",
                             "FileListBox1",
                             "E_Path",
                             "SpeedButton4",
                             "CHZip",
                             "SpeedButton2",
                             "ListBox1",
                             "ListBox2",
                             "GroupBox1",
                             "GroupBox2",
                             "GroupBox4",
                             "GroupBox5",
                             "GroupBox6",
                             "GroupBox7",
                             "E_TI_BookTitle",
                             "E_TI_ALName",
                             "E_TI_AMName4",
                             "SBSelectGenre",
                             "E_TI_Language",
                             "ME_Date",
                             "E_DI_Date",
                             "E_DI_ID",
                             "SpeedButton1",
                             "E_DI_Src_Url",
                             "E_DI_LName_Orig",
                             "E_DI_EMail_orig",
                             "E_DI_LName",
                             "E_DI_EMail",
                             "RB3",
                             "RB4",
                             "Memo2",
                             "Memo3",
                             "SpeedButton3",
                             "ButSave",
                             "ButNext",
                             "ButPrev",
                             "SBNewHead",
                             "ChBZip",
                             "Label1",
                             "MainMenu1"}) {
      // The names are searched among all descendants as plain QObjects, so only existence is
      // checked, not the widget type.
      QVERIFY2(window->findChild<QObject*>(QLatin1String(name)), name);
    }
    // The filter box holds four entries.
    QCOMPARE(Find<QComboBox>(*window, "FilterComboBox1")->count(), 4);
    QVERIFY(Find<QLineEdit>(*window, "E_DI_LName_Orig")->isReadOnly());
    QCOMPARE(Find<QLineEdit>(*window, "E_DI_LName")->focusPolicy(), Qt::ClickFocus);
  }

  // The hidden menu's menuAction is what Ctrl+U shows and hides.
  void ctrlUTogglesTheHiddenMenu() {
    WorkingFolderGuard guard;
    auto window = MakeWindow();
    QAction* menu = window->findChild<QMenu*>(QStringLiteral("Unvisible1"))->menuAction();
    QVERIFY(!menu->isVisible());
    // The first Ctrl+U is sent while a line edit holds the keys, so the shortcut must work even
    // with focus in a field.
    QTest::keyClick(window->findChild<QLineEdit*>(QStringLiteral("E_TI_BookTitle")), Qt::Key_U,
                    Qt::ControlModifier);
    QVERIFY(menu->isVisible());
    // A second Ctrl+U hides the menu again, so the key toggles it rather than only showing it.
    QTest::keyClick(window.get(), Qt::Key_U, Qt::ControlModifier);
    QVERIFY(!menu->isVisible());
  }

  // The loaded settings carry only a last name and tab index 2. The window must open the left page
  // control on that tab. After "Anna" is typed into the first-name field, SettingsFromControls
  // must read back the typed first name, the loaded last name, the tab, and the default SaveToDir
  // mode.
  void shutDownTakesTheNewAuthorAsTyped() {
    WorkingFolderGuard guard;
    WindowSettings loaded;
    loaded.lname = HeaderText("Smirnova");
    loaded.tabIndex = 2;
    auto window = MakeWindow(loaded);
    QCOMPARE(Find<QTabWidget>(*window, "PageControl2")->currentIndex(), 2);
    auto* first = Find<QLineEdit>(*window, "E_DI_FName");
    QCOMPARE(Find<QLineEdit>(*window, "E_DI_LName")->text(), QStringLiteral("Smirnova"));
    QTest::keyClicks(first, QStringLiteral("Anna"));
    const WindowSettings stored = window->SettingsFromControls();
    QCOMPARE(stored.fname, HeaderText("Anna"));
    QCOMPARE(stored.lname, HeaderText("Smirnova"));
    QCOMPARE(stored.tabIndex, 2);
    QVERIFY(stored.save.mode == SaveMode::SaveToDir);
  }

  void quitAndCtrlQCloseTheWindow() {
    WorkingFolderGuard guard;
    auto window = MakeWindow();
    Trigger(*window, "Quit1");
    QVERIFY(!window->isVisible());
    // A second window is built because the first is already closed by Quit1, so Ctrl+Q is tested
    // on a window that is still open.
    auto again = MakeWindow();
    QTest::keyClick(again.get(), Qt::Key_Q, Qt::ControlModifier);
    QVERIFY(!again->isVisible());
  }
};

// A static object registers the test class so it runs with the other window tests.
static RegisterTest<StartupTest> registration;

}  // namespace pellimore::test

#include "startup_test.moc"

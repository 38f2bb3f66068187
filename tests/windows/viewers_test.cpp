/*
 * Checks the windows that open from the main window: the header viewer, "View" on a file, the log,
 * help and about, plus the shipped help and genre files. Modal windows are handled by a callback
 * registered with WhenModalShown before the triggering command runs. The callback reads what the
 * window shows and then closes it; if another window opened, it warns and closes that one.
 * DesktopRecorder and SetUrlOpener replace the desktop URL opener, so "View" can be observed
 * without launching a program. Shipped files are read from the source data folder and, for genres,
 * checked against the corpus schema when that schema is present.
 */
#include <Qsci/qscilexerxml.h>
#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "pellimore_version.h"
#include "text/platform.h"
#include "window_test_support.h"
#include "windows/about_box.h"
#include "windows/desktop_services.h"
#include "windows/header_viewer.h"
#include "windows/help_window.h"
#include "windows/log_viewer.h"
#include "windows/text_bridge.h"
#include "writing/description_writer.h"

namespace pellimore::test {

namespace {

// Records what would be handed to the desktop.
class DesktopRecorder {
 public:
  // Replaces the URL opener for this object's lifetime with one that records each URL and reports
  // success. The destructor installs an empty opener again.
  DesktopRecorder() {
    SetUrlOpener([this](const QUrl& url) {
      opened << url;
      return true;
    });
  }
  ~DesktopRecorder() { SetUrlOpener({}); }
  QList<QUrl> opened;
};

// Reads the log window's text by opening it through mmiViewLog and accepting it from the modal
// callback. If another window opens instead, the function warns, closes it and returns an empty
// string.
QString LogText(TForm1& window) {
  QString text;
  WhenModalShown([&text](QWidget* modal) {
    auto* log = qobject_cast<TfViewLog*>(modal);
    if (!log) {
      qWarning("the log window did not open");
      modal->close();
      return;
    }
    text = log->memo()->toPlainText();
    log->accept();
  });
  Trigger(window, "mmiViewLog");
  return text;
}

}  // namespace

// The header viewer, "View", the log, help and about windows.
class ViewersTest : public QObject {
  Q_OBJECT

 private slots:
  void headerViewerShowsWhatSavingWouldWrite() {
    QTemporaryDir folder;
    WorkingFolderGuard guard;
    WriteBook(folder.path(), QStringLiteral("a.fb2"), "Title");
    auto window = MakeWindow();
    window->ChooseFolder(folder.path());
    SetRow(ListView(*window, "FileListBox1"), 0);
    Trigger(*window, "Act_GetFile");
    auto* title = window->findChild<QLineEdit*>(QStringLiteral("E_TI_BookTitle"));
    // The spaces around the title and setModified(true) make the window treat the title as edited,
    // which the test relies on to check that the header shows it trimmed.
    title->setText(QStringLiteral("  New title "));
    title->setModified(true);

    QString shown;
    bool xmlLexer = false;
    bool lineNumbers = false;
    WhenModalShown([&](QWidget* modal) {
      auto* viewer = qobject_cast<TfViewHeader*>(modal);
      if (!viewer) {
        qWarning("the header viewer did not open");
        modal->close();
        return;
      }
      shown = viewer->headerText();
      xmlLexer = qobject_cast<QsciLexerXML*>(viewer->editor()->lexer()) != nullptr;
      lineNumbers = viewer->editor()->marginType(0) == QsciScintilla::NumberMargin &&
                    viewer->editor()->marginWidth(0) > 0;
      // The viewer's text is changed and then accepted, so the test can show that editing it
      // changes neither the window nor the book.
      viewer->setHeaderText(QStringLiteral("edited away"));
      viewer->accept();
    });
    window->findChild<QToolButton*>(QStringLiteral("SBNewHead"))->click();

    // The expected text is what BuildDescription would write, converted from the workspace's code
    // page, with CRLF turned into LF to match the editor's text.
    QString expected =
        WorkingToQString(window->workspace().platform.codePage, BuildDescription(window->workspace()));
    expected.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QCOMPARE(shown, expected);
    QVERIFY(shown.contains(QStringLiteral("<book-title>New title</book-title>")));
    QVERIFY(xmlLexer);
    QVERIFY(lineNumbers);
    // The field shows the trimmed title, as saving would leave it; the viewer's edit went nowhere.
    QCOMPARE(title->text(), QStringLiteral("New title"));
  }

  void headerViewerWithEmptyFields() {
    auto window = MakeWindow();
    QString shown;
    WhenModalShown([&](QWidget* modal) {
      // With no book open, the handler casts without checking. The header must still be a full XML
      // document, with an empty title and version 1.0.
      shown = static_cast<TfViewHeader*>(modal)->headerText();
      static_cast<QDialog*>(modal)->reject();
    });
    window->findChild<QToolButton*>(QStringLiteral("SBNewHead"))->click();
    QVERIFY(shown.startsWith(QStringLiteral("<?xml version=\"1.0\"")));
    QVERIFY(shown.contains(QStringLiteral("<book-title></book-title>")));
    QVERIFY(shown.contains(QStringLiteral("<version>1.0</version>")));
  }

  void logShowsAFailedDateAndStaysAsItWas() {
    QTemporaryDir folder;
    WorkingFolderGuard guard;
    // A document date without attributes takes the file's date, which this date format cannot
    // read back: one "GetDateFromTag" line.
    QByteArray book = BookBytes("windows-1251", "Title");
    book.replace("<date value=\"2007-03-05\">2007</date>", "<date>2007</date>");
    WriteFile(folder.path(), QStringLiteral("a.fb2"), book);
    auto window = MakeWindow();
    // Before any book is read, the log must be empty.
    QCOMPARE(LogText(*window), QString());
    window->ChooseFolder(folder.path());
    SetRow(ListView(*window, "FileListBox1"), 0);
    // The short date format is narrowed only while the book loads, so the date read back fails and
    // is logged. The format is then restored.
    window->workspace().platform.shortDateFormat = "dd.MM";
    Trigger(*window, "Act_GetFile");
    window->workspace().platform.shortDateFormat = "dd.MM.yyyy";

    const QString first = LogText(*window);
    QVERIFY2(first.startsWith(QStringLiteral("GetDateFromTag : ")), qPrintable(first));
    QVERIFY(first.endsWith(QLatin1Char('\n')));
    // Opening the log a second time must show the same text, so viewing the log neither clears it
    // nor adds to it.
    QCOMPARE(LogText(*window), first);
  }

  void viewOpensTheSelectedFileOrSaysItIsGone() {
    QTemporaryDir folder;
    WorkingFolderGuard guard;
    const QString book = WriteBook(folder.path(), QStringLiteral("a.fb2"), "Title");
    DesktopRecorder desktop;
    auto window = MakeWindow();
    window->ChooseFolder(folder.path());
    QAction* view = window->action(QStringLiteral("Act_View"));

    // Nothing selected: nothing happens.
    SetRow(ListView(*window, "FileListBox1"), -1);
    view->trigger();
    QVERIFY(desktop.opened.isEmpty());
    QVERIFY(window->dialogs().asked().empty());

    SetRow(ListView(*window, "FileListBox1"), 0);
    QTest::keyClick(window.get(), Qt::Key_F9);
    QCOMPARE(desktop.opened, QList<QUrl>{QUrl::fromLocalFile(book)});

    // A deleted file on the "Common list".
    const QString gone = folder.filePath(QStringLiteral("gone.fb2"));
    FillList(*window, SourcePage::CommonList, {gone});
    SetRow(ListView(*window, "ListBox1"), 0);
    // Switching the left control to tab 1 makes View act on the Common list's selection instead of
    // the file list's.
    window->findChild<QTabWidget*>(QStringLiteral("PageControl2"))->setCurrentIndex(1);
    view->trigger();
    QCOMPARE(window->dialogs().asked().size(), 1u);
    QCOMPARE(window->dialogs().asked()[0].text,
             QStringLiteral("File ") + gone + QStringLiteral(" not found."));
    // The missing file gets a message and is not handed to the desktop, so only the earlier URL
    // remains.
    QCOMPARE(desktop.opened.size(), 1);
  }

  void helpShowsTheChosenLanguagesText() {
    QTemporaryDir data;
    // Help texts for both languages are written into a temporary folder that serves as both the
    // executable folder and the config folder, so the window reads these files and not the shipped
    // ones. The second file holds UTF-8 bytes, which are compared after being read back as UTF-8.
    WriteFile(data.path(), QLatin1String(HelpFileName(false)), "Pellimore help");
    WriteFile(data.path(), QLatin1String(HelpFileName(true)),
              "\xd0\xa1\xd0\xbf\xd1\x80\xd0\xb0\xd0\xb2\xd0\xba\xd0\xb0");
    AppFolders folders;
    folders.executableFolder = QStringToPath(data.path());
    folders.configFolder = folders.executableFolder;
    auto window = MakeWindow({}, folders);
    const auto helpText = [&window] {
      QString text;
      WhenModalShown([&text](QWidget* modal) {
        auto* help = qobject_cast<TForm4*>(modal);
        if (!help) {
          qWarning("the help window did not open");
          modal->close();
          return;
        }
        text = help->memo()->toPlainText();
        help->reject();
      });
      // The window is made active so that the F1 shortcut reaches it.
      QApplication::setActiveWindow(window.get());
      QTest::keyClick(window.get(), Qt::Key_F1);
      return text;
    };
    QCOMPARE(helpText(), QStringLiteral("Pellimore help"));
    // Checking the Russian language action must switch help to the other file without rebuilding
    // the window.
    window->action(QStringLiteral("Act_SelLangRu"))->setChecked(true);
    QCOMPARE(helpText(), QString::fromUtf8("\xd0\xa1\xd0\xbf\xd1\x80\xd0\xb0\xd0\xb2\xd0\xba\xd0\xb0"));
  }

  void shippedHelpNamesEveryCommandAsTheUserSeesIt() {
    struct Help {
      bool russian;
      std::vector<const char*> words;
    };
    const Help helps[] = {
        {false, {"Open...", "Save As...", "Fill ID?", "date is wrong", "Save changes", "Discard"}},
        {true,
         {"Открыть...", "Сохранить как...", "Заполнить ID?", "неверная дата", "Сохранить изменения",
          "Не сохранять", "Пакетный список", "Обновить"}},
    };
    for (const Help& help : helps) {
      const QString text = QString::fromUtf8(ReadFile(QStringLiteral(PELLIMORE_SOURCE_DATA_DIR "/") +
                                                      QLatin1String(HelpFileName(help.russian))));
      QVERIFY(!text.isEmpty());
      // Both help files must name these shortcuts and file names. Each language must also name its
      // own captions and messages as listed above.
      for (const char* words : {"Ctrl+S", "F5", "F9", "F1", "F2", "Ctrl+U", "Ctrl+Q", "F3", "Shift+Down",
                                "Pellimore.ini", ".lng"})
        QVERIFY2(text.contains(QLatin1String(words)), words);
      for (const char* words : help.words) QVERIFY2(text.contains(QString::fromUtf8(words)), words);
    }
    // The Russian help names no button by its English caption.
    const QString russian = QString::fromUtf8(
        ReadFile(QStringLiteral(PELLIMORE_SOURCE_DATA_DIR "/") + QLatin1String(HelpFileName(true))));
    // The Russian help must contain none of these English captions or list names.
    for (const char* english :
         {"\"Save\"", "\"Refresh\"", "\"Start\"", "Batch list", "Common list", "Generate"})
      QVERIFY2(!russian.contains(QLatin1String(english)), english);
  }

  void shippedGenreListHoldsTheSchemasGenres() {
    const QByteArray list = ReadFile(QStringLiteral(PELLIMORE_SOURCE_DATA_DIR "/FictionBookGenres.txt"));
    const QList<QByteArray> lines = list.split('\n');
    QVERIFY(lines.contains("prose_contemporary"));
    const QByteArray schema = ReadFile(QStringLiteral(PELLIMORE_CORPUS_DIR "/schema/FictionBookGenres.xsd"));
    if (schema.isEmpty()) QSKIP("the corpus's genre schema is not here");
    int codes = 0;
    for (qsizetype at = schema.indexOf("enumeration value=\""); at >= 0;
         at = schema.indexOf("enumeration value=\"", at + 1)) {
      // 19 is the length of `enumeration value="`, so start points at the first character of the
      // genre code, which runs up to the next quote.
      const qsizetype start = at + 19;
      const QByteArray code = schema.mid(start, schema.indexOf('"', start) - start);
      QVERIFY2(lines.contains(code), code.constData());
      ++codes;
    }
    // Requiring more than 100 codes shows the scan actually walked the schema and did not stop
    // after a few matches.
    QVERIFY(codes > 100);
  }

  void viewWithoutAProgramForTheFileSaysSo() {
    QTemporaryDir folder;
    WorkingFolderGuard guard;
    WriteBook(folder.path(), QStringLiteral("a.fb2"), "Title");
    // The opener reports failure, so View must report in the status that no program is set. The
    // opener is reset before the checks, so a failed check does not leave it in place.
    SetUrlOpener([](const QUrl&) { return false; });
    auto window = MakeWindow();
    window->ChooseFolder(folder.path());
    SetRow(ListView(*window, "FileListBox1"), 0);
    Trigger(*window, "Act_View");
    SetUrlOpener({});
    QVERIFY2(Find<QLabel>(*window, "StatusPanel2")
                 ->text()
                 .startsWith(QStringLiteral("No program is set to open a.fb2")),
             qPrintable(Find<QLabel>(*window, "StatusPanel2")->text()));
  }

  void escClosesTheHeaderViewerTheLogAndHelp() {
    auto window = MakeWindow();
    const std::function<void()> opens[] = {
        [&] { Find<QToolButton>(*window, "SBNewHead")->click(); },
        [&] { Trigger(*window, "mmiViewLog"); },
        [&] { Trigger(*window, "Help2"); },
    };
    for (const auto& open : opens) {
      bool closed = false;
      WhenModalShown([&closed](QWidget* modal) {
        QWidget* focused = QApplication::focusWidget();
        // Escape goes to the focused widget when it sits inside the modal window, and otherwise to
        // the window itself. If the window stays open it is closed by hand so the next opening is
        // not blocked, and closed records the failure.
        QTest::keyClick(focused && focused->window() == modal ? focused : modal, Qt::Key_Escape);
        closed = !modal->isVisible();
        if (!closed) modal->close();
      });
      open();
      QVERIFY(closed);
    }
  }

  void aboutShowsTheProjectsVersionAndNoAddress() {
    auto window = MakeWindow();
    QString version;
    // link starts true and is cleared only inside the handler, so the test also fails if the about
    // window never opens.
    bool link = true;
    WhenModalShown([&](QWidget* modal) {
      version = modal->findChild<QLabel*>(QStringLiteral("Version"))->text();
      link = false;
      for (const QLabel* label : modal->findChildren<QLabel*>())
        link = link || label->text().contains(QLatin1String("://"));
      QTest::keyClick(modal, Qt::Key_Escape);
    });
    Trigger(*window, "About1");
    QCOMPARE(version, QLatin1String(kPellimoreVersion));
    QVERIFY(!link);
  }
};

// A static object registers the test class so it runs with the other window tests.
static RegisterTest<ViewersTest> registerViewersTest;

}  // namespace pellimore::test

#include "viewers_test.moc"

/*
 * Runs each file command and checks the outcome it leaves in StatusPanel2: save, Save As, saving
 * and reading the batch list, batch runs, creating a folder and writing the language file. Before
 * each case, init makes fresh temporary source and library folders and writes book.fb2 into the
 * source folder. Window then builds a window that saves into the library folder under the source's
 * own name, with no subfolders. Dialog answers are queued on window.dialogs() before a command
 * runs, and the command takes them in order as it asks. The table-driven slot gathers every
 * mismatch before failing, so one run reports all wrong messages together.
 */
#include <QAction>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <functional>

#include "window_test_support.h"
#include "windows/batch_run_window.h"
#include "windows/status_panel.h"
#include "windows/text_bridge.h"

namespace pellimore::test {

// Every command on a file tells in the status bar what it wrote where, or why it did not.
class StatusTest : public QObject {
  Q_OBJECT

 private:
  // This guard is a member, so it stays in force for the whole life of the test object, across
  // every slot.
  WorkingFolderGuard m_guard;
  // The folders are held by pointer so init can replace them with new, empty ones. Resetting a
  // QTemporaryDir removes the previous directory.
  std::unique_ptr<QTemporaryDir> m_folder;
  std::unique_ptr<QTemporaryDir> m_library;
  QString m_book;

  // Builds a path inside the source folder without creating anything. For example, "copy.fb2"
  // gives <source>/copy.fb2.
  QString InFolder(const char* name) const { return QDir(m_folder->path()).filePath(QLatin1String(name)); }
  // The trailing slash lets expected texts be built by concatenation, as in "Saved to " +
  // LibraryFolder() + "book.fb2".
  QString LibraryFolder() const { return m_library->path() + QLatin1Char('/'); }

  // Saving into the library folder under the source's own name.
  std::unique_ptr<TForm1> Window(const AppFolders& folders = TestFolders()) {
    WindowSettings settings;
    settings.save.E_Dir_To_Save = QStringToPath(LibraryFolder());
    settings.save.nameTemplate = NameTemplate::NoRename;
    settings.save.ChBSubfolders = false;
    return MakeWindow(settings, folders);
  }
  // Opens book.fb2 the way a user would: it chooses the source folder, selects the file's row by
  // its text, and triggers Act_GetFile.
  std::unique_ptr<TForm1> WindowWithBook() {
    auto window = Window();
    window->ChooseFolder(m_folder->path());
    SelectText(ListView(*window, "FileListBox1"), QStringLiteral("book.fb2"));
    Trigger(*window, "Act_GetFile");
    return window;
  }
  static void Answer(TForm1& window, std::initializer_list<ModalDialogs::Answer> answers) {
    for (const ModalDialogs::Answer& answer : answers) window.dialogs().queueAnswer(answer);
  }
  static QString Status(const TForm1& window) {
    return window.findChild<QLabel*>(QStringLiteral("StatusPanel2"))->text();
  }
  // Waits up to 20000 ms for the batch run window to report that it has stopped, so the status is
  // read only after the run ends.
  static void RunBatch(TForm1& window) {
    Trigger(window, "Act_StartBatch");
    BatchRunWindow* run = window.runWindow();
    QVERIFY(run);
    QVERIFY(QTest::qWaitFor([run] { return !run->running(); }, 20000));
  }

 private slots:
  // QtTest calls init before every slot. The table loop also calls it before each case, so every
  // case starts from empty folders and a new book.
  void init() {
    m_folder = std::make_unique<QTemporaryDir>();
    m_library = std::make_unique<QTemporaryDir>();
    m_book = WriteBook(m_folder->path(), QStringLiteral("book.fb2"), "XML Basics");
  }

  void eachCommandOnAFileSaysWhatBecameOfIt() {
    struct Case {
      const char* name;
      std::function<std::unique_ptr<TForm1>()> run;
      std::function<QString()> expected;
      bool wholeText;  // otherwise the status starts with the expected text
    };
    const Case cases[] = {
        {"Save into the save folder",
         [&] {
           auto window = WindowWithBook();
           Trigger(*window, "Act_Save");
           return window;
         },
         [&] { return QStringLiteral("Saved to ") + LibraryFolder() + QStringLiteral("book.fb2"); }, true},
        {"Save without a save folder, none chosen",
         [&] {
           auto window = WindowWithBook();
           // Clearing the save-folder field leaves the save with no target, while the book stays
           // open.
           window->findChild<QLineEdit*>(QStringLiteral("E_Dir_To_Save"))->clear();
           Trigger(*window, "Act_Save");
           return window;
         },
         [] { return QStringLiteral("Not saved: no target"); }, true},
        {"Save As writes",
         [&] {
           auto window = WindowWithBook();
           // An answer of {true, path} stands for an accepted file dialog that returns that path,
           // and {false, {}} stands for a cancelled one.
           Answer(*window, {{true, InFolder("copy.fb2")}});
           Trigger(*window, "Act_SaveAs");
           return window;
         },
         [&] { return QStringLiteral("Saved to ") + InFolder("copy.fb2"); }, true},
        {"Save As cancelled",
         [&] {
           auto window = WindowWithBook();
           Answer(*window, {{false, {}}});
           Trigger(*window, "Act_SaveAs");
           return window;
         },
         [] { return QStringLiteral("Not saved: cancelled"); }, true},
        {"Save As without a book",
         [&] {
           auto window = Window();
           Trigger(*window, "Act_SaveAs");
           return window;
         },
         [] { return QStringLiteral("No book is open: nothing was saved"); }, true},
        {"Save As into a missing folder",
         [&] {
           auto window = WindowWithBook();
           // The subfolder "missing" does not exist, so the file cannot be created. The case sets
           // wholeText to false, so only the start of the status is compared.
           Answer(*window, {{true, InFolder("missing/x.fb2")}});
           Trigger(*window, "Act_SaveAs");
           return window;
         },
         [] { return QStringLiteral("Cannot create file"); }, false},
        {"batch list saved",
         [&] {
           auto window = Window();
           FillList(*window, SourcePage::BatchList, {m_book});
           // The dialog answers "books" with no extension, and the status names books.txt, so the
           // command adds the .txt extension.
           Answer(*window, {{true, InFolder("books")}});
           Trigger(*window, "Act_SaveBatchToTxt");
           return window;
         },
         [&] { return QStringLiteral("Batch list saved to ") + InFolder("books.txt"); }, true},
        {"batch list not saved: cancelled",
         [&] {
           auto window = Window();
           Trigger(*window, "Act_SaveBatchToTxt");
           return window;
         },
         [] { return QStringLiteral("Batch list not saved: cancelled"); }, true},
        {"batch list not saved: the other file kept",
         [&] {
           // books.txt already exists. The dialog answers books.lst, and the second, declined
           // answer is the one that must keep that file, so the .lst name is saved as .txt and the
           // overwrite question is turned down.
           WriteFile(m_folder->path(), QStringLiteral("books.txt"), "old\r\n");
           auto window = Window();
           Answer(*window, {{true, InFolder("books.lst")}, {false, {}}});
           Trigger(*window, "Act_SaveBatchToTxt");
           return window;
         },
         [&] { return QStringLiteral("Batch list not saved: \"%1\" was kept").arg(InFolder("books.txt")); },
         true},
        {"batch list not saved: cannot write",
         [&] {
           auto window = Window();
           Answer(*window, {{true, InFolder("missing/books.txt")}});
           Trigger(*window, "Act_SaveBatchToTxt");
           return window;
         },
         [&] { return QStringLiteral("Batch list not saved: Cannot "); }, false},
        {"batch list read",
         [&] {
           // Two CRLF-ended lines must count as 2 entries.
           WriteFile(m_folder->path(), QStringLiteral("books.txt"), "a.fb2\r\nb.fb2\r\n");
           auto window = Window();
           Answer(*window, {{true, InFolder("books.txt")}});
           Trigger(*window, "Act_OpenBatchFromTxt");
           return window;
         },
         [&] { return QStringLiteral("Batch list read from %1: 2 entries").arg(InFolder("books.txt")); },
         true},
        {"batch list not read: cancelled",
         [&] {
           auto window = Window();
           Trigger(*window, "Act_OpenBatchFromTxt");
           return window;
         },
         [] { return QStringLiteral("Batch list not read: cancelled"); }, true},
        {"batch list not read: missing",
         [&] {
           auto window = Window();
           Answer(*window, {{true, InFolder("none.txt")}});
           Trigger(*window, "Act_OpenBatchFromTxt");
           return window;
         },
         [&] {
           return QStringLiteral("Batch list not read: Cannot open file \"%1\"").arg(InFolder("none.txt"));
         },
         false},
        {"batch run on an empty list",
         [&] {
           auto window = Window();
           Trigger(*window, "Act_StartBatch");
           return window;
         },
         [] { return QStringLiteral("The batch list is empty: nothing to run"); }, true},
        {"batch run with a missing entry",
         [&] {
           auto window = Window();
           const QString second = WriteBook(m_folder->path(), QStringLiteral("second.fb2"), "Second");
           // The middle entry has no file, so the run saves 2 of 3 books and skips 1, rather than
           // stopping.
           FillList(*window, SourcePage::BatchList, {m_book, InFolder("gone.fb2"), second});
           RunBatch(*window);
           return window;
         },
         [&] {
           return QStringLiteral("Batch run: 2 of 3 books saved into %1, 1 skipped").arg(LibraryFolder());
         },
         true},
        {"batch run stopped by a failure",
         [&] {
           QDir(m_library->path()).mkdir(QStringLiteral("book.fb2"));  // the target is a folder
           auto window = Window();
           const QString second = WriteBook(m_folder->path(), QStringLiteral("second.fb2"), "Second");
           // The first book cannot be written because its target is a folder. The status must
           // report a stop at that entry with 0 of 2 saved, so the run does not go on to the
           // second book.
           FillList(*window, SourcePage::BatchList, {m_book, second});
           RunBatch(*window);
           return window;
         },
         [&] {
           return QStringLiteral("Batch run: 0 of 2 books saved into %1; stopped by a failure at %2: ")
               .arg(LibraryFolder(), m_book);
         },
         false},
        {"Select Dir creates a folder",
         [&] {
           auto window = Window();
           // The first answer picks a folder that does not exist yet, and the second confirms
           // creating it. Declining the second answer instead gives the "not created" case below.
           Answer(*window, {{true, InFolder("new/shelf")}, {true, {}}});
           window->findChild<QToolButton*>(QStringLiteral("SpeedButton4"))->click();
           return window;
         },
         [&] { return QStringLiteral("Folder \"%1\" created").arg(InFolder("new/shelf")); }, true},
        {"Select Dir declined",
         [&] {
           auto window = Window();
           Answer(*window, {{true, InFolder("new/shelf")}, {false, {}}});
           window->findChild<QToolButton*>(QStringLiteral("SpeedButton4"))->click();
           return window;
         },
         [&] { return QStringLiteral("Folder \"%1\" not created: cancelled").arg(InFolder("new/shelf")); },
         true},
    };
    QStringList wrong;
    for (const Case& test : cases) {
      init();
      const std::unique_ptr<TForm1> window = test.run();
      const QString status = Status(*window);
      const QString expected = test.expected();
      // wholeText chooses between an exact match and a prefix match, for messages whose tail
      // depends on the system.
      if (test.wholeText ? status != expected : !status.startsWith(expected)) {
        wrong
            << QStringLiteral("%1: \"%2\", expected \"%3\"").arg(QLatin1String(test.name), status, expected);
      }
    }
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1Char('\n'))));
  }

  void theLanguageFileTellsWhereItWasWritten() {
    const FilePath root = QStringToPath(m_folder->path());
    // AppFolders is built from a bin folder, the data folder and a config folder. The language
    // file must land in the executable folder.
    const AppFolders folders{root / "bin", FilePath(PELLIMORE_DATA_DIR), root / "config"};
    const QString file = PathToQString(folders.executableFolder / "Pellimore_eng.lng");
    {
      auto window = Window(folders);
      Trigger(*window, "CreatePellimoreenlng1");
      QCOMPARE(Status(*window), QStringLiteral("Language file written to ") + file);
    }
    // A folder in its place cannot be written: said in a message box and in the status bar.
    QFile::remove(file);
    // mkpath makes a folder at the file's path, so writing the file must fail.
    QVERIFY(QDir().mkpath(file));
    auto window = Window(folders);
    Trigger(*window, "CreatePellimoreenlng1");
    QVERIFY2(Status(*window).startsWith(QStringLiteral("Language file not written: ")),
             qPrintable(Status(*window)));
    // The failure must ask exactly one question, the message box, besides setting the status.
    QCOMPARE(window->dialogs().asked().size(), 1u);
  }

  // The saved path is long enough that the panel must shorten what it shows. The shown text keeps
  // "Saved to " at the start and the file name at the end, with an ellipsis (U+2026) between them.
  // The full text stays in text() and in the tooltip.
  void aLongOutcomeKeepsItsFileName() {
    auto window = WindowWithBook();
    const QString deep =
        m_folder->path() + QStringLiteral("/a/very/long/way/down/through/many/folders/of/a/library");
    QVERIFY(QDir().mkpath(deep));
    Answer(*window, {{true, deep + QStringLiteral("/Tolstoy_L._Vojna_i_mir.fb2")}});
    Trigger(*window, "Act_SaveAs");
    auto* panel = window->findChild<StatusPanel*>(QStringLiteral("StatusPanel2"));
    QVERIFY(panel->text().endsWith(QStringLiteral("Tolstoy_L._Vojna_i_mir.fb2")));
    const QString shown = panel->shownText();
    QVERIFY2(shown.startsWith(QStringLiteral("Saved to ")) &&
                 shown.endsWith(QStringLiteral("Vojna_i_mir.fb2")) && shown.contains(QChar(0x2026)),
             qPrintable(shown));
    QCOMPARE(panel->toolTip(), panel->text());
    // The panels stand side by side, none over another.
    QWidget* previous = nullptr;
    for (const char* name : {"StatusPanel0", "StatusPanel1", "StatusPanel2", "StatusCodePage"}) {
      auto* current = window->findChild<QWidget*>(QLatin1String(name));
      // If a panel's right edge is smaller than the next panel's x, the two do not overlap. The
      // code-page panel is checked last, after the three numbered ones.
      if (previous) QVERIFY2(previous->geometry().right() < current->x(), name);
      previous = current;
    }
  }
};

static RegisterTest<StatusTest> registration;

}  // namespace pellimore::test

#include "status_test.moc"

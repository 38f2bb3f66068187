/*
 * Drives the main window TForm1 through its batch features on real files in temporary folders:
 * filling and editing the batch list, saving and loading it as a text file, running it into a
 * library folder, previewing a run, and scanning a library into the common list. Before each slot
 * init() makes new source and library folders holding three books and two .zip files, and Window()
 * builds a window that saves into the library under each source's own name and lists the source
 * folder. Modal dialogs are scripted: the answers are queued before the action that asks, and the
 * asked() log is checked afterwards. Runs, previews and scans end later, so the tests wait with
 * qWaitFor or the QTRY_ macros before they read the table, labels and summary.
 */
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include "window_test_support.h"
#include "windows/batch_rows_model.h"
#include "windows/batch_run_window.h"
#include "windows/common_list_page_widget.h"
#include "windows/text_bridge.h"

namespace pellimore::test {

// The batch list, its file, the batch run window and the library scan, from the window.
class BatchTest : public QObject {
  Q_OBJECT

 private:
  WorkingFolderGuard m_guard;
  // Held by pointer so that init() can replace both folders before each slot; the replaced
  // QTemporaryDir removes its folder when it is destroyed.
  std::unique_ptr<QTemporaryDir> m_sources;
  std::unique_ptr<QTemporaryDir> m_library;
  QStringList m_books;  // book1.fb2 .. book3.fb2
  // The paths of a.zip and b.zip in that order, the expected result of "Add all" with the zip
  // filter.
  QStringList m_archives;

  // Saving into the library folder under the source's own name, without sub-folders.
  std::unique_ptr<TForm1> Window() {
    WindowSettings settings;
    settings.save.E_Dir_To_Save = QStringToPath(m_library->path()) + "/";
    settings.save.nameTemplate = NameTemplate::NoRename;
    settings.save.ChBSubfolders = false;
    // ChooseFolder lists the source folder in the files page, which the add and select tests pick
    // entries from.
    auto window = MakeWindow(settings);
    window->ChooseFolder(m_sources->path());
    return window;
  }
  static QStringList BatchEntries(TForm1& window) {
    QStringList entries;
    // Converts the window's entries to QStrings so that they can be compared with m_books or
    // m_archives directly.
    for (const FilePath& entry : window.sources().batch.entries) entries << PathToQString(entry);
    return entries;
  }
  // Starts the run and waits for its end; returns the run window.
  static BatchRunWindow* RunBatch(TForm1& window) {
    Trigger(window, "Act_StartBatch");
    BatchRunWindow* run = window.runWindow();
    // No run window means the action started nothing, as on an empty list; a run still going after
    // 20 seconds also gives nullptr, so callers only need QVERIFY(run).
    if (!run) return nullptr;
    return QTest::qWaitFor([run] { return !run->running(); }, 20000) ? run : nullptr;
  }
  QString LibraryFile(const QString& name) const { return QDir(m_library->path()).filePath(name); }
  // A cell of the run window's table as shown (sorted and filtered).
  static QString Cell(BatchRunWindow& run, int row, int column) {
    // Reads through the view's model, so sorting and filtering change which entry a row number
    // means; unsorted, rows follow the batch list order, and the columns are book, target, result
    // and reason as in the CSV header.
    const QAbstractItemModel* shown = run.findChild<QTableView*>(QStringLiteral("PreviewTable"))->model();
    return shown->index(row, column).data().toString();
  }
  static int ShownRows(BatchRunWindow& run) {
    return run.findChild<QTableView*>(QStringLiteral("PreviewTable"))->model()->rowCount();
  }
  // Opens the preview and waits until it is filled.
  static BatchRunWindow* Preview(TForm1& window) {
    Trigger(window, "Act_PreviewBatch");
    BatchRunWindow* run = window.runWindow();
    if (!run) return nullptr;
    // Waits on previewing() rather than running(), since a preview writes nothing and only fills
    // the rows.
    return QTest::qWaitFor([run] { return !run->previewing(); }, 20000) ? run : nullptr;
  }
  // Writes count books named many0.fb2 upward with titles Many0 upward and returns their paths in
  // that order.
  QStringList ManyBooks(int count) {
    QStringList many;
    for (int i = 0; i < count; ++i)
      many << WriteBook(m_sources->path(), QStringLiteral("many%1.fb2").arg(i),
                        "Many" + QByteArray::number(i));
    return many;
  }

 private slots:
  // Qt Test calls this before every slot, so each test starts with exactly five files in the
  // source folder and an empty library.
  void init() {
    m_sources = std::make_unique<QTemporaryDir>();
    m_library = std::make_unique<QTemporaryDir>();
    m_books.clear();
    m_archives.clear();
    for (int i = 1; i <= 3; ++i) {
      m_books << WriteBook(m_sources->path(), QStringLiteral("book%1.fb2").arg(i),
                           "Book" + QByteArray::number(i));
    }
    for (const char* name : {"a.zip", "b.zip"})
      m_archives << WriteFile(m_sources->path(), QLatin1String(name), "zip");
  }

  void addAddAllDeleteAndClear() {
    auto window = Window();
    QListView* files = ListView(*window, "FileListBox1");
    // With no row selected the add action leaves the list empty.
    Trigger(*window, "Act_AddToBatch");  // nothing selected
    QVERIFY(BatchEntries(*window).isEmpty());
    QVERIFY(SelectText(files, QStringLiteral("a.zip")));
    Trigger(*window, "Act_AddToBatch");
    // "Zip files (*.zip)": "Add all" adds the archives shown, skipping those listed.
    auto* filter = window->findChild<QComboBox*>(QStringLiteral("FilterComboBox1"));
    // setCurrentIndex alone does not emit activated, so the signal is emitted by hand as a user's
    // choice would.
    filter->setCurrentIndex(2);
    emit filter->activated(2);
    // a.zip is already listed, so only b.zip is added, and the list becomes a.zip, b.zip.
    Trigger(*window, "Act_AddAllToBatch");
    QCOMPARE(BatchEntries(*window), m_archives);
    QCOMPARE(Row(files), 1);  // the last file of the list

    QListView* batch = ListView(*window, "ListBox2");
    QCOMPARE(RowCount(batch), 2);
    // Index 2 is the batch page; there "Add all" has nothing to add from.
    window->findChild<QTabWidget*>(QStringLiteral("PageControl2"))->setCurrentIndex(2);
    Trigger(*window, "Act_AddAllToBatch");  // the batch page adds nothing
    QCOMPARE(RowCount(batch), 2);
    SetRow(batch, 0);
    batch->setFocus();
    // Shift+Delete on row 0 removes a.zip and leaves b.zip.
    QTest::keyClick(batch, Qt::Key_Delete, Qt::ShiftModifier);
    QCOMPARE(BatchEntries(*window), QStringList{m_archives[1]});
    Trigger(*window, "Act_ClearBatch");
    QCOMPARE(RowCount(batch), 0);
  }

  void saveAndOpenTheListFile() {
    auto window = Window();
    FillList(*window, SourcePage::BatchList, m_books);
    const QString chosen = QDir(m_sources->path()).filePath(QStringLiteral("books.lst"));
    window->dialogs().queueAnswer({true, chosen});
    Trigger(*window, "Act_SaveBatchToTxt");
    const QString written = QDir(m_sources->path()).filePath(QStringLiteral("books.txt"));
    // The name chosen ends in .lst but the list is written to books.txt; each path ends with CRLF,
    // the last one too.
    QCOMPARE(ReadFile(written), m_books.join(QStringLiteral("\r\n")).toUtf8() + "\r\n");

    // Saving again under books.lst would replace books.txt, which the user did not choose: asked.
    window->dialogs().clearAsked();
    window->dialogs().queueAnswer({true, chosen});
    // The second answer goes to the Yes/No question; "No" leaves the earlier file with its three
    // lines, not the emptied list.
    window->dialogs().queueAnswer({false, {}});  // "No"
    FillList(*window, SourcePage::BatchList, {});
    Trigger(*window, "Act_SaveBatchToTxt");
    QCOMPARE(window->dialogs().asked().size(), 2u);
    QCOMPARE(window->dialogs().asked()[1].kind, ModalDialogs::Kind::YesNo);
    QCOMPARE(ReadFile(written).count('\n'), 3);

    // Opening the file restores the three entries both in the data and in ListBox2.
    window->dialogs().queueAnswer({true, written});
    Trigger(*window, "Act_OpenBatchFromTxt");
    QCOMPARE(BatchEntries(*window), m_books);
    QCOMPARE(RowCount(ListView(*window, "ListBox2")), 3);

    // A file that cannot be read: its failure is shown, the list stays.
    window->dialogs().clearAsked();
    window->dialogs().queueAnswer({true, QDir(m_sources->path()).filePath(QStringLiteral("none.txt"))});
    Trigger(*window, "Act_OpenBatchFromTxt");
    // The file dialog and then the message make two entries in the log.
    QCOMPARE(window->dialogs().asked().size(), 2u);
    QCOMPARE(window->dialogs().asked()[1].kind, ModalDialogs::Kind::Message);
    QCOMPARE(BatchEntries(*window), m_books);
  }

  void aRunOfThreeBooksWithANewAuthor() {
    auto window = Window();
    FillList(*window, SourcePage::BatchList, m_books);
    auto* author = window->findChild<QLineEdit*>(QStringLiteral("E_DI_LName"));
    author->setText(QStringLiteral("Newman"));
    // setText clears the modified flag, so it is set by hand, as typing would leave it.
    author->setModified(true);
    window->findChild<QRadioButton*>(QStringLiteral("RB4"))->setChecked(true);  // "Replace"
    BatchRunWindow* run = RunBatch(*window);
    QVERIFY(run);
    for (int i = 1; i <= 3; ++i) {
      const QByteArray saved = ReadFile(LibraryFile(QStringLiteral("book%1.fb2").arg(i)));
      QVERIFY(saved.contains("<last-name>Newman</last-name>"));
      QVERIFY(!saved.contains("<nickname>maker</nickname>"));
    }
    // The title field ends with Book3, the last book of the run.
    QCOMPARE(window->findChild<QLineEdit*>(QStringLiteral("E_TI_BookTitle"))->text(),
             QStringLiteral("Book3"));
    QCOMPARE(Row(ListView(*window, "ListBox2")), 0);  // the first entry selected
    // The copy button puts exactly the summary text on the clipboard, and Close removes the run
    // window.
    QVERIFY(run->summaryText().startsWith(QStringLiteral("Books: 3, saved: 3, skipped: 0")));
    run->findChild<QPushButton*>(QStringLiteral("ButCopy"))->click();
    QCOMPARE(QApplication::clipboard()->text(), run->summaryText());
    run->findChild<QPushButton*>(QStringLiteral("ButClose"))->click();
    QTRY_VERIFY(!window->runWindow());
  }

  void aMissingMiddleEntryIsSkippedAndListed() {
    auto window = Window();
    // The second book is deleted after init() but still listed, so the run meets a missing entry
    // between two good ones.
    QFile::remove(m_books[1]);
    FillList(*window, SourcePage::BatchList, m_books);
    BatchRunWindow* run = RunBatch(*window);
    QVERIFY(run);
    QVERIFY(QFile::exists(LibraryFile(QStringLiteral("book1.fb2"))));
    QVERIFY(!QFile::exists(LibraryFile(QStringLiteral("book2.fb2"))));
    QVERIFY(QFile::exists(LibraryFile(QStringLiteral("book3.fb2"))));
    QVERIFY(run->summaryText().contains(QStringLiteral("skipped (missing): ") + m_books[1]));
    // Row 1 is the missing book, since rows keep the list order when unsorted.
    QCOMPARE(Cell(*run, 1, 2), QStringLiteral("skipped"));
    QCOMPARE(Cell(*run, 1, 3), QStringLiteral("missing"));
  }

  void aRunEndsOnAnUnwritableTarget() {
    auto window = Window();
    // A folder under the target name makes writing book2 fail; the run stops there, so book1 is
    // saved, book3 never is, and "not processed: 1" counts book3.
    QDir(m_library->path()).mkdir(QStringLiteral("book2.fb2"));  // the target is a folder
    FillList(*window, SourcePage::BatchList, m_books);
    BatchRunWindow* run = RunBatch(*window);
    QVERIFY(run);
    QVERIFY(QFile::exists(LibraryFile(QStringLiteral("book1.fb2"))));
    QVERIFY(!QFile::exists(LibraryFile(QStringLiteral("book3.fb2"))));
    QVERIFY(run->summaryText().contains(QStringLiteral("Stopped by a failure at ") + m_books[1]));
    QVERIFY(run->summaryText().contains(QStringLiteral("not processed: 1")));
  }

  void previewWritesNothing() {
    auto window = Window();
    // The list is book1, a path that does not exist, and book1 again; the third targets the same
    // file as the first, which gives the collision on row 2 and the counts 1 to save and 2 to
    // skip.
    FillList(*window, SourcePage::BatchList, {m_books[0], m_books[0] + QStringLiteral(".gone"), m_books[0]});
    BatchRunWindow* run = Preview(*window);
    QVERIFY(run);
    QCOMPARE(ShownRows(*run), 3);
    QCOMPARE(Cell(*run, 0, 1), LibraryFile(QStringLiteral("book1.fb2")));
    QCOMPARE(Cell(*run, 0, 2), QStringLiteral("to save"));
    QCOMPARE(Cell(*run, 1, 3), QStringLiteral("missing"));
    QCOMPARE(Cell(*run, 2, 3), QStringLiteral("collision"));
    QCOMPARE(run->findChild<QLabel*>(QStringLiteral("LabelCounts"))->text(),
             QStringLiteral("To save: 1, to skip: 2"));
    // The preview has written nothing; only the Start button writes book1 and records the
    // collision skip.
    QVERIFY(QDir(m_library->path()).isEmpty());
    run->findChild<QPushButton*>(QStringLiteral("ButStart"))->click();
    QTRY_VERIFY(!run->running());
    QVERIFY(QFile::exists(LibraryFile(QStringLiteral("book1.fb2"))));
    QVERIFY(run->summaryText().contains(QStringLiteral("skipped (collision)")));
  }

  void theRunMayWriteLostCharactersAsQuestionMarks() {
    WindowSettings settings;
    settings.save.E_Dir_To_Save = QStringToPath(m_library->path()) + "/";
    settings.save.nameTemplate = NameTemplate::NoRename;
    settings.save.ChBSubfolders = false;
    settings.FixCodePage = true;  // every book written in the working code page
    auto window = MakeWindow(settings);
    window->ChooseFolder(m_sources->path());
    // The title holds a two-byte UTF-8 character, and the preview row shows that it will be lost
    // as a question mark when written in the working page.
    const QString lossy = WriteBook(m_sources->path(), QStringLiteral("lossy.fb2"), "Lost \xC5\x82", "utf-8");
    FillList(*window, SourcePage::BatchList, {lossy, m_books[0]});
    BatchRunWindow* run = Preview(*window);
    QVERIFY(run);
    QCOMPARE(Cell(*run, 0, 3), QStringLiteral("characters lost as ?"));
    auto* allow = run->findChild<QCheckBox*>(QStringLiteral("ChBAllowLost"));
    QVERIFY(allow);
    // The toggle decides again from what the preview read: the book is not read a second time,
    // and only its own row changes.
    const QByteArray lossyBytes = ReadFile(lossy);
    // The source is removed so that any second read would fail; the spy then shows that the
    // checkbox emits dataChanged once, for row 0 only.
    QFile::remove(lossy);
    QSignalSpy changed(run->rows(), &QAbstractItemModel::dataChanged);
    allow->setChecked(true);
    QCOMPARE(changed.size(), 1);
    QCOMPARE(changed[0][0].value<QModelIndex>().row(), 0);
    QCOMPARE(changed[0][1].value<QModelIndex>().row(), 0);
    QCOMPARE(Cell(*run, 0, 3), QString());
    QCOMPARE(Cell(*run, 0, 2), QStringLiteral("to save"));
    QCOMPARE(run->findChild<QLabel*>(QStringLiteral("LabelCounts"))->text(),
             QStringLiteral("To save: 2, to skip: 0"));
    // The book is written back before Start, since the run itself reads it; after the run the
    // checkbox is disabled and the saved title holds "Lost ?".
    WriteFile(m_sources->path(), QStringLiteral("lossy.fb2"), lossyBytes);
    run->findChild<QPushButton*>(QStringLiteral("ButStart"))->click();
    QTRY_VERIFY(!run->running());
    QVERIFY(!allow->isEnabled());
    QVERIFY(ReadFile(LibraryFile(QStringLiteral("lossy.fb2"))).contains("Lost ?"));
  }

  void progressAndStopEndAfterTheCurrentBook() {
    QStringList many;
    // Forty books make the run long enough to be stopped in the middle.
    for (int i = 0; i < 40; ++i) {
      many << WriteBook(m_sources->path(), QStringLiteral("many%1.fb2").arg(i),
                        "Many" + QByteArray::number(i));
    }
    auto window = Window();
    FillList(*window, SourcePage::BatchList, many);
    Trigger(*window, "Act_StartBatch");
    BatchRunWindow* run = window->runWindow();
    QVERIFY(run && run->running());
    // Waits until at least two books are done, so the labels have been updated.
    QTRY_VERIFY(run->run()->Position() >= 2);
    auto* count = run->findChild<QLabel*>(QStringLiteral("LabelCount"));
    QVERIFY(count->text().contains(QStringLiteral(" of 40")));
    QVERIFY(run->findChild<QLabel*>(QStringLiteral("LabelElapsed"))
                ->text()
                .startsWith(QStringLiteral("Elapsed: ")));
    run->findChild<QPushButton*>(QStringLiteral("ButStop"))->click();
    // Stop takes effect at once: running() is already false after the click, and the number of
    // files in the library equals Position(), so the book in hand was finished and none begun
    // after it.
    QVERIFY(!run->running());
    const std::size_t done = run->run()->Position();
    QVERIFY(done < 40);
    QCOMPARE(QDir(m_library->path()).entryList(QDir::Files).size(), static_cast<qsizetype>(done));
    QVERIFY(run->summaryText().contains(QStringLiteral("Stopped by the user.")));
  }

  void startWhileThePreviewFillsRunsEveryBook() {
    const QStringList many = ManyBooks(30);
    auto window = Window();
    FillList(*window, SourcePage::BatchList, many);
    Trigger(*window, "Act_PreviewBatch");
    BatchRunWindow* run = window->runWindow();
    // Start is clicked before any preview result has arrived; the preview ends at once and the run
    // still saves all 30 rows.
    QVERIFY(run && run->previewing());  // nothing of the preview has reached the window yet
    run->findChild<QPushButton*>(QStringLiteral("ButStart"))->click();
    QVERIFY(!run->previewing());
    QTRY_VERIFY_WITH_TIMEOUT(!run->running(), 20000);
    QCOMPARE(QDir(m_library->path()).entryList(QDir::Files).size(), qsizetype{30});
    for (int row = 0; row < 30; ++row) QCOMPARE(Cell(*run, row, 2), QStringLiteral("saved"));
    QCOMPARE(run->findChild<QLabel*>(QStringLiteral("LabelCounts"))->text(),
             QStringLiteral("Saved: 30, skipped: 0, failed: 0"));
  }

  void stopEndsThePreview() {
    const QStringList many = ManyBooks(400);
    auto window = Window();
    FillList(*window, SourcePage::BatchList, many);
    Trigger(*window, "Act_PreviewBatch");
    BatchRunWindow* run = window->runWindow();
    QVERIFY(run && run->previewing());
    run->findChild<QPushButton*>(QStringLiteral("ButStopPreview"))->click();
    QVERIFY(!run->previewing());
    // Waiting after the stop and checking Planned() again shows that no rows arrive later; if,
    // say, 120 were planned, the label ends with "not previewed yet: 280".
    QTest::qWait(300);
    const std::size_t planned = run->rows()->Planned();
    QVERIFY(planned < 400);
    QTest::qWait(100);
    QCOMPARE(run->rows()->Planned(), planned);
    QVERIFY(run->findChild<QLabel*>(QStringLiteral("LabelCounts"))
                ->text()
                .endsWith(QStringLiteral("not previewed yet: %1").arg(400 - planned)));
  }

  void anExistingTargetIsMarkedAndReplacedOrSkipped() {
    // An older book2 in the library makes row 1 a replacement in the preview.
    WriteFile(m_library->path(), QStringLiteral("book2.fb2"), "older");
    auto window = Window();
    FillList(*window, SourcePage::BatchList, m_books);
    BatchRunWindow* run = Preview(*window);
    QVERIFY(run);
    QCOMPARE(Cell(*run, 1, 2), QStringLiteral("to save"));
    QCOMPARE(Cell(*run, 1, 3), QStringLiteral("replaces an existing file"));
    QCOMPARE(Cell(*run, 0, 3), QString());
    // Ticking the box turns row 1 into "to skip" with "target exists" at once, without a new
    // preview, and the run then keeps the older content.
    run->findChild<QCheckBox*>(QStringLiteral("ChBSkipExisting"))->setChecked(true);
    QCOMPARE(Cell(*run, 1, 2), QStringLiteral("to skip"));
    QCOMPARE(Cell(*run, 1, 3), QStringLiteral("target exists"));
    run->findChild<QPushButton*>(QStringLiteral("ButStart"))->click();
    QTRY_VERIFY(!run->running());
    QCOMPARE(ReadFile(LibraryFile(QStringLiteral("book2.fb2"))), QByteArray("older"));
    QVERIFY(run->summaryText().contains(QStringLiteral("skipped (target exists): ") + m_books[1]));
    QCOMPARE(Cell(*run, 1, 2), QStringLiteral("skipped"));
    run->close();
    QTRY_VERIFY(!window->runWindow());

    // By default it is replaced, and the summary says so.
    run = RunBatch(*window);
    QVERIFY(run);
    QVERIFY(
        run->summaryText().contains(QStringLiteral("replaced: ") + LibraryFile(QStringLiteral("book2.fb2"))));
    QCOMPARE(Cell(*run, 1, 3), QStringLiteral("replaced an existing file"));
  }

  void theTableSortsFiltersAndSavesAsCsv() {
    auto window = Window();
    // The list is book3, a missing path and book1; sorted by book, book1 comes first, its ".gone"
    // path second and book3 last.
    FillList(*window, SourcePage::BatchList, {m_books[2], m_books[0] + QStringLiteral(".gone"), m_books[0]});
    BatchRunWindow* run = RunBatch(*window);
    QVERIFY(run);
    auto* table = run->findChild<QTableView*>(QStringLiteral("PreviewTable"));
    table->sortByColumn(0, Qt::AscendingOrder);
    QCOMPARE(Cell(*run, 0, 0), m_books[0]);
    QCOMPARE(Cell(*run, 2, 0), m_books[2]);
    // The filter "MISSING" matches the reason "missing", so case is ignored, and one row is left.
    run->findChild<QLineEdit*>(QStringLiteral("EditFilter"))->setText(QStringLiteral("MISSING"));
    QCOMPARE(ShownRows(*run), 1);

    const QString csv = QDir(m_sources->path()).filePath(QStringLiteral("run.csv"));
    window->dialogs().queueAnswer({true, csv});
    run->findChild<QPushButton*>(QStringLiteral("ButSaveCsv"))->click();
    // Only the shown row is saved, after the header and with an empty target; each line ends with
    // CRLF.
    QCOMPARE(ReadFile(csv), QByteArray("Book,Target,Result,Reason\r\n") + m_books[0].toUtf8() +
                                ".gone,,skipped,missing\r\n");
  }

  void startOnAnEmptyListDoesNothing() {
    auto window = Window();
    Trigger(*window, "Act_StartBatch");
    // An empty list opens no run window.
    QVERIFY(!window->runWindow());
  }

  void aScanDeliversItsResultAndDone() {
    auto window = Window();
    QDir(m_sources->path()).mkpath(QStringLiteral("deep/er"));
    // A book two folders down with an upper-case extension checks that the scan goes into
    // sub-folders and matches .FB2.
    const QString deep =
        WriteBook(m_sources->path() + QStringLiteral("/deep/er"), QStringLiteral("d.FB2"), "D");
    window->commonListPage()->setLibraryFolder(QStringToPath(m_sources->path()));
    window->findChild<QCheckBox*>(QStringLiteral("CHZip"))->setChecked(true);
    // The stale entry and its selection must be replaced by the scan result: six rows and no row
    // selected.
    FillList(*window, SourcePage::CommonList, {QStringLiteral("/old")});
    SetRow(ListView(*window, "ListBox1"), 0);
    window->findChild<QToolButton*>(QStringLiteral("SpeedButton2"))->click();
    auto* panel = window->findChild<QLabel*>(QStringLiteral("StatusPanel0"));
    QTRY_COMPARE(panel->text(), QStringLiteral("done"));
    QListView* common = ListView(*window, "ListBox1");
    QCOMPARE(RowCount(common), 6);  // three books, two archives, the deep one
    QCOMPARE(Row(common), -1);
    QStringList found;
    for (int row = 0; row < RowCount(common); ++row) found << RowText(common, row);
    QVERIFY(found.contains(deep));
    QVERIFY(found.contains(m_archives[0]));
    window->findChild<QTabWidget*>(QStringLiteral("PageControl2"))->setCurrentIndex(1);
    // On the common list page (index 1), next from no selection selects row 0.
    Trigger(*window, "Act_next");
    QCOMPARE(Row(common), 0);
  }

  void refreshWithoutAFolderAsksForOne() {
    auto window = Window();
    window->commonListPage()->setLibraryFolder({});
    // Without a library folder the refresh button asks for one: exactly one folder dialog, E_Path
    // gets the answer with a trailing "/", and no scan is started.
    window->dialogs().queueAnswer({true, m_sources->path()});
    window->findChild<QToolButton*>(QStringLiteral("SpeedButton2"))->click();
    QCOMPARE(window->dialogs().asked().size(), 1u);
    QCOMPARE(window->dialogs().asked()[0].kind, ModalDialogs::Kind::Folder);
    QCOMPARE(window->findChild<QLineEdit*>(QStringLiteral("E_Path"))->text(),
             m_sources->path() + QStringLiteral("/"));
    QCOMPARE(window->commonListPage()->runningScans(), 0u);
  }

  void selectDirAsksBeforeCreatingAFolder() {
    auto window = Window();
    const QString typed = m_sources->path() + QStringLiteral("/new/shelf");
    window->dialogs().queueAnswer({true, typed});
    // The first answer is the typed path, which does not exist; the second answers the question to
    // create it.
    window->dialogs().queueAnswer({true, {}});  // "Yes"
    window->findChild<QToolButton*>(QStringLiteral("SpeedButton4"))->click();
    QCOMPARE(window->dialogs().asked().size(), 2u);
    QCOMPARE(window->dialogs().asked()[1].text,
             QStringLiteral("The specified directory does not exist. Create it?"));
    QVERIFY(QDir(typed).exists());
    QCOMPARE(window->findChild<QLineEdit*>(QStringLiteral("E_Path"))->text(), typed + QStringLiteral("/"));
    QCOMPARE(window->commonListPage()->runningScans(), 0u);  // choosing does not scan
  }

  void theFilesPageIsListedOnlyOnceShown() {
    QDir(m_sources->path()).mkdir(QStringLiteral("shelf"));
    // The window is built directly, not with Window(), so that it lists the current folder only
    // once shown.
    QDir::setCurrent(m_sources->path());
    TForm1 window(testing::TestPlatform(), TestFolders());
    window.dialogs().setScripted(true);
    QVERIFY(!window.sources().files.listed);
    window.show();
    QTRY_VERIFY(window.sources().files.listed);
    // Five files: three books and two archives; the shelf folder appears only in the folder tree.
    QCOMPARE(RowCount(ListView(window, "FileListBox1")), 5);
    // The sub-folders come with the same listing.
    auto* folders = window.findChild<QTreeWidget*>(QStringLiteral("DirectoryListBox1"));
    QCOMPARE(folders->findItems(QStringLiteral("shelf"), Qt::MatchRecursive).size(), 1);
  }

  void shutDownWithAScanRunningIsPrompt() {
    QTemporaryDir tree;
    // Two hundred nested trees keep each scan going long enough to overlap.
    for (int i = 0; i < 200; ++i) QDir(tree.path()).mkpath(QStringLiteral("f%1/g/h").arg(i));
    auto window = Window();
    window->commonListPage()->setLibraryFolder(QStringToPath(tree.path()));
    // Each click starts a scan of its own, so five are counted as running.
    for (int i = 0; i < 5; ++i) window->findChild<QToolButton*>(QStringLiteral("SpeedButton2"))->click();
    QCOMPARE(window->commonListPage()->runningScans(), 5u);
    window.reset();  // asks the scans to stop; they end on their own and touch nothing
    // The short wait lets events from the stopping scans be handled after the window is gone;
    // beyond getting through it, nothing is checked.
    QTest::qWait(100);
  }

  void theCommonListHoldsAHundredThousandEntries() {
    auto window = Window();
    QStringList paths;
    for (int i = 0; i < 100000; ++i) paths << QStringLiteral("/library/shelf/book%1.fb2").arg(i);
    FillList(*window, SourcePage::CommonList, paths);
    window->findChild<QTabWidget*>(QStringLiteral("PageControl2"))->setCurrentIndex(1);
    QListView* common = ListView(*window, "ListBox1");
    QCOMPARE(RowCount(common), 100000);
    SetRow(common, 99998);
    // From row 99998, next moves to the very last row.
    Trigger(*window, "Act_next");
    QCOMPARE(Row(common), 99999);
    // Rows are laid out a batch at a time between events; once they are, the keys reach both ends.
    const QModelIndex last = common->model()->index(99999, 0);
    QTRY_VERIFY(common->visualRect(last).isValid());
    QTest::keyClick(common, Qt::Key_Home);
    QCOMPARE(Row(common), 0);
    QTest::keyClick(common, Qt::Key_Down);
    QCOMPARE(Row(common), 1);
    QTest::keyClick(common, Qt::Key_End);
    QCOMPARE(Row(common), 99999);
    QVERIFY(common->viewport()->rect().contains(common->visualRect(last)));
    const QAbstractItemModel* model = common->model();
    QCOMPARE(last.data().toString(), QStringLiteral("/library/shelf/book99999.fb2"));
    // Rows past either end, column 1 and any child index are invalid: the model is a flat list of
    // one column.
    QVERIFY(!model->index(100000, 0).isValid());
    QVERIFY(!model->index(-1, 0).isValid());
    QVERIFY(!model->index(0, 1).isValid());
    QVERIFY(!model->index(0, 0, model->index(0, 0)).isValid());
    // "Add all" copies every one of the entries to the batch list.
    Trigger(*window, "Act_AddAllToBatch");
    QCOMPARE(RowCount(ListView(*window, "ListBox2")), 100000);
  }

  void selectingAFileForTheCommandLine() {
    auto window = Window();
    // The row is found by full path; 4 is its place after the two archives and the two other
    // books, and a path not listed returns false.
    QVERIFY(window->SelectFileInFilesPage(m_books[2]));
    QCOMPARE(Row(ListView(*window, "FileListBox1")), 4);  // after a.zip, b.zip, book1, book2
    QVERIFY(!window->SelectFileInFilesPage(m_books[2] + QStringLiteral(".none")));
  }
};

// Registers the class so that the test runner runs its slots.
static RegisterTest<BatchTest> registerBatchTest;

}  // namespace pellimore::test

#include "batch_test.moc"

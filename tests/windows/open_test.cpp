/*
 * Exercises opening books from the file list, the common list and the batch list of the left pane,
 * and stepping through them with next and previous. initTestCase writes five small books, a text
 * file and a folder named like a book into one temporary folder; each test builds a window on it
 * with WindowOnFolder and checks the title field, the pages, focus, the selected row and the
 * dialogs the window recorded. Dialog answers are queued on the window's dialogs object before the
 * action that asks, and with no answer queued a dialog is cancelled.
 */
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include "window_test_support.h"

namespace pellimore::test {

namespace {

// Every open fills this field from the book, so the title tells which book is open.
QString Title(const TForm1& window) {
  return window.findChild<QLineEdit*>(QStringLiteral("E_TI_BookTitle"))->text();
}

}  // namespace

// Opening books from the three lists of the left pane, and walking them.
class OpenTest : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir m_folder;
  // The paths WriteBook returned, handed to FillList and the file dialog answer and compared with
  // the status bar.
  QStringList m_books;  // Book1 .. Book5, in the file list's order
  // Lives as long as the test object, across every test's change of the process working folder.
  WorkingFolderGuard m_guard;

  std::unique_ptr<TForm1> WindowOnFolder() {
    auto window = MakeWindow();
    // ChooseFolder also makes the folder the process working folder, which the path comparisons
    // below rely on.
    window->ChooseFolder(m_folder.path());
    return window;
  }
  static QListView* List(const TForm1& window, const char* name) { return ListView(window, name); }
  static QTabWidget* Pages(const TForm1& window, const char* name) {
    return window.findChild<QTabWidget*>(QLatin1String(name));
  }

 private slots:
  void initTestCase() {
    QVERIFY(m_folder.isValid());
    for (int i = 1; i <= 5; ++i) {
      m_books << WriteBook(m_folder.path(), QStringLiteral("book%1.fb2").arg(i),
                           "Book" + QByteArray::number(i));
    }
    WriteFile(m_folder.path(), QStringLiteral("notes.txt"), "text");
    // A folder with a book's extension, showing that the file list takes files only and that the
    // folder tree opens it.
    QDir(m_folder.path()).mkdir(QStringLiteral("sub.fb2"));
  }

  void choosingAFolderMakesItTheWorkingFolder() {
    auto window = WindowOnFolder();
    QCOMPARE(QDir::currentPath(), QDir(m_folder.path()).canonicalPath());
    QListView* files = List(*window, "FileListBox1");
    // Only the five books: notes.txt fails the default filter and sub.fb2 is a folder.
    QCOMPARE(RowCount(files), 5);
    QCOMPARE(RowText(files, 0), QStringLiteral("book1.fb2"));
    // "Zip files (*.zip;*.fbz)" hides the books; "All files (*.*)" shows the notes too.
    auto* filter = window->findChild<QComboBox*>(QStringLiteral("FilterComboBox1"));
    filter->setCurrentIndex(2);
    // setCurrentIndex does not emit activated, so it is emitted by hand for the window to
    // refilter; the six rows under all files are the five books and notes.txt, still without the
    // folder.
    emit filter->activated(2);
    QCOMPARE(RowCount(files), 0);
    filter->setCurrentIndex(3);
    emit filter->activated(3);
    QCOMPARE(RowCount(files), 6);
  }

  void enterOnAFolderOpensIt() {
    auto window = WindowOnFolder();
    auto* folders = window->findChild<QTreeWidget*>(QStringLiteral("DirectoryListBox1"));
    const QList<QTreeWidgetItem*> found = folders->findItems(QStringLiteral("sub.fb2"), Qt::MatchRecursive);
    QCOMPARE(found.size(), 1);
    folders->setCurrentItem(found.first());
    folders->setFocus();
    QTest::keyClick(folders, Qt::Key_Return);
    // Return on a folder in the tree enters it, and the empty folder leaves the file list with no
    // rows.
    QCOMPARE(QDir::currentPath(), QDir(m_folder.path()).canonicalPath() + QStringLiteral("/sub.fb2"));
    QCOMPARE(RowCount(List(*window, "FileListBox1")), 0);
  }

  void enterInTheFileListOpensAndLandsInTheTitle() {
    auto window = WindowOnFolder();
    Pages(*window, "PageControl1")->setCurrentIndex(2);
    QListView* files = List(*window, "FileListBox1");
    SetRow(files, 1);
    files->setFocus();
    // The spy shows the window takes Return before the list's own activated signal can fire.
    QSignalSpy reachedTheList(files, &QListView::activated);
    QTest::keyClick(files, Qt::Key_Return);
    QCOMPARE(reachedTheList.count(), 0);
    QCOMPARE(Title(*window), QStringLiteral("Book2"));
    QCOMPARE(Pages(*window, "PageControl1")->currentIndex(), 0);
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("E_TI_BookTitle"));
    // Opening keeps the selection on row 1; the first status panel holds the full path WriteBook
    // returned.
    QCOMPARE(Row(files), 1);
    auto* panel = window->findChild<QLabel*>(QStringLiteral("StatusPanel0"));
    QCOMPARE(panel->text(), m_books[1]);
    QCOMPARE(window->findChild<QLabel*>(QStringLiteral("StatusPanel1"))->text(),
             QStringLiteral("windows-1251"));
    QVERIFY(window->findChild<QLabel*>(QStringLiteral("StatusPanel2"))->text().isEmpty());
  }

  void doubleClickOpensFromTheListClicked_data() {
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("list");
    QTest::newRow("Files") << 0 << QStringLiteral("FileListBox1");
    QTest::newRow("Common list") << 1 << QStringLiteral("ListBox1");
    // Each row names a page of PageControl2 and the list on it; both lists get the same five
    // books, so row 3 is Book4 in all three.
    QTest::newRow("Batch list") << 2 << QStringLiteral("ListBox2");
  }

  void doubleClickOpensFromTheListClicked() {
    QFETCH(int, page);
    QFETCH(QString, list);
    auto window = WindowOnFolder();
    FillList(*window, SourcePage::CommonList, m_books);
    FillList(*window, SourcePage::BatchList, m_books);
    Pages(*window, "PageControl2")->setCurrentIndex(page);
    Pages(*window, "PageControl1")->setCurrentIndex(1);
    auto* clicked = window->findChild<QListView*>(list);
    // Lets the list lay out its rows before visualRect is read.
    QApplication::processEvents();
    const QRect row = clicked->visualRect(clicked->model()->index(3, 0));
    // A real double click: the first click selects, the second one is the double click.
    QTest::mouseClick(clicked->viewport(), Qt::LeftButton, {}, row.center());
    QTest::mouseDClick(clicked->viewport(), Qt::LeftButton, {}, row.center());
    QCOMPARE(Title(*window), QStringLiteral("Book4"));
    QCOMPARE(Pages(*window, "PageControl1")->currentIndex(), 0);
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("E_TI_BookTitle"));
  }

  void f5OpensTheSourceListsEntryAndKeepsPageAndFocus_data() {
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("expected");
    QTest::newRow("Files") << 0 << QStringLiteral("Book3");
    QTest::newRow("Common list") << 1 << QStringLiteral("Book4");
    QTest::newRow("Batch list") << 2 << QStringLiteral("Book5");
  }

  void f5OpensTheSourceListsEntryAndKeepsPageAndFocus() {
    QFETCH(int, page);
    QFETCH(QString, expected);
    auto window = WindowOnFolder();
    // Each list has a different row selected, 2, 3 and 4, so the title opened tells which list F5
    // used: the one on PageControl2's current page.
    SetRow(List(*window, "FileListBox1"), 2);
    FillList(*window, SourcePage::CommonList, m_books);
    SetRow(List(*window, "ListBox1"), 3);
    FillList(*window, SourcePage::BatchList, m_books);
    SetRow(List(*window, "ListBox2"), 4);
    Pages(*window, "PageControl2")->setCurrentIndex(page);
    Pages(*window, "PageControl1")->setCurrentIndex(1);
    auto* memo = window->findChild<QPlainTextEdit*>(QStringLiteral("Memo2"));
    memo->setFocus();
    QTest::keyClick(memo, Qt::Key_F5);
    QCOMPARE(Title(*window), expected);
    QCOMPARE(Pages(*window, "PageControl1")->currentIndex(), 1);
    // Unlike Return and double click, F5 leaves the page and focus where they were.
    QCOMPARE(QApplication::focusWidget(), memo);
  }

  void f5WithNothingSelectedChoosesABookInAFileDialog() {
    auto window = WindowOnFolder();
    // Cancelled: nothing is opened.
    Trigger(*window, "Act_GetFile");
    // The single request is recorded as an open-file dialog even though it was cancelled.
    QVERIFY(window->workspace().header.CurrentFileName.Empty());
    QCOMPARE(window->dialogs().asked().size(), std::size_t{1});
    QVERIFY(window->dialogs().asked().front().kind == ModalDialogs::Kind::OpenFile);
    // Chosen: opened and selected on the "Files" page.
    window->dialogs().queueAnswer({true, m_books[3]});
    Trigger(*window, "Act_GetFile");
    QCOMPARE(Title(*window), QStringLiteral("Book4"));
    // The chosen book is also selected in the file list, at row 3.
    QCOMPARE(Row(List(*window, "FileListBox1")), 3);
  }

  void aSingleClickOpensAFolder() {
    auto window = WindowOnFolder();
    auto* folders = window->findChild<QTreeWidget*>(QStringLiteral("DirectoryListBox1"));
    const QList<QTreeWidgetItem*> found = folders->findItems(QStringLiteral("sub.fb2"), Qt::MatchRecursive);
    QCOMPARE(found.size(), 1);
    // Lays out the tree so visualItemRect gives the item's real place for the click.
    QApplication::processEvents();
    QTest::mouseClick(folders->viewport(), Qt::LeftButton, {},
                      folders->visualItemRect(found.first()).center());
    QCOMPARE(QDir::currentPath(), QDir(m_folder.path()).canonicalPath() + QStringLiteral("/sub.fb2"));
  }

  void theFileListFollowsTheDisk() {
    auto window = WindowOnFolder();
    QListView* files = List(*window, "FileListBox1");
    // QTRY_COMPARE polls with events running, since the list follows disk changes through events
    // rather than at once.
    QTRY_COMPARE(RowCount(files), 5);
    SetRow(files, 2);
    // book0.fb2 sorts first, pushing book3.fb2 from row 2 to row 3 while the selection follows it.
    const QString added = WriteBook(m_folder.path(), QStringLiteral("book0.fb2"), "Book0");
    QTRY_COMPARE(RowCount(files), 6);
    QCOMPARE(RowText(files, Row(files)), QStringLiteral("book3.fb2"));  // the selection stays on its file
    QFile::remove(added);
    QTRY_COMPARE(RowCount(files), 5);
    QCOMPARE(RowText(files, Row(files)), QStringLiteral("book3.fb2"));
  }

  void nextAndPreviousWalkTheFileList() {
    auto window = WindowOnFolder();
    QListView* files = List(*window, "FileListBox1");
    SetRow(files, 0);
    auto* title = window->findChild<QLineEdit*>(QStringLiteral("E_TI_BookTitle"));
    title->setFocus();
    for (const char* expected : {"Book2", "Book3", "Book4"}) {
      // Ctrl+Left steps forward through the list and Ctrl+Right back, as the titles show.
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left, Qt::ControlModifier);
      QCOMPARE(Title(*window), QLatin1String(expected));
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right, Qt::ControlModifier);
    QCOMPARE(Title(*window), QStringLiteral("Book3"));
    QCOMPARE(QApplication::focusWidget(), title);
  }

  void theWalkStopsAtBothEndsAndReopens() {
    auto window = WindowOnFolder();
    QListView* files = List(*window, "FileListBox1");
    auto* title = window->findChild<QLineEdit*>(QStringLiteral("E_TI_BookTitle"));
    SetRow(files, 4);
    Trigger(*window, "Act_next");
    QCOMPARE(Title(*window), QStringLiteral("Book5"));
    // Typed changes are dropped, when the user says so, as the last entry is opened again.
    title->setText(QStringLiteral("typed"));
    title->setModified(true);
    // The queued answer is for the question about the typed changes; next at the last row stays on
    // row 4 and reopens Book5, dropping "typed".
    window->dialogs().queueAnswer({false, {}, true});
    Trigger(*window, "Act_next");
    QCOMPARE(Row(files), 4);
    QCOMPARE(Title(*window), QStringLiteral("Book5"));

    SetRow(files, 0);
    // Previous at row 0 likewise stays and reopens Book1.
    Trigger(*window, "Act_Prev");
    QCOMPARE(Row(files), 0);
    QCOMPARE(Title(*window), QStringLiteral("Book1"));
  }

  void withNothingSelectedNextOpensTheFirstAndPreviousNothing() {
    auto window = WindowOnFolder();
    // With no row selected, previous opens nothing while next starts from row 0.
    Trigger(*window, "Act_Prev");
    QVERIFY(Title(*window).isEmpty());
    Trigger(*window, "Act_next");
    QCOMPARE(Title(*window), QStringLiteral("Book1"));
  }

  void anEmptyListOpensNothingAndSaysNothing() {
    auto window = WindowOnFolder();
    // The batch list was never filled, so neither step has an entry to open and no dialog is
    // asked.
    Pages(*window, "PageControl2")->setCurrentIndex(2);
    Trigger(*window, "Act_next");
    Trigger(*window, "Act_Prev");
    QVERIFY(Title(*window).isEmpty());
    QVERIFY(window->dialogs().asked().empty());
  }

  void nextKeepsTheSettingsPageAndTheFocus() {
    auto window = WindowOnFolder();
    Pages(*window, "PageControl1")->setCurrentIndex(2);
    auto* folder = window->findChild<QLineEdit*>(QStringLiteral("E_Dir_To_Save"));
    folder->setFocus();
    // Focus sits on the button as a click would leave it; next opens Book1 without leaving the
    // settings page or moving focus.
    window->findChild<QWidget*>(QStringLiteral("ButNext"))->setFocus();
    QTest::mouseClick(window->findChild<QWidget*>(QStringLiteral("ButNext")), Qt::LeftButton);
    QCOMPARE(Title(*window), QStringLiteral("Book1"));
    QCOMPARE(Pages(*window, "PageControl1")->currentIndex(), 2);
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("ButNext"));
  }

  void f2GoesToTheGenreFieldFromAnyField() {
    auto window = WindowOnFolder();
    auto* title = window->findChild<QLineEdit*>(QStringLiteral("E_TI_BookTitle"));
    title->setFocus();
    QTest::keyClick(title, Qt::Key_F2);
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("E_TI_Genre"));

    Pages(*window, "PageControl1")->setCurrentIndex(1);
    auto* memo = window->findChild<QPlainTextEdit*>(QStringLiteral("Memo3"));
    memo->setFocus();
    QTest::keyClick(memo, Qt::Key_F2);
    // From a field on another page, F2 first switches back to the header page.
    QCOMPARE(Pages(*window, "PageControl1")->currentIndex(), 0);
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("E_TI_Genre"));

    // The second F2 command shows the title field when run.
    Trigger(*window, "Act_BeginEdit");
    QCOMPARE(QApplication::focusWidget(), title);
  }
};

static RegisterTest<OpenTest> registration;

}  // namespace pellimore::test

#include "open_test.moc"

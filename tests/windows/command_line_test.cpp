/*
 * Qt Test cases for OpenFromCommandLine, given a plain book, a .fbz, a .fb2.zip, a relative path,
 * a folder or a missing file. initTestCase builds one "shelf" folder that all cases only read.
 * Each case checks the title field, the current folder, the selected file list row, the page
 * indices, and whether a dialog was asked.
 */
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QListView>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include "window_test_support.h"

namespace pellimore::test {

// `pellimore BOOK`: the book's folder on the "Files" page, the book selected and open.
class CommandLineTest : public QObject {
  Q_OBJECT

 private:
  WorkingFolderGuard m_guard;
  // One folder for the whole class, because initTestCase runs only once.
  QTemporaryDir m_folder;

  // Returns an empty string when no row is selected, meaning Row gave a negative value.
  static QString SelectedFile(const TForm1& window) {
    QListView* files = ListView(window, "FileListBox1");
    const int row = Row(files);
    return row < 0 ? QString() : RowText(files, row);
  }
  static QString Title(const TForm1& window) { return Find<QLineEdit>(window, "E_TI_BookTitle")->text(); }

 private slots:
  void initTestCase() {
    QVERIFY(m_folder.isValid());
    QDir(m_folder.path()).mkdir(QStringLiteral("shelf"));
    const QString shelf = QDir(m_folder.path()).filePath(QStringLiteral("shelf"));
    WriteBook(shelf, QStringLiteral("a.fb2"), "First");
    WriteBook(shelf, QStringLiteral("b.fb2"), "Plain");
    // The archive entry has its own name, different from the archive's name; the title comes from
    // the book inside it.
    WriteZip(shelf, QStringLiteral("c.fbz"), QStringLiteral("inner.fb2"),
             BookBytes("windows-1251", "Zipped"));
    WriteZip(shelf, QStringLiteral("d.fb2.zip"), QStringLiteral("d.fb2"),
             BookBytes("windows-1251", "Archived"));
  }

  // Filter index 1 is the case named "hidden by the filter". Opening the .fbz must still select
  // it, so the filter is expected to give way.
  void opensAndSelectsTheBook_data() {
    QTest::addColumn<QString>("name");
    // The filter box's entry before the book is opened.
    QTest::addColumn<int>("filter");  // the filter box's entry before the book is opened
    QTest::addColumn<QString>("title");
    QTest::newRow("plain book") << "b.fb2" << 0 << "Plain";
    QTest::newRow(".fbz") << "c.fbz" << 0 << "Zipped";
    QTest::newRow(".fb2.zip") << "d.fb2.zip" << 0 << "Archived";
    QTest::newRow("hidden by the filter") << "c.fbz" << 1 << "Zipped";
  }

  void opensAndSelectsTheBook() {
    QFETCH(QString, name);
    QFETCH(int, filter);
    QFETCH(QString, title);
    WindowSettings settings;
    // Starts from page 2; the test expects page 0 after opening.
    settings.tabIndex = 2;  // the batch list was shown last time
    auto window = MakeWindow(settings);
    auto* filterBox = Find<QComboBox>(*window, "FilterComboBox1");
    filterBox->setCurrentIndex(filter);
    // setCurrentIndex alone does not emit activated, so the signal is emitted by hand, as a user's
    // choice would emit it.
    emit filterBox->activated(filter);
    Find<QTabWidget>(*window, "PageControl1")->setCurrentIndex(2);

    const QString shelf = QDir(m_folder.path()).filePath(QStringLiteral("shelf"));
    // The same window is expected to end on the book's folder, "Files" page and first pane page,
    // whatever page it started on.
    window->OpenFromCommandLine(QDir(shelf).filePath(name));
    QCOMPARE(Title(*window), title);
    // canonicalPath resolves symbolic links and "." or "..", so the comparison holds even if the
    // temporary path contains links.
    QCOMPARE(window->currentFolder(), QDir(shelf).canonicalPath());
    QCOMPARE(Find<QTabWidget>(*window, "PageControl2")->currentIndex(), 0);
    QCOMPARE(SelectedFile(*window), name);
    QCOMPARE(Find<QTabWidget>(*window, "PageControl1")->currentIndex(), 0);
    QVERIFY(window->dialogs().asked().empty());
  }

  void aRelativePathIsTakenFromTheWorkingFolder() {
    // Changes the process's working folder, so "shelf/a.fb2" is taken from the temporary folder.
    QDir::setCurrent(m_folder.path());
    auto window = MakeWindow();
    window->OpenFromCommandLine(QStringLiteral("shelf/a.fb2"));
    QCOMPARE(Title(*window), QStringLiteral("First"));
    QCOMPARE(SelectedFile(*window), QStringLiteral("a.fb2"));
  }

  void aFolderIsShown() {
    auto window = MakeWindow();
    window->OpenFromCommandLine(QDir(m_folder.path()).filePath(QStringLiteral("shelf")));
    // All four shelf entries are listed, and no book is opened.
    QCOMPARE(RowCount(ListView(*window, "FileListBox1")), 4);
    QVERIFY(Title(*window).isEmpty());
    QVERIFY(window->dialogs().asked().empty());
  }

  void aMissingBookIsReported() {
    auto window = MakeWindow();
    const QString missing = QDir(m_folder.path()).filePath(QStringLiteral("gone.fb2"));
    window->OpenFromCommandLine(missing);
    // Exactly one dialog is asked, and its text names the missing path; no file name is set in the
    // header.
    QCOMPARE(window->dialogs().asked().size(), std::size_t{1});
    QVERIFY(window->dialogs().asked().front().text.contains(missing));
    QVERIFY(window->workspace().header.CurrentFileName.Empty());
  }
};

static RegisterTest<CommandLineTest> registration;

}  // namespace pellimore::test

#include "command_line_test.moc"

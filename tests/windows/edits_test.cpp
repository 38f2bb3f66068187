/*
 * Qt Test cases for the main window's title, its changed mark, and the question asked before edits
 * are dropped. init writes first.fb2 and second.fb2 into a new folder, and most cases open the
 * first one, edit the title, then move with Act_next or Act_Prev, start a batch run, or close the
 * window. Answers are queued on the window's dialogs() before the action, and asked() is read
 * afterwards to see which questions were shown.
 */
#include <QAction>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListView>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include "window_test_support.h"
#include "windows/batch_run_window.h"

namespace pellimore::test {

// The open book's name and changed mark in the title, and the question before edits are dropped.
class EditsTest : public QObject {
  Q_OBJECT

 private:
  WorkingFolderGuard m_guard;
  std::unique_ptr<QTemporaryDir> m_folder;
  // Path of first.fb2, read back to see whether the edit was written.
  QString m_first;

  // A window showing the folder with first.fb2 open; second.fb2 follows it in the file list.
  std::unique_ptr<TForm1> WindowWithBook() { return WindowWithFirstBook(m_folder->path()); }

  static QLineEdit* TitleField(const TForm1& window) { return Find<QLineEdit>(window, "E_TI_BookTitle"); }

  // Sets accepted from save and discarded from discard; passing false for both stands for
  // cancelling the question.
  static void Answer(TForm1& window, bool save, bool discard) {
    ModalDialogs::Answer answer;
    answer.accepted = save;
    answer.discarded = discard;
    window.dialogs().queueAnswer(answer);
  }

 private slots:
  void init() {
    m_folder = std::make_unique<QTemporaryDir>();
    m_first = WriteBook(m_folder->path(), QStringLiteral("first.fb2"), "First");
    WriteBook(m_folder->path(), QStringLiteral("second.fb2"), "Second");
  }

  void theTitleNamesTheBookAndMarksChanges() {
    auto window = MakeWindow();
    QCOMPARE(window->windowTitle(), QStringLiteral("Pellimore"));
    window->ChooseFolder(m_folder->path());
    SetRow(ListView(*window, "FileListBox1"), 0);
    Trigger(*window, "Act_GetFile");
    // The "[*]" is the place Qt fills with the changed mark while the window is marked modified.
    QCOMPARE(window->windowTitle(), QStringLiteral("first.fb2[*] \u2014 Pellimore"));
    QVERIFY(!window->isWindowModified());
    TypeTitle(*window, QStringLiteral("Changed"));
    QVERIFY(window->isWindowModified());
    // Typed back as it was: nothing differs from the book.
    TypeTitle(*window, QStringLiteral("First"));
    QVERIFY(!window->isWindowModified());
    // The "New author" is the user's, kept from book to book: not a change of the book.
    Find<QLineEdit>(*window, "E_DI_NickName")->setText(QStringLiteral("me"));
    QVERIFY(!window->isWindowModified());
  }

  void nextWithoutEditsJustMoves() {
    auto window = WindowWithBook();
    Trigger(*window, "Act_next");
    QCOMPARE(TitleField(*window)->text(), QStringLiteral("Second"));
    QVERIFY(window->dialogs().asked().empty());
  }

  void cancelKeepsTheEditsAndTheBook() {
    auto window = WindowWithBook();
    TypeTitle(*window, QStringLiteral("Changed"));
    Answer(*window, false, false);
    Trigger(*window, "Act_next");
    QCOMPARE(window->dialogs().asked().size(), std::size_t{1});
    QVERIFY(window->dialogs().asked().front().kind == ModalDialogs::Kind::SaveChanges);
    // The question names the open book's file.
    QCOMPARE(window->dialogs().asked().front().text, QStringLiteral("Save changes to \"first.fb2\"?"));
    QCOMPARE(TitleField(*window)->text(), QStringLiteral("Changed"));
    // Cancel leaves the list on row 0, so the window did not move on.
    QCOMPARE(Row(ListView(*window, "FileListBox1")), 0);
    QVERIFY(window->isWindowModified());
  }

  void discardDropsTheEdits() {
    auto window = WindowWithBook();
    TypeTitle(*window, QStringLiteral("Changed"));
    Answer(*window, false, true);
    Trigger(*window, "Act_next");
    QCOMPARE(TitleField(*window)->text(), QStringLiteral("Second"));
    // Discarding moved on without writing the edit to first.fb2.
    QVERIFY(ReadFile(m_first).contains("<book-title>First</book-title>"));
  }

  void saveWritesTheEditsBeforeMoving() {
    auto window = WindowWithBook();
    // The cases that save click RadioButton3 first, as the collection tests do.
    QTest::mouseClick(Find<QRadioButton>(*window, "RadioButton3"), Qt::LeftButton);
    TypeTitle(*window, QStringLiteral("Changed"));
    Answer(*window, true, false);
    Trigger(*window, "Act_Prev");
    QVERIFY(ReadFile(m_first).contains("<book-title>Changed</book-title>"));
    // Prev from row 0 has no earlier book, so the window stays on first.fb2, which now shows the
    // saved title.
    QCOMPARE(TitleField(*window)->text(), QStringLiteral("Changed"));  // Previous stayed on the first
    QVERIFY(!window->isWindowModified());
  }

  void aSaveThatWritesNothingKeepsTheBookOpen() {
    auto window = WindowWithBook();
    QTest::mouseClick(Find<QRadioButton>(*window, "RadioButton3"), Qt::LeftButton);
    TypeTitle(*window, QStringLiteral("Changed"));
    // With the source removed the save cannot write, so the move is dropped and the edit stays in
    // the field.
    QFile::remove(m_first);  // the source is gone: the save cannot write
    Answer(*window, true, false);
    Trigger(*window, "Act_next");
    QCOMPARE(TitleField(*window)->text(), QStringLiteral("Changed"));
  }

  void aBatchRunNeverAsks() {
    auto window = WindowWithBook();
    QTest::mouseClick(Find<QRadioButton>(*window, "RadioButton3"), Qt::LeftButton);
    TypeTitle(*window, QStringLiteral("Changed"));
    // Puts second.fb2 on the batch list, and the run opens it even though the title edit is
    // pending.
    FillList(*window, SourcePage::BatchList, {QDir(m_folder->path()).filePath(QStringLiteral("second.fb2"))});
    Trigger(*window, "Act_StartBatch");
    BatchRunWindow* run = window->runWindow();
    QVERIFY(run);
    // Polls for up to 20000 ms until the run ends; asked() being empty then shows no question came
    // up during the run.
    QVERIFY(QTest::qWaitFor([run] { return !run->running(); }, 20000));
    QVERIFY(window->dialogs().asked().empty());
    QCOMPARE(TitleField(*window)->text(), QStringLiteral("Second"));
    QVERIFY(!window->isWindowModified());
    // Closes the run window so it does not outlive this test.
    run->close();
  }

  void closingAsksAndCancelKeepsTheWindow() {
    auto window = WindowWithBook();
    TypeTitle(*window, QStringLiteral("Changed"));
    Answer(*window, false, false);
    // Cancel makes close() return false and keeps the window shown; the next close gets the queued
    // discard answer and succeeds.
    QVERIFY(!window->close());
    QVERIFY(window->isVisible());
    Answer(*window, false, true);
    QVERIFY(window->close());
  }
};

static RegisterTest<EditsTest> registration;

}  // namespace pellimore::test

#include "edits_test.moc"

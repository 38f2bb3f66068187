/*
 * Drives the genre picker dialog from the main window's genre field with real keys, clicks and its
 * actions, against genre list and name files written to a temporary folder. Pick is the common
 * path: it fills the field, registers a handler for the next modal dialog, clicks the picker
 * button and returns the field's text once the dialog has closed. Most tests build a fresh window
 * with Window, but some reuse one window across several Pick calls.
 */
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <functional>

#include "window_test_support.h"
#include "windows/genre_list.h"
#include "windows/text_bridge.h"

namespace pellimore::test {

namespace {

// Matches on the genre code kept in Qt::UserRole, since the visible text may carry a name after
// the code; returns nullptr when no line has that code.
QListWidgetItem* Find(QListWidget* list, const QString& line) {
  for (int i = 0; i < list->count(); ++i) {
    if (list->item(i)->data(Qt::UserRole).toString() == line) return list->item(i);
  }
  return nullptr;
}

}  // namespace

// The genre picker: the field split into the chosen genres, rebuilt on OK, the keys that add
// and close, the filter and the genre names.
class GenrePickerTest : public QObject {
  Q_OBJECT

 private:
  // Holds the genre list and name files written by initTestCase; Window points the executable,
  // data and config folders all here so the picker reads them.
  QTemporaryDir m_data;

  std::unique_ptr<TForm1> Window() {
    AppFolders folders;
    folders.executableFolder = QStringToPath(m_data.path());
    folders.dataFolder = folders.executableFolder;
    folders.configFolder = folders.executableFolder;
    return MakeWindow({}, folders);
  }

  // Opens the picker on a field holding field, lets drive work it, and returns the field after.
  static QString Pick(TForm1& window, const QString& field, std::function<void(TFGenreList*)> drive) {
    auto* genre = window.findChild<QLineEdit*>(QStringLiteral("E_TI_Genre"));
    genre->setText(field);
    // The handler is registered before the click because the click opens the picker and returns
    // only after it has closed; rejecting a picker the driver left open keeps the test from
    // waiting on it, and a wrong dialog is closed with a warning instead of being driven.
    WhenModalShown([drive = std::move(drive)](QWidget* modal) {
      auto* picker = qobject_cast<TFGenreList*>(modal);
      if (!picker) {
        qWarning("the genre picker did not open");
        modal->close();
        return;
      }
      drive(picker);
      if (picker->isVisible()) picker->reject();
    });
    window.findChild<QToolButton*>(QStringLiteral("SBSelectGenre"))->click();
    return genre->text();
  }

 private slots:
  void initTestCase() {
    QVERIFY(m_data.isValid());
    // Lines end in CRLF, and my_own_genre has no entry in the names file, so it shows as the bare
    // code.
    WriteFile(m_data.path(), QStringLiteral("FictionBookGenres.txt"),
              "sf_history\r\ndet_classic\r\nsf\r\nlove_detective\r\nmy_own_genre\r\n");
    // Columns are code, English and Russian name separated by tabs; sf's Russian column is empty
    // to show the fallback to English tested below.
    WriteFile(m_data.path(), QStringLiteral("FictionBookGenreNames.txt"),
              "# code, English, Russian\n"
              "sf_history\tAlternative history\t\xd0\x90\xd0\xbb\xd1\x8c\xd1\x82\n"
              "det_classic\tClassical detective\t\xd0\x94\xd0\xb5\xd1\x82\n"
              "sf\tScience fiction\t\n"
              "love_detective\tDetective romance\t\xd0\x9b\n");
  }

  void splitsTheFieldAndRebuildsItOnOk() {
    auto window = Window();
    QStringList chosen;
    // On OK the entries are trimmed and joined with "; ", and the empty entry after det_classic is
    // dropped, so two genres come back.
    const QString field =
        Pick(*window, QStringLiteral("sf_history;  det_classic ;"), [&](TFGenreList* picker) {
          chosen = picker->chosen();
          picker->accept();
        });
    QCOMPARE(chosen, QStringList({QStringLiteral("sf_history"), QStringLiteral("det_classic")}));
    QCOMPARE(field, QStringLiteral("sf_history; det_classic"));

    // Empty entries: one at the start disappears, one after a genre leaves "; " behind.
    QCOMPARE(Pick(*window, QStringLiteral(";a;;b"), [](TFGenreList* picker) { picker->accept(); }),
             QStringLiteral("a; ; b"));
    // Cancel and Esc leave the field as it was.
    QCOMPARE(Pick(*window, QStringLiteral("a ;b"), [](TFGenreList* picker) { picker->reject(); }),
             QStringLiteral("a ;b"));
    // Esc goes to the genre list rather than calling reject, so the dialog's own key handling is
    // what closes it unchanged.
    QCOMPARE(Pick(*window, QStringLiteral("a ;b"),
                  [](TFGenreList* picker) { QTest::keyClick(picker->allGenres(), Qt::Key_Escape); }),
             QStringLiteral("a ;b"));
  }

  void clearThenOkEmptiesThePinkField() {
    auto window = Window();
    const QString field = Pick(*window, QStringLiteral("sf; det_classic"), [](TFGenreList* picker) {
      // Act_Clear empties the chosen list and F3 closes with OK, writing the empty list back; a
      // Cancel would have kept "sf; det_classic".
      picker->findChild<QAction*>(QStringLiteral("Act_Clear"))->trigger();
      QTest::keyClick(picker->allGenres(), Qt::Key_F3);
    });
    QCOMPARE(field, QString());
    auto* genre = window->findChild<QLineEdit*>(QStringLiteral("E_TI_Genre"));
    // An empty required field turns pink, and focus lands on it.
    QCOMPARE(genre->palette().color(QPalette::Base), QColor(255, 213, 213));
    QCOMPARE(window->focusWidget(), genre);
  }

  void enterAddsAndASecondEnterCloses() {
    auto window = Window();
    int chosenAfterFirst = 0;
    bool openAfterFirst = false;
    const QString field = Pick(*window, QStringLiteral("sf"), [&](TFGenreList* picker) {
      QListWidget* all = picker->allGenres();
      // The field already holds sf, so this first Return adds det_classic as a second genre and
      // leaves the picker open; the second Return, on a line now chosen, closes it with OK.
      all->setCurrentItem(Find(all, QStringLiteral("det_classic")));
      QTest::keyClick(all, Qt::Key_Return);
      chosenAfterFirst = static_cast<int>(picker->chosen().size());
      openAfterFirst = picker->isVisible();
      QTest::keyClick(all, Qt::Key_Return);
    });
    QCOMPARE(chosenAfterFirst, 2);
    QVERIFY(openAfterFirst);
    QCOMPARE(field, QStringLiteral("sf; det_classic"));
  }

  void aChosenGenreClosesWithOkWhateverItsCase() {
    auto window = Window();
    // SF_HISTORY matches the sf_history line regardless of case, so double-clicking it counts as
    // already chosen: the picker closes with OK, adds no duplicate and keeps the field's spelling.
    const QString field = Pick(*window, QStringLiteral("SF_HISTORY; x"), [](TFGenreList* picker) {
      QListWidget* all = picker->allGenres();
      QListWidgetItem* item = Find(all, QStringLiteral("sf_history"));
      all->setCurrentItem(item);
      emit all->itemDoubleClicked(item);
    });
    QCOMPARE(field, QStringLiteral("SF_HISTORY; x"));
    // Deleting one entry and closing with OK.
    QCOMPARE(Pick(*window, QStringLiteral("a; b"),
                  [](TFGenreList* picker) {
                    picker->chosenGenres()->setCurrentRow(0);
                    // Row 0 of the chosen list is "a"; deleting it and pressing OK leaves "b" with
                    // no separator left over.
                    picker->Act_DeleteExecute();
                    picker->Act_OkExecute();
                  }),
             QStringLiteral("b"));
  }

  void filterNarrowsByCodeOrNameAndEnterAddsTheFirstMatch() {
    auto window = Window();
    QStringList shown;
    const QString field = Pick(*window, QString(), [&](TFGenreList* picker) {
      // Typing hides lines matching neither code nor name; sf, sf_history and the nameless
      // my_own_genre contain no "detect".
      QTest::keyClicks(picker->filterBox(), QStringLiteral("detect"));
      QListWidget* all = picker->allGenres();
      for (int i = 0; i < all->count(); ++i) {
        if (!all->item(i)->isHidden()) shown << all->item(i)->data(Qt::UserRole).toString();
      }
      // Return in the filter box adds the first visible line, det_classic.
      QTest::keyClick(picker->filterBox(), Qt::Key_Return);
      picker->Act_OkExecute();
    });
    // "Classical detective" matches by name, love_detective by code and name.
    QCOMPARE(shown, QStringList({QStringLiteral("det_classic"), QStringLiteral("love_detective")}));
    QCOMPARE(field, QStringLiteral("det_classic"));
  }

  void linesShowTheirNamesInTheChosenLanguage() {
    auto window = Window();
    QStringList english;
    Pick(*window, QString(), [&](TFGenreList* picker) {
      // Lines keep the genre list file's order, each shown as the code, an em dash and the name in
      // the current language.
      for (int i = 0; i < picker->allGenres()->count(); ++i) english << picker->allGenres()->item(i)->text();
    });
    QCOMPARE(english.size(), 5);
    QCOMPARE(english[0], QStringLiteral("sf_history \u2014 Alternative history"));
    QCOMPARE(english[4], QStringLiteral("my_own_genre"));

    // Switching the language on the same window changes the names the picker shows when it next
    // opens.
    window->action(QStringLiteral("Act_SelLangRu"))->setChecked(true);
    QStringList russian;
    Pick(*window, QString(), [&](TFGenreList* picker) {
      for (int i = 0; i < picker->allGenres()->count(); ++i) russian << picker->allGenres()->item(i)->text();
    });
    QCOMPARE(russian[0], QString::fromUtf8("sf_history \u2014 \u0410\u043b\u044c\u0442"));
    // Without a Russian name the English one shows.
    QCOMPARE(russian[2], QStringLiteral("sf \u2014 Science fiction"));
  }

  void withoutTheListFileOnlyTheChosenGenresRemain() {
    QTemporaryDir empty;
    AppFolders folders;
    folders.executableFolder = QStringToPath(empty.path());
    folders.dataFolder = folders.executableFolder;
    folders.configFolder = folders.executableFolder;
    auto window = MakeWindow({}, folders);
    int count = -1;
    const QString field = Pick(*window, QStringLiteral("sf"), [&](TFGenreList* picker) {
      count = picker->allGenres()->count();
      // With no lines to add, Add and OK leave the chosen genres as they were, and no error dialog
      // is recorded.
      picker->Act_AddExecute();
      picker->Act_OkExecute();
    });
    QCOMPARE(count, 0);
    QCOMPARE(field, QStringLiteral("sf"));
    QVERIFY(window->dialogs().asked().empty());
  }
};

static RegisterTest<GenrePickerTest> registerGenrePickerTest;

}  // namespace pellimore::test

#include "genre_picker_test.moc"

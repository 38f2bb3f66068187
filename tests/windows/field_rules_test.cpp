/*
 * Qt Test cases for the keyboard rules of the main window's header fields and the checks that run
 * while typing. They cover where Enter moves the focus in the author grid and other controls, the
 * genre list opened by Enter or F3, filling or replacing the document ID after a question, the
 * pink background of empty required fields, the date check made on leaving the field, and
 * Shift+arrows that open the next or previous book. Helpers in the anonymous namespace find fields
 * by object name, read which widget has focus, and collect the texts of the questions asked.
 */
#include "windows/field_rules.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <algorithm>

#include "window_test_support.h"
#include "windows/genre_list.h"

namespace pellimore::test {

namespace {

// Base colour expected in an empty required field.
const QColor kPink{255, 213, 213};

// Returns nullptr when no field has that object name.
QLineEdit* Edit(const TForm1& window, const QString& name) { return window.findChild<QLineEdit*>(name); }

// QApplication::focusWidget can be null while the test window is not the active one, so the active
// window's focus widget is tried next. Returns an empty string when neither is set.
QString FocusedName() {
  QWidget* focused = QApplication::focusWidget();
  if (!focused && QApplication::activeWindow()) focused = QApplication::activeWindow()->focusWidget();
  return focused ? focused->objectName() : QString();
}

void PressEnter(QWidget* widget) {
  // Focus is set first so that the move the test checks starts from this widget.
  widget->setFocus();
  QTest::keyClick(widget, Qt::Key_Return);
}

// Enters the date field holding text and leaves it by Tab.
void LeaveDate(const TForm1& window, const QString& text) {
  QLineEdit* date = Edit(window, QStringLiteral("ME_Date"));
  date->setText(text);
  date->setFocus();
  QTest::keyClick(date, Qt::Key_Tab);
  // Lets the events caused by leaving the field run before the caller checks messages and texts.
  QCoreApplication::processEvents();
}

// Texts of every question asked since the last clearAsked, in the order they were asked.
QStringList Messages(TForm1& window) {
  QStringList texts;
  for (const ModalDialogs::Question& question : window.dialogs().asked()) texts << question.text;
  return texts;
}

}  // namespace

// The keyboard rules of the header fields and the checks that run while typing.
class FieldRulesTest : public QObject {
  Q_OBJECT

 private slots:
  // Each case empties every author field, writes "x" into the listed ones, presses Enter in field
  // and expects focus on next. For example, Enter in an empty E_TI_ALName2 goes to E_TI_Genre when
  // nothing is filled, but to E_TI_AFName2 when E_TI_ALName2 holds text.
  void authorGridEnterJumps() {
    const struct {
      const char* field;
      std::vector<const char*> filled;  // fields holding text
      const char* next;
    } cases[] = {
        {"E_TI_ALName2", {}, "E_TI_Genre"},
        {"E_TI_ALName2", {"E_TI_ALName2"}, "E_TI_AFName2"},
        {"E_TI_ALName", {"E_TI_ALName"}, "E_TI_AFName"},
        {"E_TI_AFName3", {"E_TI_ALName3"}, "E_TI_ALName4"},
        {"E_TI_AMName3", {"E_TI_ALName3"}, "E_TI_ALName4"},
        {"E_TI_AFName3", {}, "E_TI_Genre"},
        {"E_TI_AMName3", {"E_TI_AMName3"}, "E_TI_Genre"},
        {"E_TI_AFName3", {"E_TI_AFName3"}, "E_TI_AMName3"},
        {"E_TI_AMName2", {"E_TI_AFName2"}, "E_TI_ALName3"},
        {"E_TI_AMName", {"E_TI_AMName"}, "E_TI_Genre"},
        {"E_TI_AFName4", {"E_TI_AFName4"}, "E_TI_AMName4"},
        {"E_TI_AFName4", {"E_TI_ALName4"}, "E_TI_Genre"},
        {"E_TI_AMName4", {}, "E_TI_Genre"},
        {"E_TI_BookTitle", {}, "E_TI_ALName"},
        {"E_TI_AFName", {"E_TI_AFName", "E_TI_ALName"}, "E_TI_AMName"},
    };
    auto window = MakeWindow();
    for (const auto& c : cases) {
      const QString name = QLatin1String(c.field);
      // "^E_TI_A" matches the whole author grid; resetting every field keeps one case's text from
      // reaching the next.
      for (QLineEdit* edit : window->findChildren<QLineEdit*>(QRegularExpression(QStringLiteral("^E_TI_A"))))
        edit->setText(std::any_of(c.filled.begin(), c.filled.end(),
                                  [edit](const char* n) { return edit->objectName() == QLatin1String(n); })
                          ? QStringLiteral("x")
                          : QString());
      PressEnter(Edit(*window, name));
      // On failure the message names the field where the focus went.
      QVERIFY2(FocusedName() == QLatin1String(c.next),
               qPrintable(name + QStringLiteral(" went to ") + FocusedName()));
    }
  }

  void enterMovesOnFromTheWindowsOwnControls() {
    // Controls of the main window and the Settings page that follow the header fields' Enter rule.
    const struct {
      int page;  // of the right pane
      const char* control;
    } cases[] = {{0, "RadioButton1"}, {0, "ComboBox2"},     {0, "ChBZip"},       {2, "RadioButton4"},
                 {2, "RadioButton3"}, {2, "E_Dir_To_Save"}, {2, "RadioButton5"}, {2, "RadioButton6"}};
    auto window = MakeWindow();
    auto* pages = window->findChild<QTabWidget*>(QStringLiteral("PageControl1"));
    for (const auto& c : cases) {
      // The control's page is shown first, because a widget on a hidden page cannot take the
      // focus.
      pages->setCurrentIndex(c.page);
      QWidget* control = window->findChild<QWidget*>(QLatin1String(c.control));
      PressEnter(control);
      // Only checks that the focus left the control, not where it went.
      QVERIFY2(QApplication::focusWidget() && QApplication::focusWidget() != control,
               qPrintable(QLatin1String(c.control) + QStringLiteral(" kept the focus")));
    }
  }

  void enterInTheGenreField() {
    auto window = MakeWindow();
    QLineEdit* genre = Edit(*window, QStringLiteral("E_TI_Genre"));
    genre->setText(QStringLiteral("sf"));
    PressEnter(genre);
    // The hidden cover-page field is skipped.
    QCOMPARE(FocusedName(), QStringLiteral("E_TI_Language"));

    genre->clear();
    bool opened = false;
    // The callback closes the modal so PressEnter returns, and it records whether the modal was
    // the genre list.
    WhenModalShown([&opened](QWidget* modal) {
      opened = qobject_cast<TFGenreList*>(modal) != nullptr;
      modal->close();
    });
    PressEnter(genre);
    QVERIFY(opened);
    // After the list closes, the focus is back in the genre field.
    QCOMPARE(window->focusWidget(), genre);

    genre->setText(QStringLiteral("sf"));
    opened = false;
    WhenModalShown([&opened](QWidget* modal) {
      opened = qobject_cast<TFGenreList*>(modal) != nullptr;
      modal->close();
    });
    QTest::keyClick(genre, Qt::Key_F3);
    QVERIFY(opened);
    // F3 opens the list even when the field holds text, and closing without a choice leaves "sf"
    // unchanged.
    QCOMPARE(genre->text(), QStringLiteral("sf"));
  }

  void fillIdAnsweredYesAndNo() {
    auto window = MakeWindow();
    QLineEdit* id = Edit(*window, QStringLiteral("E_DI_ID"));
    // The "no" answer leaves the ID empty, but Enter still moves the focus on; a single question
    // is recorded, titled "Confirm".
    window->dialogs().queueAnswer({false, {}});
    PressEnter(id);
    QCOMPARE(id->text(), QString());
    QCOMPARE(FocusedName(), QStringLiteral("E_DI_Version"));
    QCOMPARE(window->dialogs().asked().size(), 1u);
    QCOMPARE(window->dialogs().asked()[0].title, QStringLiteral("Confirm"));
    QCOMPARE(window->dialogs().asked()[0].text, QStringLiteral("Fill ID?"));

    window->dialogs().queueAnswer({true, {}});
    PressEnter(id);
    // Uppercase hex in 8-4-4-4-12 groups, 36 characters in all.
    static const QRegularExpression kGuid(
        QStringLiteral("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"));
    QVERIFY2(kGuid.match(id->text()).hasMatch(), qPrintable(id->text()));
    QCOMPARE(FocusedName(), QStringLiteral("E_DI_Version"));

    // A filled field asks nothing and moves on.
    window->dialogs().clearAsked();
    PressEnter(id);
    QVERIFY(window->dialogs().asked().empty());
    QCOMPARE(FocusedName(), QStringLiteral("E_DI_Version"));
    // Taken back into the header record like typed text.
    QVERIFY(id->isModified());
  }

  void generateAsksBeforeReplacing() {
    auto window = MakeWindow();
    QLineEdit* id = Edit(*window, QStringLiteral("E_DI_ID"));
    auto* generate = window->findChild<QToolButton*>(QStringLiteral("SpeedButton1"));
    // On an empty ID the button fills one without asking.
    generate->click();
    QVERIFY(window->dialogs().asked().empty());
    const QString first = id->text();
    QCOMPARE(first.size(), 36);

    window->dialogs().queueAnswer({false, {}});
    id->setFocus();
    // With an ID present, F3 asks "Replace ID?", and refusing keeps the old value.
    QTest::keyClick(id, Qt::Key_F3);
    QCOMPARE(window->dialogs().asked().back().text, QStringLiteral("Replace ID?"));
    QCOMPARE(id->text(), first);

    window->dialogs().queueAnswer({true, {}});
    generate->click();
    QVERIFY(id->text() != first);
    QCOMPARE(id->text().size(), 36);
    // Each call makes a new ID.
    QVERIFY(NewDocumentId() != NewDocumentId());
  }

  void requiredFieldsArePinkWhileEmpty() {
    auto window = MakeWindow();
    const QColor normal = window->palette().color(QPalette::Base);
    // On a new window the four required fields are pink, while the first author's last name is not
    // required.
    for (const char* name : {"E_TI_BookTitle", "E_TI_Genre", "E_TI_Language", "E_DI_ID"})
      QCOMPARE(Edit(*window, QLatin1String(name))->palette().color(QPalette::Base), kPink);
    QCOMPARE(Edit(*window, QStringLiteral("E_TI_ALName"))->palette().color(QPalette::Base), normal);

    QLineEdit* title = Edit(*window, QStringLiteral("E_TI_BookTitle"));
    title->setFocus();
    QTest::keyClick(title, Qt::Key_A);
    // The colour is updated on each key, both when the field gets text and when it becomes empty
    // again.
    QCOMPARE(title->palette().color(QPalette::Base), normal);
    QTest::keyClick(title, Qt::Key_Backspace);
    QCOMPARE(title->palette().color(QPalette::Base), kPink);

    // Text that arrives with a book counts too.
    QTemporaryDir folder;
    WorkingFolderGuard guard;
    WriteBook(folder.path(), QStringLiteral("a.fb2"), "Title");
    window->ChooseFolder(folder.path());
    SetRow(ListView(*window, "FileListBox1"), 0);
    Trigger(*window, "Act_GetFile");
    // Text filled in by opening a book clears the pink too, with no typing.
    for (const char* name : {"E_TI_BookTitle", "E_TI_Genre", "E_TI_Language", "E_DI_ID"})
      QCOMPARE(Edit(*window, QLatin1String(name))->palette().color(QPalette::Base), normal);
  }

  void dateIsCheckedOnLeaving() {
    // 29.02.2008 falls in a leap year and passes, while 31.02.2007, day 00, day 32, month 13, year
    // 0000 and empty text all fail. A wrong date gives one "date is wrong" message and leaves
    // E_DI_Date empty; a valid one is copied into it.
    const struct {
      const char* date;
      bool wrong;
    } cases[] = {
        {"05.03.2007", false}, {"29.02.2008", false}, {"31.02.2007", true}, {"00.05.2007", true},
        {"32.01.2007", true},  {"15.13.2007", true},  {"01.01.0000", true}, {"", true},
    };
    auto window = MakeWindow();
    QLineEdit* dateText = Edit(*window, QStringLiteral("E_DI_Date"));
    for (const auto& c : cases) {
      window->dialogs().clearAsked();
      // Emptied before each case, because a date text already present is not replaced.
      dateText->clear();
      LeaveDate(*window, QLatin1String(c.date));
      const QStringList expected = c.wrong ? QStringList{QStringLiteral("date is wrong")} : QStringList{};
      QVERIFY2(Messages(*window) == expected, c.date);
      QCOMPARE(dateText->text(), c.wrong ? QString() : QLatin1String(c.date));
    }
    // A date text present is left alone.
    dateText->setText(QStringLiteral("spring"));
    LeaveDate(*window, QStringLiteral("05.03.2007"));
    QCOMPARE(dateText->text(), QStringLiteral("spring"));
  }

  void unfilledYearKeepsTheFocusAndEscRestores() {
    auto window = MakeWindow();
    QLineEdit* date = Edit(*window, QStringLiteral("ME_Date"));
    // The text is set before the focus arrives; it is the value Escape brings back.
    date->setText(QStringLiteral("05.03.2007"));
    date->setFocus();
    date->setText(QStringLiteral("06.04.20"));
    QTest::keyClick(date, Qt::Key_Tab);
    QCoreApplication::processEvents();
    QCOMPARE(Messages(*window),
             QStringList{QStringLiteral("Invalid input value.  Use escape key to abandon changes")});
    // The partial year "20" is rejected, and the focus stays in the field.
    QCOMPARE(FocusedName(), QStringLiteral("ME_Date"));
    QTest::keyClick(date, Qt::Key_Escape);
    QCOMPARE(date->text(), QStringLiteral("05.03.2007"));
    window->dialogs().clearAsked();
    QTest::keyClick(date, Qt::Key_Tab);
    QCoreApplication::processEvents();
    QVERIFY(Messages(*window).isEmpty());
    // Once restored, the date leaves without a message, and Tab goes to E_DI_Date.
    QCOMPARE(FocusedName(), QStringLiteral("E_DI_Date"));
  }

  void shiftArrowsOpenTheNeighbouringBooks() {
    QTemporaryDir folder;
    WorkingFolderGuard guard;
    for (int i = 1; i <= 3; ++i)
      WriteBook(folder.path(), QStringLiteral("book%1.fb2").arg(i), "Book" + QByteArray::number(i));
    // The middle book declares UTF-8: the code-page box changes with it.
    WriteBook(folder.path(), QStringLiteral("book2.fb2"), "Book2", "utf-8");
    auto window = MakeWindow();
    window->ChooseFolder(folder.path());
    SetRow(ListView(*window, "FileListBox1"), 0);
    Trigger(*window, "Act_GetFile");
    QLineEdit* title = Edit(*window, QStringLiteral("E_TI_BookTitle"));
    QCOMPARE(title->text(), QStringLiteral("Book1"));

    QLineEdit* firstName = Edit(*window, QStringLiteral("E_TI_AFName"));
    firstName->setFocus();
    QTest::keyClick(firstName, Qt::Key_Down, Qt::ShiftModifier);
    QCOMPARE(title->text(), QStringLiteral("Book2"));
    // After the move the focus may be on another widget, so the key goes to whatever widget holds
    // the focus now.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up, Qt::ShiftModifier);
    QCOMPARE(title->text(), QStringLiteral("Book1"));

    // In the character-set box the box shows the opened book's choice, not its neighbour's.
    auto* box = window->findChild<QComboBox*>(QStringLiteral("ComboBox2"));
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Down, Qt::ShiftModifier);
    QCOMPARE(title->text(), QStringLiteral("Book2"));
    // Compares the box against the code page kept in the workspace for the opened book.
    QCOMPARE(box->currentIndex(), window->workspace().codePage.ComboBox2Index);

    // The home page has no such rule; a push button only moves the focus.
    QLineEdit* homePage = Edit(*window, QStringLiteral("E_DI_HomePage"));
    homePage->setFocus();
    QTest::keyClick(homePage, Qt::Key_Down, Qt::ShiftModifier);
    QCOMPARE(title->text(), QStringLiteral("Book2"));
    auto* save = window->findChild<QPushButton*>(QStringLiteral("ButSave"));
    save->setFocus();
    QTest::keyClick(save, Qt::Key_Down, Qt::ShiftModifier);
    QCOMPARE(title->text(), QStringLiteral("Book2"));
    // Shift+Down on ButSave opens nothing and only moves the focus to ButNext; a plain Up brings
    // it back to ButSave.
    QCOMPARE(FocusedName(), QStringLiteral("ButNext"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    QCOMPARE(FocusedName(), QStringLiteral("ButSave"));
  }
};

static RegisterTest<FieldRulesTest> registerFieldRulesTest;

}  // namespace pellimore::test

#include "field_rules_test.moc"

/*
 * Checks that with the Russian language chosen, no window or dialog shows English words, Qt's own
 * dialogs included. VisibleTexts gathers every caption a user can see in a window. EnglishWords
 * splits each caption into words and keeps those with Latin letters that AllowedWord does not
 * accept. EnglishTexts turns the offending captions into lines for the failure message, each
 * prefixed with the window's object name. Modal dialogs are read through EnglishInModal, which
 * sets a hook before opening them so the dialog is read and closed while the opening call is still
 * running. Further tests cover the core's translated messages, spacing between longer captions and
 * switching back to English.
 */
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "window_test_support.h"
#include "windows/batch_run_window.h"
#include "windows/core_texts.h"

namespace pellimore::test {

namespace {

// Words in Latin letters that a Russian window may show: names of formats and standards, the
// program's name, the English language's own name and the names of keys.
bool AllowedWord(const QString& word) {
  static const QStringList allowed{
      QStringLiteral("FB2"), QStringLiteral("UTF-8"), QStringLiteral("ANSI"),      QStringLiteral("Zip"),
      QStringLiteral("ID"),  QStringLiteral("URL"),   QStringLiteral("Pellimore"), QStringLiteral("English"),
      QStringLiteral("Esc"), QStringLiteral("Ctrl"),  QStringLiteral("Shift")};
  // The list match ignores case, so "utf-8" or "zip" pass as well as "UTF-8" and "Zip".
  if (allowed.contains(word, Qt::CaseInsensitive)) return true;
  // File names and patterns (book.fb2, *.zip, /tmp/x), codes (DEFAULT_CHARSET, sf_history,
  // CP1251) and keys (F3).
  static const QRegularExpression pathOrCode(QStringLiteral("^(.*[./*_].*|CP\\d+|F\\d+|windows-\\d+)$"),
                                             QRegularExpression::CaseInsensitiveOption);
  // A word passes if it holds a point, slash, star or underscore anywhere, such as
  // "Tolstoy_L._Voyna_i_mir.fb2" or "*.zip", or if it is exactly CP, F or windows- followed by
  // digits; the anchors make "F3x" fail while "F3" and "CP1251" pass.
  return pathOrCode.match(word).hasMatch();
}

// The words of a text that break the rule.
QStringList EnglishWords(QString text) {
  // Mnemonic markers go first, so a caption like "&Zip" still meets the allow list as "Zip".
  text.remove(QLatin1Char('&'));
  // Points, hyphens, slashes, stars and underscores are not separators, so paths and codes reach
  // AllowedWord whole; "(F3)" yields the single word "F3".
  static const QRegularExpression separators(QStringLiteral("[\\s()\\[\\],;:«»\"'!?]+"));
  static const QRegularExpression latin(QStringLiteral("[A-Za-z]"));
  QStringList words;
  for (const QString& word : text.split(separators, Qt::SkipEmptyParts)) {
    // Words with no Latin letter, such as Cyrillic words or bare numbers, never count.
    if (word.contains(latin) && !AllowedWord(word)) words << word;
  }
  return words;
}

// Whether the widget shows when its window is shown and each tab page is brought to the front.
bool ShowsInItsWindow(const QWidget* widget) {
  // Walks from the widget up to, but not including, its window, so a hidden window such as the log
  // dialog does not hide its own children; a hidden ancestor hides the widget unless its parent is
  // a QStackedWidget, whose pages behind the current one are hidden until brought to the front.
  for (const QWidget* at = widget; at && !at->isWindow(); at = at->parentWidget()) {
    if (at->isHidden() && !qobject_cast<const QStackedWidget*>(at->parentWidget())) return false;
  }
  return true;
}

// Every visible text of a window: its title, labels, buttons, groups, tabs, menus, lists of
// choices and column headers; not what the user or a book typed into fields and lists.
QStringList VisibleTexts(QWidget* window) {
  // The title comes first, so even a window with no child widgets yields one text.
  QStringList texts{window->windowTitle()};
  for (QWidget* widget : window->findChildren<QWidget*>()) {
    if (!ShowsInItsWindow(widget)) continue;
    if (auto* label = qobject_cast<QLabel*>(widget)) texts << label->text();
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) texts << button->text();
    if (auto* group = qobject_cast<QGroupBox*>(widget)) texts << group->title();
    // Only the placeholder of a line edit is read, never its contents, which hold typed or loaded
    // text.
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) texts << edit->placeholderText();
    if (auto* tabs = qobject_cast<QTabBar*>(widget)) {
      for (int i = 0; i < tabs->count(); ++i) texts << tabs->tabText(i);
    }
    // An editable combo box holds the user's own entries, so only fixed lists of choices are read.
    if (auto* box = qobject_cast<QComboBox*>(widget); box && !box->isEditable()) {
      for (int i = 0; i < box->count(); ++i) texts << box->itemText(i);
    }
    // A header without a model has no texts to read.
    if (auto* header = qobject_cast<QHeaderView*>(widget); header && header->model()) {
      for (int i = 0; i < header->count(); ++i)
        texts << header->model()->headerData(i, header->orientation()).toString();
    }
    if (auto* menus = qobject_cast<QMenuBar*>(widget)) {
      for (QAction* menu : menus->actions()) {
        // Hidden top-level menus are skipped; for a visible one, its own items and the items of
        // every QMenu nested under it are read whatever their visibility.
        if (!menu->isVisible()) continue;
        texts << menu->text();
        if (menu->menu()) {
          for (QAction* item : menu->menu()->actions()) texts << item->text();
          for (QMenu* sub : menu->menu()->findChildren<QMenu*>()) {
            for (QAction* item : sub->actions()) texts << item->text();
          }
        }
      }
    }
  }
  return texts;
}

// The offending texts of a window, each with its words, for the failure message.
QStringList EnglishTexts(QWidget* window) {
  QStringList found;
  for (const QString& text : VisibleTexts(window)) {
    const QStringList words = EnglishWords(text);
    // The words serve only to decide; the message names the window and quotes the whole text.
    if (!words.isEmpty())
      found << window->objectName() + QStringLiteral(": \"") + text + QStringLiteral("\"");
  }
  return found;
}

}  // namespace

// Russian mode: every window and dialog speaks Russian, Qt's own included.
class RussianTest : public QObject {
  Q_OBJECT

 private:
  WorkingFolderGuard m_guard;

  // lang false is the Russian setting that MakeWindow builds the main window from.
  static std::unique_ptr<TForm1> RussianWindow() {
    WindowSettings russian;
    russian.lang = false;
    return MakeWindow(russian);
  }

  // The English texts of the modal window that opens.
  static QStringList EnglishInModal(const std::function<void()>& open) {
    // If open() shows no modal window, the callback never runs and this single entry fails the
    // test.
    QStringList found{QStringLiteral("no window opened")};
    // The hook must be in place before open() runs, since a modal dialog blocks until it is
    // closed; closing it inside the callback lets open() return.
    WhenModalShown([&found](QWidget* modal) {
      found = EnglishTexts(modal);
      modal->close();
    });
    open();
    return found;
  }

 private slots:
  void theRuleCatchesEnglishAndLetsTheAllowListPass() {
    // "Save changes" yields both words; the Cyrillic sentence passes because each Latin word is
    // either on the list or matches the path-and-code pattern; "DEFAULT_CHARSET" passes by its
    // underscore.
    QCOMPARE(EnglishWords(QStringLiteral("Save changes")),
             (QStringList{QStringLiteral("Save"), QStringLiteral("changes")}));
    QVERIFY(EnglishWords(
                QStringLiteral("Кодировка UTF-8, архив Zip, файл Tolstoy_L._Voyna_i_mir.fb2 (F3) CP1251"))
                .isEmpty());
    QVERIFY(EnglishWords(QStringLiteral("DEFAULT_CHARSET &Файл")).isEmpty());
  }

  void everyWindowAndDialogSpeaksRussian() {
    QTemporaryDir folder;
    // A book in the chosen folder makes the file list hold an entry, so its texts are read too.
    const QString book = WriteBook(folder.path(), QStringLiteral("book.fb2"), "Title");
    auto window = RussianWindow();
    window->ChooseFolder(folder.path());
    QStringList english = EnglishTexts(window.get());
    // The log dialog is hidden, so it is looked up by name and read directly; ShowsInItsWindow
    // stops at the dialog, so its children still count.
    english << EnglishTexts(window->findChild<QDialog*>(QStringLiteral("fViewLog")));

    english << EnglishInModal([&] { Find<QToolButton>(*window, "SBSelectGenre")->click(); });
    english << EnglishInModal([&] { Find<QToolButton>(*window, "SBNewHead")->click(); });
    english << EnglishInModal([&] { Trigger(*window, "mmiViewLog"); });
    english << EnglishInModal([&] { Trigger(*window, "Help2"); });
    english << EnglishInModal([&] { Trigger(*window, "About1"); });

    // The preview opens the run window only for a batch list holding a book.
    FillList(*window, SourcePage::BatchList, {book});
    Trigger(*window, "Act_PreviewBatch");
    // runWindow is null unless the preview opened the window.
    QVERIFY(window->runWindow());
    english << EnglishTexts(window->runWindow());
    window->runWindow()->close();

    // Qt's own dialogs: a question's buttons and the file chooser.
    QMessageBox question(
        QMessageBox::Question, QStringLiteral("Pellimore"), QStringLiteral("?"),
        QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel | QMessageBox::Yes | QMessageBox::No);
    // The message box is built directly with the standard buttons, whose texts must also be
    // Russian.
    english << EnglishTexts(&question);
    QFileDialog chooser(window.get());
    // A non-native chooser is built from Qt widgets, so its captions can be found as children and
    // read.
    chooser.setOption(QFileDialog::DontUseNativeDialog);
    chooser.setNameFilter(QStringLiteral("*.fb2"));
    english << EnglishTexts(&chooser);
    // Every offender from all windows is listed in one failure message, one per line.
    QVERIFY2(english.isEmpty(), qPrintable(english.join(QLatin1Char('\n'))));
  }

  void theCoresMessagesAreTranslatedWithTheirPathsKept() {
    const QString texts[] = {
        QStringLiteral("Saved to /books/%2 a.fb2; the archive /books/a.zip was left as it was"),
        QStringLiteral("Books: 2, saved: 1, skipped: 1\nskipped (missing): /books/gone.fb2"),
        QStringLiteral("date is wrong"), QStringLiteral("something else")};
    {
      // CoreText takes no window, yet its result follows the language of the window made; in
      // English each text comes back unchanged, and the English window is gone before the Russian
      // one is made.
      auto english = MakeWindow();
      for (const QString& text : texts) QCOMPARE(CoreText(text), text);
    }
    auto window = RussianWindow();
    // Paths and the literal "%2" survive translation untouched; only the surrounding words change.
    QCOMPARE(CoreText(texts[0]),
             QStringLiteral("Сохранено в /books/%2 a.fb2; архив /books/a.zip оставлен как был"));
    QCOMPARE(CoreText(texts[1]),
             QStringLiteral("Книг: 2, сохранено: 1, пропущено: 1\nпропущено (нет файла): /books/gone.fb2"));
    // A text the translation does not know comes back as it was.
    QCOMPARE(CoreText(texts[3]), texts[3]);
  }

  void longerCaptionsKeepApart() {
    auto window = RussianWindow();
    // The left and right captions are named value and text here after the two labels.
    const QRect value = Find<QLabel>(*window, "Label12")->geometry();
    const QRect text = Find<QLabel>(*window, "Label13")->geometry();
    QCOMPARE(Find<QLabel>(*window, "Label12")->text(), QStringLiteral("Дата (значение)"));
    // The caption's preferred width plus a 6-pixel gap must end at or before the next label
    // starts; the failure message prints the geometry width rather than the hint.
    QVERIFY2(
        value.left() + Find<QLabel>(*window, "Label12")->sizeHint().width() + 6 <= text.left(),
        qPrintable(QStringLiteral("%1 + %2 vs %3").arg(value.left()).arg(value.width()).arg(text.left())));
  }

  void switchingBackGivesEnglishAgain() {
    auto window = RussianWindow();
    QCOMPARE(Find<QComboBox>(*window, "FilterComboBox1")->itemText(3), QStringLiteral("Все файлы (*.*)"));
    QVERIFY(Find<QCheckBox>(*window, "ChBFix")->toolTip().contains(QStringLiteral("кодировку")));
    // Switching at run time must restore combo items, tooltips and the code page names of
    // ComboBox3, not only captions.
    Trigger(*window, "Act_SelLangEn");
    QCOMPARE(Find<QComboBox>(*window, "FilterComboBox1")->itemText(3), QStringLiteral("All files (*.*)"));
    QCOMPARE(
        Find<QCheckBox>(*window, "ChBFix")->toolTip(),
        QStringLiteral("Keep the ANSI / utf-8 choice for every book, whatever encoding a book declares"));
    QCOMPARE(Find<QComboBox>(*window, "ComboBox3")->itemText(3), QStringLiteral("1252 Western European"));
  }
};

static RegisterTest<RussianTest> registration;

}  // namespace pellimore::test

#include "russian_test.moc"

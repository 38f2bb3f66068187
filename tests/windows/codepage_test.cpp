/*
 * Checks how the main window's code-page controls follow each book it opens: the radio pair
 * (RadioButton2 for UTF-8, RadioButton1 for ANSI), the charset combo, the status panel with the
 * encoding the book declares, and the Fix checkbox that keeps the radio choice. initTestCase
 * writes two books once for all slots, one in UTF-8 and one in windows-1253; each slot builds a
 * new window on that folder and opens books through the file list and Act_GetFile. The last slot
 * checks that choosing a charset sets a font charset property on some fields and leaves the others
 * without one.
 */
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include "window_test_support.h"

namespace pellimore::test {

// The code-page box as books are read.
class CodePageTest : public QObject {
  Q_OBJECT

 private:
  WorkingFolderGuard m_guard;
  QTemporaryDir m_folder;

  // Selects the entry by its shown name, then triggers the open action; whether the selection
  // succeeded is not checked here.
  static void Open(TForm1& window, const QString& name) {
    SelectText(ListView(window, "FileListBox1"), name);
    Trigger(window, "Act_GetFile");
  }

  std::unique_ptr<TForm1> WindowOnFolder() {
    auto window = MakeWindow();
    window->ChooseFolder(m_folder.path());
    return window;
  }

 private slots:
  void initTestCase() {
    WriteBook(m_folder.path(), QStringLiteral("utf8.fb2"), QStringLiteral("Война и мир").toUtf8(), "utf-8");
    // The windows-1253 title is stored as raw bytes and checked unchanged after opening.
    WriteBook(m_folder.path(), QStringLiteral("greek.fb2"), "\xC1\xE8\xDE\xED\xE1", "windows-1253");
  }

  void aUtf8BookSelectsUtf8AndIsDecoded() {
    auto window = WindowOnFolder();
    Open(*window, QStringLiteral("utf8.fb2"));
    QCOMPARE(Find<QLineEdit>(*window, "E_TI_BookTitle")->text(), QStringLiteral("Война и мир"));
    QVERIFY(Find<QRadioButton>(*window, "RadioButton2")->isChecked());
    // Focus policy follows the choice: the checked button takes StrongFocus and the other only
    // ClickFocus.
    QCOMPARE(Find<QRadioButton>(*window, "RadioButton2")->focusPolicy(), Qt::StrongFocus);
    QCOMPARE(Find<QRadioButton>(*window, "RadioButton1")->focusPolicy(), Qt::ClickFocus);
    QCOMPARE(Find<QComboBox>(*window, "ComboBox2")->currentText(), QStringLiteral("DEFAULT_CHARSET"));
    QCOMPARE(Find<QLabel>(*window, "StatusPanel1")->text(), QStringLiteral("utf-8"));
  }

  void aGreekBookSelectsAnsiAndTheGreekCharset() {
    auto window = WindowOnFolder();
    // The UTF-8 book is opened first so that the test sees the controls switch back from it.
    Open(*window, QStringLiteral("utf8.fb2"));
    Open(*window, QStringLiteral("greek.fb2"));
    QVERIFY(Find<QRadioButton>(*window, "RadioButton1")->isChecked());
    QCOMPARE(Find<QComboBox>(*window, "ComboBox2")->currentText(), QStringLiteral("GREEK_CHARSET"));
    QCOMPARE(Find<QLabel>(*window, "StatusPanel1")->text(), QStringLiteral("windows-1253"));
    // The bytes stay as read: shown through the working code page.
    QCOMPARE(window->workspace().header.E_TI_BookTitle.Bytes(), std::string("\xC1\xE8\xDE\xED\xE1"));
  }

  void fixKeepsTheChoiceWhateverTheBooksDeclare() {
    auto window = WindowOnFolder();
    QTest::mouseClick(Find<QRadioButton>(*window, "RadioButton2"), Qt::LeftButton);
    QTest::mouseClick(Find<QCheckBox>(*window, "ChBFix"), Qt::LeftButton);
    // With Fix on, the ANSI radio and the combo are disabled; still, opening the Greek book
    // changes the combo and the status panel, and only the radio choice is kept.
    QVERIFY(!Find<QRadioButton>(*window, "RadioButton1")->isEnabled());
    QVERIFY(!Find<QComboBox>(*window, "ComboBox2")->isEnabled());
    Open(*window, QStringLiteral("greek.fb2"));
    QVERIFY(Find<QRadioButton>(*window, "RadioButton2")->isChecked());
    QCOMPARE(Find<QComboBox>(*window, "ComboBox2")->currentText(), QStringLiteral("GREEK_CHARSET"));
    QCOMPARE(Find<QLabel>(*window, "StatusPanel1")->text(), QStringLiteral("windows-1253"));

    // Fix off, "ANSI", Fix on again: a UTF-8 book keeps "ANSI".
    QTest::mouseClick(Find<QCheckBox>(*window, "ChBFix"), Qt::LeftButton);
    QTest::mouseClick(Find<QRadioButton>(*window, "RadioButton1"), Qt::LeftButton);
    QTest::mouseClick(Find<QCheckBox>(*window, "ChBFix"), Qt::LeftButton);
    Open(*window, QStringLiteral("utf8.fb2"));
    // The status panel still shows the book's own encoding while the radio stays on ANSI.
    QVERIFY(Find<QRadioButton>(*window, "RadioButton1")->isChecked());
    QCOMPARE(Find<QLabel>(*window, "StatusPanel1")->text(), QStringLiteral("utf-8"));
  }

  void choosingACharsetSetsTheFieldFonts() {
    auto window = WindowOnFolder();
    auto* combo = Find<QComboBox>(*window, "ComboBox2");
    const int greek = combo->findText(QStringLiteral("GREEK_CHARSET"));
    combo->setCurrentIndex(greek);
    // setCurrentIndex alone does not emit activated, so the signal is emitted by hand as a user's
    // choice would.
    emit combo->activated(greek);
    for (const char* name :
         {"E_TI_BookTitle", "E_TI_AMName4", "Memo2", "Memo3", "E_DI_Version", "E_DI_MName"}) {
      // Each of these fields holds the value 161 after the Greek choice.
      QCOMPARE(window->findChild<QWidget*>(QLatin1String(name))->property("fontCharset").toInt(), 161);
    }
    for (const char* name : {"E_DI_Src_Url", "ME_Date", "E_DI_NickName", "E_DI_LName_Orig"}) {
      // These fields have no fontCharset property at all, so the choice leaves them untouched; the
      // name is printed if one fails.
      QVERIFY2(!window->findChild<QWidget*>(QLatin1String(name))->property("fontCharset").isValid(), name);
    }
  }
};

// Registers the class so that the test runner runs its slots.
static RegisterTest<CodePageTest> registration;

}  // namespace pellimore::test

#include "codepage_test.moc"

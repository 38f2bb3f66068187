/*
 * Tests saving from the main window: the Save action, the Save button, Save As, and how each
 * outcome is reported. init gives every test a new temporary folder holding book.fb2, and most
 * tests open that book through WindowWithBook. Whatever a save would ask goes to the window's
 * ModalDialogs instead of a real dialog. It records each question in asked() and replies with
 * answers queued beforehand by queueAnswer. So tests queue their answers, act through actions,
 * buttons or keys, and then check the questions asked and the files on disk.
 */
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include "window_test_support.h"

namespace pellimore::test {

// "Save", the "Save" button and "Save As..." from the window.
class SaveTest : public QObject {
  Q_OBJECT

 private:
  WorkingFolderGuard m_guard;
  std::unique_ptr<QTemporaryDir> m_folder;
  QString m_book;

  // A window with book.fb2 ("XML Basics" by John Smith) open from the file list.
  std::unique_ptr<TForm1> WindowWithBook() { return WindowWithFirstBook(m_folder->path()); }

 private slots:
  // Qt Test runs init before each test function and each data row, so every case starts from an
  // unedited book in a fresh folder.
  void init() {
    m_folder = std::make_unique<QTemporaryDir>();
    m_book = WriteBook(m_folder->path(), QStringLiteral("book.fb2"), "XML Basics");
  }

  void typedDateAndVersionReachTheRecord() {
    auto window = MakeWindow();
    auto* date = Find<QLineEdit>(*window, "ME_Date");
    date->setFocus();
    // The cursor goes to the start so the typed digits fill the masked date field from its first
    // position; "05032007" becomes "05.03.2007".
    date->home(false);
    QTest::keyClicks(date, QStringLiteral("05032007"));
    auto* version = Find<QLineEdit>(*window, "E_DI_Version");
    version->selectAll();
    QTest::keyClicks(version, QStringLiteral("2.5"));
    Trigger(*window, "Act_Save");  // no book open: only writes back
    // The record gets the date with the points the mask adds and the version as typed, while the
    // version field then shows it as "2.50".
    QCOMPARE(window->workspace().header.ME_Date.Bytes(), std::string("05.03.2007"));
    QCOMPARE(window->workspace().header.E_DI_Version.Bytes(), std::string("2.5"));
    QCOMPARE(version->text(), QStringLiteral("2.50"));
    QCOMPARE(date->text(), QStringLiteral("05.03.2007"));
  }

  void saveWritesOverTheSource() {
    auto window = WindowWithBook();
    // RadioButton3 is the choice under which Save writes back over the source file.
    QTest::mouseClick(Find<QRadioButton>(*window, "RadioButton3"), Qt::LeftButton);
    TypeTitle(*window, QStringLiteral("Edited Title"));
    Trigger(*window, "Act_Save");
    const QByteArray saved = ReadFile(m_book);
    QVERIFY(saved.contains("<book-title>Edited Title</book-title>"));
    QVERIFY(saved.contains("<body><section><p>Body text</p></section></body>"));
    // The book is written back under a windows-1251 declaration, the working code page of this
    // window.
    QVERIFY(saved.startsWith("<?xml version=\"1.0\" encoding=\"windows-1251\"?>"));
    // Writing over the source asks nothing.
    QVERIFY(window->dialogs().asked().empty());
  }

  void saveButtonSavesAndMovesToNext() {
    auto window = WindowWithBook();
    QTest::mouseClick(Find<QRadioButton>(*window, "RadioButton3"), Qt::LeftButton);
    Find<QCheckBox>(*window, "ChBZip")->setChecked(true);
    QTest::mouseClick(Find<QPushButton>(*window, "ButSave"), Qt::LeftButton);
    // With ChBZip checked, the archive lands beside the source as book.fb2.zip.
    QVERIFY(QFileInfo::exists(m_book + QStringLiteral(".zip")));
    // After saving, focus moves to ButNext.
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("ButNext"));
  }

  void saveIntoTheSaveFolderUnderATemplateName_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("name");
    // Each row pairs a naming choice with the one file expected: RadioButton5 gives "Smith J. XML
    // Basics.fb2", RadioButton6 joins words with underscores and writes "XML" as "Xml", and
    // RadioButton7 keeps the source name.
    QTest::newRow("Cyrillic") << QStringLiteral("RadioButton5") << QStringLiteral("Smith J. XML Basics.fb2");
    QTest::newRow("transliterated") << QStringLiteral("RadioButton6")
                                    << QStringLiteral("Smith_J._Xml_Basics.fb2");
    QTest::newRow("no rename") << QStringLiteral("RadioButton7") << QStringLiteral("book.fb2");
  }

  void saveIntoTheSaveFolderUnderATemplateName() {
    QFETCH(QString, button);
    QFETCH(QString, name);
    auto window = WindowWithBook();
    const QString target =
        ChooseFlatSaveFolder(*window, QDir(m_folder->path()).filePath(QStringLiteral("out")));
    QTest::mouseClick(window->findChild<QRadioButton*>(button), Qt::LeftButton);
    Trigger(*window, "Act_Save");
    // Exactly one file is written there, under the chosen name.
    QCOMPARE(QDir(target).entryList(QDir::Files), QStringList{name});
    // The source stays byte for byte as WriteBook wrote it.
    QCOMPARE(ReadFile(m_book), BookBytes("windows-1251", "XML Basics"));
  }

  void saveAsWritesWhereTheDialogSays_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("zip");
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("entry");  // the archive's one entry, when zipping
    // Rows trace the naming: "copy" gets ".fb2", "copy.txt" keeps its extension, and in
    // "dir.d/copy" the point belongs to the folder, so ".fb2" is added. Zipped, "copy" and
    // "copy.zip" both give copy.zip, while "copy.fb2" gives copy.fb2.zip; each archive holds
    // "copy.fb2".
    QTest::newRow("no extension gets .fb2") << "copy" << false << "copy.fb2" << QString();
    QTest::newRow("an extension is kept") << "copy.txt" << false << "copy.txt" << QString();
    QTest::newRow("a point in a folder name is no extension")
        << "dir.d/copy" << false << "dir.d/copy.fb2" << QString();
    QTest::newRow("zipped, no extension gets .zip") << "copy" << true << "copy.zip"
                                                    << "copy.fb2";
    QTest::newRow("zipped, a typed .zip is the archive") << "copy.zip" << true << "copy.zip"
                                                         << "copy.fb2";
    QTest::newRow("zipped .fb2 name") << "copy.fb2" << true << "copy.fb2.zip"
                                      << "copy.fb2";
  }

  // The question names a path, which is the file system's bytes, not text of working page 1251.
  void aQuestionNamingACyrillicFolderShowsItRight() {
    // A Cyrillic folder and file name check that the path in the question arrives as given, with
    // working page 1251 asserted below.
    const QString folder = QDir(m_folder->path()).filePath(QStringLiteral("Книги Толстого"));
    QVERIFY(QDir().mkpath(folder));
    const QString target = WriteBook(folder, QStringLiteral("Война и мир.fb2"), "Other");
    auto window = WindowWithBook();
    QCOMPARE(window->workspace().platform.codePage.Number(), 1251);
    // The first answer picks an existing file, so a replace question follows; the second answer
    // refuses it, so nothing is written.
    window->dialogs().queueAnswer({true, target});
    window->dialogs().queueAnswer({false, {}});
    // Ctrl+S in the title field starts Save As, whose first question is the file dialog, making
    // two questions in all.
    QTest::keyClick(Find<QLineEdit>(*window, "E_TI_BookTitle"), Qt::Key_S, Qt::ControlModifier);
    const auto& asked = window->dialogs().asked();
    QCOMPARE(asked.size(), std::size_t{2});
    QCOMPARE(asked.back().kind, ModalDialogs::Kind::YesNo);
    QCOMPARE(asked.back().text, QStringLiteral("\"%1\" already exists. Replace it?").arg(target));
  }

  void saveAsWritesWhereTheDialogSays() {
    QFETCH(QString, typed);
    QFETCH(bool, zip);
    QFETCH(QString, written);
    QFETCH(QString, entry);
    auto window = WindowWithBook();
    // The "dir.d" row writes into this folder, so it has to exist beforehand.
    QDir(m_folder->path()).mkdir(QStringLiteral("dir.d"));
    Find<QCheckBox>(*window, "ChBZip")->setChecked(zip);
    // One answer is queued: the typed name inside the test folder.
    window->dialogs().queueAnswer({true, QDir(m_folder->path()).filePath(typed)});
    QTest::keyClick(Find<QLineEdit>(*window, "E_TI_BookTitle"), Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(window->dialogs().asked().size(), std::size_t{1});
    const ModalDialogs::Question& question = window->dialogs().asked().front();
    QCOMPARE(question.kind, ModalDialogs::Kind::SaveFile);
    // The file dialog is offered the open book's path.
    QCOMPARE(question.text, m_book);

    const QString target = QDir(m_folder->path()).filePath(written);
    QVERIFY2(QFileInfo::exists(target), qPrintable(target));
    QStringList expectedFiles{QStringLiteral("book.fb2"), QFileInfo(target).fileName()};
    // When the target sits inside dir.d, the test folder itself still holds only book.fb2.
    if (QFileInfo(target).path() != m_folder->path()) expectedFiles.removeLast();
    expectedFiles.sort();
    // entryList sorted by name has to match the sorted expectation exactly, so no stray files
    // appear.
    QCOMPARE(QDir(m_folder->path()).entryList(QDir::Files, QDir::Name), expectedFiles);
    if (zip) {
      // The archive holds one entry, named after the book file.
      QCOMPARE(ZipEntryNames(target), QStringList{entry});
    } else {
      QVERIFY(ReadFile(target).contains("<book-title>XML Basics</book-title>"));
    }
  }

  void saveAsCancelledOrWithoutABookWritesNothing() {
    auto window = WindowWithBook();
    window->dialogs().queueAnswer({false, {}});
    Trigger(*window, "Act_SaveAs");
    // Cancelling leaves only book.fb2 in the folder.
    QCOMPARE(QDir(m_folder->path()).entryList(QDir::Files).size(), 1);

    auto empty = MakeWindow();
    Trigger(*empty, "Act_SaveAs");
    // With no book open, Save As asks no question at all.
    QVERIFY(empty->dialogs().asked().empty());
  }

  void aFailedWriteIsShownInAMessageBox() {
    auto window = WindowWithBook();
    // The path runs through folders that do not exist, so creating the file fails and a message
    // follows the file dialog.
    window->dialogs().queueAnswer(
        {true, QDir(m_folder->path()).filePath(QStringLiteral("missing/dir/x.fb2"))});
    Trigger(*window, "Act_SaveAs");
    const auto& asked = window->dialogs().asked();
    QCOMPARE(asked.size(), std::size_t{2});
    QCOMPARE(asked.back().kind, ModalDialogs::Kind::Message);
    QCOMPARE(asked.back().title, QStringLiteral("Pellimore"));
    QVERIFY2(asked.back().text.startsWith(QStringLiteral("Cannot create file")),
             qPrintable(asked.back().text));
    // The window goes on working.
    QCOMPARE(Find<QLineEdit>(*window, "E_TI_BookTitle")->text(), QStringLiteral("XML Basics"));
  }

  void outcomesAreShownInStatusPanelTwo() {
    auto window = WindowWithBook();
    QTest::mouseClick(Find<QRadioButton>(*window, "RadioButton3"), Qt::LeftButton);
    Trigger(*window, "Act_Save");
    // After a successful save, panel 2 reads "Saved to " followed by the path.
    QCOMPARE(Find<QLabel>(*window, "StatusPanel2")->text(), QStringLiteral("Saved to ") + m_book);

    // A failed open names the path in panel 0 and the reason in panel 2; "Save" then says so.
    const QString utf16 = QDir(m_folder->path()).filePath(QStringLiteral("wide.fb2"));
    QFile file(utf16);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QByteArray("\xFF\xFE<\0?\0x", 7));  // odd length: not well-formed UTF-16
    file.close();
    // Choosing the folder again fills the file list, so wide.fb2 can be selected.
    window->ChooseFolder(m_folder->path());
    QVERIFY(SelectText(ListView(*window, "FileListBox1"), QStringLiteral("wide.fb2")));
    Trigger(*window, "Act_GetFile");
    // The failed open names the path in panel 0, and panel 2 gives the reason, which mentions
    // UTF-16.
    QCOMPARE(Find<QLabel>(*window, "StatusPanel0")->text(), utf16);
    QVERIFY2(Find<QLabel>(*window, "StatusPanel2")->text().contains(QStringLiteral("UTF-16")),
             qPrintable(Find<QLabel>(*window, "StatusPanel2")->text()));
    Trigger(*window, "Act_Save");
    // The failed open leaves no book open, so Save answers with a message instead of writing.
    QCOMPARE(window->dialogs().asked().back().text, QStringLiteral("No book is open"));
  }
};

static RegisterTest<SaveTest> registration;

}  // namespace pellimore::test

#include "save_test.moc"

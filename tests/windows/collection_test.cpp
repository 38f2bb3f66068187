/*
 * Qt Test cases that open a book whose header holds one flat series and one nested series, then
 * work the main window's series table, schema check, cover view and name-template field, and
 * finally check the saved file or the widgets. init gives each test function its own temporary
 * folder with book.fb2 written from SeriesBook; the cover test writes its own book over it.
 * Widgets are found by object name, and the series table's tool buttons are found by their
 * caption, so renaming either breaks these tests.
 */
#include <QAction>
#include <QBuffer>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include "window_test_support.h"
#include "windows/cover_view.h"

namespace pellimore::test {

// The series table, the template field and its example.
class CollectionTest : public QObject {
  Q_OBJECT

 private:
  WorkingFolderGuard m_guard;
  // Recreated in init before every test function; resetting the unique_ptr deletes the previous
  // folder, so no test sees another's files.
  std::unique_ptr<QTemporaryDir> m_folder;
  QString m_book;

  // Adds "Basics" numbered 2, plus "Outer" with no number holding "Inner" numbered 1, right after
  // the title line. The table then shows three rows: Basics, Outer, and Inner under the vertical
  // header "2.1".
  static QByteArray SeriesBook() {
    QByteArray book = BookBytes("windows-1251", "XML Basics");
    // The match includes the CRLF that BookBytes writes; if the title line ended otherwise,
    // nothing would be inserted and the row-count checks would fail.
    book.replace("</book-title>\r\n",
                 "</book-title>\r\n<sequence name=\"Basics\" number=\"2\"/>\r\n"
                 "<sequence name=\"Outer\"><sequence name=\"Inner\" number=\"1\"/></sequence>\r\n");
    return book;
  }

  // Opens the first book in the folder and then clicks RadioButton3; the tests that save here
  // start from this window.
  std::unique_ptr<TForm1> WindowWithBook() {
    auto window = WindowWithFirstBook(m_folder->path());
    QTest::mouseClick(Find<QRadioButton>(*window, "RadioButton3"), Qt::LeftButton);
    return window;
  }

  // Looks only among the tool buttons under SeriesTable and returns nullptr when no caption
  // matches.
  static QToolButton* Button(TForm1& window, const QString& text) {
    for (QToolButton* button : Find<QWidget>(window, "SeriesTable")->findChildren<QToolButton*>()) {
      if (button->text() == text) return button;
    }
    return nullptr;
  }

 private slots:
  void init() {
    m_folder = std::make_unique<QTemporaryDir>();
    // Keeps the written path so saved bytes can be read back after Act_Save.
    m_book = WriteFile(m_folder->path(), QStringLiteral("book.fb2"), SeriesBook());
  }

  void untouchedSeriesAreSavedAsTheBookHoldsThem() {
    auto window = WindowWithBook();
    auto* table = Find<QTableWidget>(*window, "SeriesRows");
    QCOMPARE(table->rowCount(), 3);
    QCOMPARE(table->item(1, 0)->text(), QStringLiteral("Outer"));
    QCOMPARE(table->verticalHeaderItem(2)->text(), QStringLiteral("2.1"));
    // Saving an untouched table must write the nested sequence back as one line, exactly as the
    // book held it.
    Trigger(*window, "Act_Save");
    QVERIFY(ReadFile(m_book).contains(
        "<sequence name=\"Basics\" number=\"2\"/>\r\n"
        "<sequence name=\"Outer\"><sequence name=\"Inner\" number=\"1\"/></sequence>\r\n"));
  }

  void editedSeriesAreWrittenFromTheTable() {
    auto window = WindowWithBook();
    auto* table = Find<QTableWidget>(*window, "SeriesRows");
    // Column 1 holds the number: "2.5" must come out as number="2.5".
    table->item(0, 1)->setText(QStringLiteral("2.5"));
    table->setCurrentCell(1, 0);
    // Row 1 is Outer; removing it also drops Inner, which leaves only Basics.
    QTest::mouseClick(Button(*window, QStringLiteral("Remove")), Qt::LeftButton);  // with its nested one
    QTest::mouseClick(Button(*window, QStringLiteral("Add")), Qt::LeftButton);
    table->item(1, 0)->setText(QStringLiteral("Added"));
    // Add appended "Added" as row 1; Up moves it to row 0, so it is written before Basics and
    // without a number attribute because none was typed.
    QTest::mouseClick(Button(*window, QStringLiteral("Up")), Qt::LeftButton);
    Trigger(*window, "Act_Save");
    const QByteArray saved = ReadFile(m_book);
    // The expected text ends with " </title-info>", so the series are written last in title-info.
    // On failure the whole saved file is printed.
    QVERIFY2(
        saved.contains("   <sequence name=\"Added\"/>\r\n   <sequence name=\"Basics\" number=\"2.5\"/>\r\n"
                       " </title-info>"),
        saved.constData());
    QVERIFY(!saved.contains("Outer"));
  }

  void theSchemaCheckRunsOnDemandAndAfterEachSave() {
    auto window = WindowWithBook();
    auto* panel = Find<QLabel>(*window, "StatusPanel2");
    Trigger(*window, "Act_CheckSchema");
    // QTRY_VERIFY polls until the panel text appears, so the check may finish after Trigger
    // returns.
    QTRY_VERIFY(panel->text().startsWith(QStringLiteral("Schema check of")));
    QVERIFY2(panel->text().endsWith(QStringLiteral(": 1 schema problem")), qPrintable(panel->text()));
    auto* problems = window->findChild<QTreeWidget*>(QStringLiteral("SchemaProblems"));
    QVERIFY(problems && problems->isVisible());
    QCOMPARE(problems->topLevelItemCount(), 1);
    QCOMPARE(problems->topLevelItem(0)->text(0),
             QStringLiteral("An element is out of order, unknown here, or a required one is missing (1)"));
    QCOMPARE(problems->topLevelItem(0)->child(0)->text(0), QStringLiteral("8"));
    QVERIFY(problems->topLevelItem(0)->child(0)->text(1).startsWith(
        QStringLiteral("Element 'sequence': This element is not expected.")));

    // The saved book puts the series in their place; the open window follows.
    Trigger(*window, "Act_Save");
    // After the save, the panel starts with "Saved to " and ends with the header result, and the
    // problem tree is emptied for the rewritten book.
    QTRY_VERIFY2(panel->text().endsWith(QStringLiteral("; header valid")), qPrintable(panel->text()));
    QVERIFY(panel->text().startsWith(QStringLiteral("Saved to ")));
    QCOMPARE(problems->topLevelItemCount(), 0);
  }

  void theCoverIsDecodedOnlyWhenShownAndCanBeSaved() {
    // Builds a 30 × 20 red PNG in memory; its exact bytes are compared later with what the view
    // holds and what it saves.
    QImage image(30, 20, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    QByteArray book = BookBytes("windows-1251", "XML Basics");
    // Declares the l: prefix so the coverpage's l:href attribute resolves.
    book.replace("<FictionBook ", "<FictionBook xmlns:l=\"http://www.w3.org/1999/xlink\" ");
    // The picture's id is Cyrillic, in the book's windows-1251: "обл.png".
    book.replace("<lang>", "<coverpage><image l:href=\"#\xEE\xE1\xEB.png\"/></coverpage>\r\n<lang>");
    book.replace("</FictionBook>", "<binary id=\"\xEE\xE1\xEB.png\" content-type=\"image/png\">\r\n" +
                                       png.toBase64() + "\r\n</binary>\r\n</FictionBook>");
    // Overwrites the book.fb2 that init wrote.
    WriteFile(m_folder->path(), QStringLiteral("book.fb2"), book);

    auto window = MakeWindow();
    auto* pages = Find<QTabWidget>(*window, "PageControl1");
    pages->setCurrentIndex(2);  // the Description page is hidden while the book opens
    window->ChooseFolder(m_folder->path());
    SetRow(ListView(*window, "FileListBox1"), 0);
    Trigger(*window, "Act_GetFile");
    auto* cover = window->findChild<CoverView*>(QStringLiteral("CoverView"));
    // A 50 ms wait gives queued work time to run; the cover still not being loaded shows that
    // decoding waits until its page is shown.
    QTest::qWait(50);
    QVERIFY(!cover->loaded());
    pages->setCurrentIndex(0);
    QTRY_VERIFY(cover->loaded());
    QCOMPARE(Find<QLabel>(*window, "CoverInfo")->text(),
             QStringLiteral("30 × 20 px, %1 bytes").arg(png.size()));
    QCOMPARE(cover->pictureBytes(), png);

    const QString saved = QDir(m_folder->path()).filePath(QStringLiteral("cover.png"));
    // The queued answer accepts the save dialog with the path saved. The dialog's proposed path,
    // read below, is the picture id decoded from the book's code page and placed in the book's
    // folder.
    window->dialogs().queueAnswer({true, saved});
    QTest::mouseClick(Find<QPushButton>(*window, "ButSaveCover"), Qt::LeftButton);
    QCOMPARE(window->dialogs().asked().back().text,
             QDir(m_folder->path()).filePath(QString::fromUtf8("обл.png")));
    QCOMPARE(ReadFile(saved), png);

    // A book without a cover says so.
    WriteFile(m_folder->path(), QStringLiteral("book.fb2"), BookBytes("windows-1251", "XML Basics"));
    // Reopening reads the file again from disk, which now has no coverpage.
    Trigger(*window, "Act_GetFile");
    QTRY_VERIFY(cover->loaded());
    QCOMPARE(Find<QLabel>(*window, "CoverPicture")->text(), QStringLiteral("no cover"));
    // With no picture there is nothing to save, so the button is disabled.
    QVERIFY(!Find<QPushButton>(*window, "ButSaveCover")->isEnabled());
  }

  void templateChoiceShowsItsExampleAndNamesTheSave() {
    auto window = WindowWithBook();
    // Returns the folder that saves go to; the template's subfolders are created under it.
    const QString target =
        ChooseFlatSaveFolder(*window, QDir(m_folder->path()).filePath(QStringLiteral("out")));
    auto* choice = Find<QRadioButton>(*window, "RadioButtonTemplate");
    QTest::mouseClick(choice, Qt::LeftButton);
    QVERIFY(choice->isChecked());
    // Choosing the template unchecks RadioButton5.
    QVERIFY(!Find<QRadioButton>(*window, "RadioButton5")->isChecked());
    auto* text = Find<QLineEdit>(*window, "E_NameTemplate");
    auto* example = Find<QLabel>(*window, "LabelTemplateExample");
    text->setText(QStringLiteral("{author}/{series}/{number:02} {title}"));
    // The example is built from the open book: author "Smith J.", series Basics, number 2 padded
    // by ":02" to "02", the title, and ".fb2" appended.
    QCOMPARE(example->text(), QStringLiteral("Example: Smith J./Basics/02 XML Basics.fb2"));
    text->setText(QStringLiteral("{author}/{shelf}"));
    QCOMPARE(example->text(), QStringLiteral("Cannot be used: unknown field {shelf}"));
    text->setText(QStringLiteral("{lang}/{author} - {title}"));
    Trigger(*window, "Act_Save");
    // "{lang}" became the subfolder "en", and the "/" in the template made a folder level.
    QVERIFY(QFileInfo::exists(target + QStringLiteral("/en/Smith J. - XML Basics.fb2")));
    const WindowSettings settings = window->SettingsFromControls();
    QCOMPARE(settings.save.nameTemplate, NameTemplate::Custom);
    // The typed template is kept in the settings as header text, with the Custom choice.
    QCOMPARE(settings.save.nameTemplateText, HeaderText("{lang}/{author} - {title}"));
  }
};

static RegisterTest<CollectionTest> registration;

}  // namespace pellimore::test

#include "collection_test.moc"

/*
 * Checks the main window's layout at its default and resized sizes: that typical field contents
 * fit without scrolling, that a charset change refits the fields, that the file filter combo fits
 * every filter name, and how extra width and a too-small size are handled. Field room is measured
 * with ShownWidth and compared with the font's advance width of the text.
 */
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QSplitter>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTest>

#include "window_test_support.h"

namespace pellimore::test {

namespace {

// How much of text a line edit shows at once: the distance its cursor travels from the first
// character to the end, which is the text's whole width only when nothing scrolls out of view.
int ShownWidth(QLineEdit* field, const QString& text) {
  field->setText(text);
  field->setCursorPosition(0);
  // Each repaint lets the line edit settle its horizontal scroll before the cursor rectangle is
  // read.
  field->repaint();
  const int start = field->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x();
  field->setCursorPosition(static_cast<int>(field->displayText().size()));
  field->repaint();
  return field->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x() - start;
}

}  // namespace

class LayoutTest : public QObject {
  Q_OBJECT

 private slots:
  void fieldsShowTheirUsualContentAtTheDefaultSize_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::newRow("ID") << "E_DI_ID"
                        << "0F8C2A9E-1B7D-4C3E-9A5F-2D6E8B1C4A70";
    // A row of one wide letter stresses the width more than a mixed ID.
    QTest::newRow("ID of wide digits") << "E_DI_ID"
                                       << "DDDDDDDD-DDDD-DDDD-DDDD-DDDDDDDDDDDD";
    QTest::newRow("genres") << "E_TI_Genre"
                            << "nonf_biography; sci_history; prose_classic";
    QTest::newRow("date text") << "E_DI_Date"
                               << "15 November 2002";
    QTest::newRow("date text, Cyrillic") << "E_DI_Date" << QString::fromUtf8("05 января 2025");
    QTest::newRow("date value") << "ME_Date"
                                << "28.09.2008";
  }

  void fieldsShowTheirUsualContentAtTheDefaultSize() {
    QFETCH(QString, field);
    QFETCH(QString, text);
    WorkingFolderGuard guard;
    auto window = MakeWindow();
    auto* edit = window->findChild<QLineEdit*>(field);
    QVERIFY(edit);
    const int needed = edit->fontMetrics().horizontalAdvance(text);
    const int shown = ShownWidth(edit, text);
    // One pixel of slack allows for the cursor centres being rounded to whole pixels.
    QVERIFY2(shown >= needed - 1, qPrintable(QStringLiteral("%1 of %2 pixels shown").arg(shown).arg(needed)));
  }

  void fieldsRefitWhenACharsetChangesTheirFont() {
    WorkingFolderGuard guard;
    auto window = MakeWindow();
    auto* combo = window->findChild<QComboBox*>(QStringLiteral("ComboBox2"));
    const int latin = combo->findText(QStringLiteral("EASTEUROPE_CHARSET"));
    combo->setCurrentIndex(latin);
    // setCurrentIndex alone does not emit activated, the signal the window reacts to, so it is
    // emitted by hand; processEvents then lets the new font relayout the fields.
    emit combo->activated(latin);
    QApplication::processEvents();
    auto* id = window->findChild<QLineEdit*>(QStringLiteral("E_DI_ID"));
    QCOMPARE(id->property("fontCharset").toInt(), 238);
    const QString guid = QStringLiteral("DDDDDDDD-DDDD-DDDD-DDDD-DDDDDDDDDDDD");
    QVERIFY(ShownWidth(id, guid) >= id->fontMetrics().horizontalAdvance(guid) - 1);
  }

  void fileFilterShowsEveryFilterName() {
    WorkingFolderGuard guard;
    auto window = MakeWindow();
    auto* filter = window->findChild<QComboBox*>(QStringLiteral("FilterComboBox1"));
    QVERIFY(filter);
    for (int i = 0; i < filter->count(); ++i) {
      QStyleOptionComboBox option;
      // The edit area is computed by the style for each item as if it were current, since the
      // combo shows only one item at a time.
      option.initFrom(filter);
      option.currentText = filter->itemText(i);
      const QRect room =
          filter->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, filter);
      QVERIFY2(room.width() >= filter->fontMetrics().horizontalAdvance(filter->itemText(i)),
               qPrintable(filter->itemText(i)));
    }
  }

  void aWiderWindowWidensBothPanes() {
    WorkingFolderGuard guard;
    auto window = MakeWindow();
    auto* left = window->findChild<QWidget*>(QStringLiteral("PanelLeft"));
    auto* right = window->findChild<QWidget*>(QStringLiteral("PanelRight"));
    auto* id = window->findChild<QLineEdit*>(QStringLiteral("E_DI_ID"));
    const int leftWidth = left->width();
    const int rightWidth = right->width();
    const int idWidth = id->width();
    window->resize(window->width() + 400, window->height());
    QApplication::processEvents();
    // The file names get room as well as the header fields, the fields the larger share.
    QVERIFY(left->width() > leftWidth);
    QVERIFY(right->width() - rightWidth > left->width() - leftWidth);
    // The sum check shows no other part of the window takes any of the added width.
    QCOMPARE(left->width() + right->width(), leftWidth + rightWidth + 400);
    QVERIFY(id->width() > idWidth);
  }

  void theWindowCannotBeMadeTooNarrowForTheFields() {
    WorkingFolderGuard guard;
    auto window = MakeWindow();
    const QSize defaultSize = window->size();
    window->resize(300, 300);
    QApplication::processEvents();
    // A 300 by 300 request is held at the minimum size; that minimum still shows the whole ID yet
    // is no wider than the default window.
    QVERIFY(window->width() >= window->minimumSizeHint().width());
    auto* id = window->findChild<QLineEdit*>(QStringLiteral("E_DI_ID"));
    QVERIFY(ShownWidth(id, QStringLiteral("0F8C2A9E-1B7D-4C3E-9A5F-2D6E8B1C4A70")) >=
            id->fontMetrics().horizontalAdvance(QStringLiteral("0F8C2A9E-1B7D-4C3E-9A5F-2D6E8B1C4A70")) - 1);
    QVERIFY(window->width() <= defaultSize.width());
  }
};

static RegisterTest<LayoutTest> registration;

}  // namespace pellimore::test

#include "layout_test.moc"

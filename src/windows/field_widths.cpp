/*
 * Gives named line edits under a page minimum widths that show typical content whole.
 * LineEditWidthFor adds the sample's pixel advance in the edit's font to the edit's inner margins
 * and cursor room, then lets the style add its frame. FitFieldsToUsualContent applies this through
 * FitField to each field found by object name, and builds the identifier sample from the widest
 * hex digit in that field's own font.
 */
#include "windows/field_widths.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>

namespace pellimore {

namespace {

// QLineEdit keeps this much room at each side of its text, and one pixel for the cursor.
constexpr int kLineEditTextMargin = 2;
constexpr int kCursorWidth = 1;

// Five groups of 8, 4, 4, 4 and 12 copies of digit, joined by hyphens: 32 digits plus 4 hyphens,
// 36 characters.
QString GuidOf(QChar digit) {
  QString guid;
  for (const int group : {8, 4, 4, 4, 12}) {
    if (!guid.isEmpty()) guid += QLatin1Char('-');
    guid += QString(group, digit);
  }
  return guid;
}

// An upper-case GUID made of the font's widest hex digit, so that every GUID fits.
QString WidestGuid(const QFontMetrics& metrics) {
  QString widest;
  for (const QChar digit : QStringLiteral("0123456789ABCDEF")) {
    const QString guid = GuidOf(digit);
    // The strict comparison keeps the earlier digit on a tie, and the empty start has zero
    // advance, so the first digit is always taken.
    if (metrics.horizontalAdvance(guid) > metrics.horizontalAdvance(widest)) widest = guid;
  }
  return widest;
}

void FitField(QWidget* page, const char* name, const QString& sample) {
  auto* field = page->findChild<QLineEdit*>(QLatin1String(name));
  if (field) field->setMinimumWidth(LineEditWidthFor(*field, sample));
}

}  // namespace

int LineEditWidthFor(const QLineEdit& edit, const QString& text) {
  const QMargins textMargins = edit.textMargins();
  const QMargins contentMargins = edit.contentsMargins();
  // Example: a sample 200 pixels wide with no extra margins gives 200 + 4 + 1 = 205 before the
  // style adds the frame.
  const int contentWidth = edit.fontMetrics().horizontalAdvance(text) + 2 * kLineEditTextMargin +
                           kCursorWidth + textMargins.left() + textMargins.right() + contentMargins.left() +
                           contentMargins.right();
  QStyleOptionFrame option;
  option.initFrom(&edit);
  option.lineWidth =
      edit.hasFrame() ? edit.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &edit) : 0;
  option.midLineWidth = 0;
  option.state |= QStyle::State_Sunken;
  if (edit.isReadOnly()) option.state |= QStyle::State_ReadOnly;
  const QSize content(contentWidth, edit.fontMetrics().height());
  return edit.style()->sizeFromContents(QStyle::CT_LineEdit, &option, content, &edit).width();
}

void FitFieldsToUsualContent(QWidget* page) {
  auto* id = page->findChild<QLineEdit*>(QStringLiteral("E_DI_ID"));
  if (id) FitField(page, "E_DI_ID", WidestGuid(id->fontMetrics()));
  FitField(page, "E_TI_Genre", QStringLiteral("sf_history; adv_history; prose_classic; love_history"));
  FitField(page, "E_DI_Date", QStringLiteral("28 September 2008"));
  FitField(page, "ME_Date", QStringLiteral("28.09.2008"));
}

}  // namespace pellimore

/*
 * A tab bar that can draw its own tabs and give every tab one width, and a tab widget that
 * installs it in place of the standard bar. Turning owner drawing on or off repaints the bar;
 * setting the width makes it lay out again. Both stay off until set, so a new bar draws and sizes
 * as the base class does.
 */
#include "windows/tinted_tab_widget.h"

#include <QPainter>

#include "windows/modern_look.h"

namespace pellimore {

TintedTabBar::TintedTabBar(QWidget* parent) : QTabBar(parent) {
  // Tabs keep their own width rather than stretch across the bar, and captions too long are cut at
  // the right.
  setExpanding(false);
  setElideMode(Qt::ElideRight);
}

void TintedTabBar::setOwnerDrawn(bool ownerDrawn) {
  m_ownerDrawn = ownerDrawn;
  update();
}

void TintedTabBar::setFixedTabWidth(int width) {
  m_fixedTabWidth = width;
  // The bar asks its layout for room again and resizes to the new tab widths.
  updateGeometry();
  adjustSize();
}

QSize TintedTabBar::tabSizeHint(int index) const {
  QSize size = QTabBar::tabSizeHint(index);
  // A width of zero or less keeps the base class's width.
  if (m_fixedTabWidth > 0) size.setWidth(m_fixedTabWidth);
  return size;
}

void TintedTabBar::paintEvent(QPaintEvent* event) {
  if (!m_ownerDrawn) {
    QTabBar::paintEvent(event);
    return;
  }
  QPainter painter(this);
  for (int i = 0; i < count(); ++i) {
    const bool selected = i == currentIndex();
    const QRect rect = tabRect(i);
    painter.fillRect(rect, selected ? PanelTint : UnselectedTabFace);
    if (selected) {
      painter.fillRect(QRect(rect.left(), rect.top(), rect.width(), kSelectedTabAccentHeight),
                       SelectedTabAccent);
    } else {
      painter.setPen(PanelTint.darker(140));
      painter.drawLine(rect.bottomLeft(), rect.bottomRight());
    }
    QFont font = this->font();
    font.setBold(selected);
    painter.setFont(font);
    painter.setPen(Qt::black);
    const QFontMetrics metrics(font);
    const QString caption = tabText(i);
    const QSize textSize(metrics.horizontalAdvance(caption), metrics.height());
    // TabCaptionOrigin gives the text's top-left; drawText takes a baseline, so the ascent is
    // added.
    const QPoint origin = TabCaptionOrigin(rect, textSize);
    painter.drawText(origin.x(), origin.y() + metrics.ascent(), caption);
  }
}

TintedTabWidget::TintedTabWidget(QWidget* parent) : QTabWidget(parent), m_tabBar(new TintedTabBar(this)) {
  // Set in the constructor, before any tab is added.
  setTabBar(m_tabBar);
}

}  // namespace pellimore

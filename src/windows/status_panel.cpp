#include "windows/status_panel.h"

#include <QPainter>

namespace pellimore {

namespace {
constexpr int kTextPad = 2;
}  // namespace

QRect StatusPanel::TextRect() const {
  const int pad = margin() + kTextPad;
  return contentsRect().adjusted(pad, margin(), -pad, -margin());
}

StatusPanel::StatusPanel(QWidget* parent) : QLabel(parent) {
  setFrameShape(QFrame::Panel);
  setFrameShadow(QFrame::Sunken);
  // The panel never asks for the width of its text: the status bar shares out the room.
  setMinimumWidth(1);
  setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

QString StatusPanel::shownText() const {
  return fontMetrics().elidedText(text(), Qt::ElideMiddle, TextRect().width());
}

void StatusPanel::paintEvent(QPaintEvent* event) {
  QFrame::paintEvent(event);
  QPainter painter(this);
  painter.drawText(TextRect(), static_cast<int>(alignment()), shownText());
}

}  // namespace pellimore

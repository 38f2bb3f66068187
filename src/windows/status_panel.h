#pragma once

#include <QLabel>

namespace pellimore {

// A panel of the status bar: a sunken label that shortens a text too long for it in the middle,
// so that a path keeps its start and its file name. text() stays the whole text.
class StatusPanel : public QLabel {
  Q_OBJECT

 public:
  explicit StatusPanel(QWidget* parent);

  // The text as drawn.
  QString shownText() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QRect TextRect() const;
};

}  // namespace pellimore

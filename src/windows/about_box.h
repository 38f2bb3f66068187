#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace pellimore {

// "About": the program's name, version and web address; the address opens in the browser.
class TAboutBox : public QDialog {
  Q_OBJECT

 public:
  explicit TAboutBox(QWidget* parent = nullptr);

  QLabel* link() const { return m_link; }
  // The address the link opens: the web scheme before the shown text.
  static QString LinkAddress();

 protected:
  // Esc closes the box as OK does.
  void reject() override { accept(); }

 private:
  QLabel* m_link = nullptr;
};

}  // namespace pellimore

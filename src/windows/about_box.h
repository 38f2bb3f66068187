#pragma once

#include <QDialog>

namespace pellimore {

// "About": the program's name and version.
class TAboutBox : public QDialog {
  Q_OBJECT

 public:
  explicit TAboutBox(QWidget* parent = nullptr);

 protected:
  // Esc closes the box as OK does.
  void reject() override { accept(); }
};

}  // namespace pellimore

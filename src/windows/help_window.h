#pragma once

#include <QDialog>

#include "text/text_kinds.h"

class QPlainTextEdit;

namespace pellimore {

// "Help": the help text of the chosen language, read from the program's data files.
class TForm4 : public QDialog {
  Q_OBJECT

 public:
  explicit TForm4(const FilePath& helpFile, QWidget* parent = nullptr);

  QPlainTextEdit* memo() const { return Memo1; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  FilePath m_helpFile;
  QPlainTextEdit* Memo1 = nullptr;
};

// The help file of a language: "Pellimore_help_en.txt" or "Pellimore_help_ru.txt".
const char* HelpFileName(bool russian);

}  // namespace pellimore

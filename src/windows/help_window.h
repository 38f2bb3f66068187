#pragma once

#include <QDialog>
#include <filesystem>

class QPlainTextEdit;

namespace pellimore {

// "Help": the help text of the chosen language, read from the program's data files.
class TForm4 : public QDialog {
  Q_OBJECT

 public:
  explicit TForm4(const std::filesystem::path& helpFile, QWidget* parent = nullptr);

  QPlainTextEdit* memo() const { return Memo1; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  std::filesystem::path m_helpFile;
  QPlainTextEdit* Memo1 = nullptr;
};

// The help file of a language: "Pellimore_help_en.txt" or "Pellimore_help_ru.txt".
const char* HelpFileName(bool russian);

}  // namespace pellimore

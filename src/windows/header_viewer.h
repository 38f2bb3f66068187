#pragma once

#include <QDialog>

class QsciScintilla;

namespace pellimore {

// "View Header": the header text that saving would write, in an XML editor. Edits made here go
// nowhere.
class TfViewHeader : public QDialog {
  Q_OBJECT

 public:
  explicit TfViewHeader(QWidget* parent = nullptr);

  void setHeaderText(const QString& text);
  QString headerText() const;
  QsciScintilla* editor() const { return SynMemo1; }

 private:
  QsciScintilla* SynMemo1 = nullptr;
};

}  // namespace pellimore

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

 protected:
  // Esc closes the viewer even while the editor, which has a use of its own for the key, has the focus.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QsciScintilla* SynMemo1 = nullptr;
};

}  // namespace pellimore

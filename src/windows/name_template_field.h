#pragma once

#include <QWidget>
#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace pellimore {

// The "Template:" choice of the file name group: the radio button, the template text, whether
// its values go into Latin letters, and a live example of the name it gives.
class NameTemplateField : public QWidget {
  Q_OBJECT

 public:
  // Gives the example for a template text and the Latin choice (or why the text cannot be used).
  using ExampleMaker = std::function<QString(const QString& text, bool latin)>;

  explicit NameTemplateField(QWidget* parent = nullptr);

  QRadioButton* choice() const { return m_choice; }

  void setTemplate(const QString& text, bool latin);
  QString templateText() const;
  bool latin() const;
  void setExampleMaker(ExampleMaker maker);
  // Shows the example again (after the open book changed).
  void refreshExample();

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void ShowTexts();
  QRadioButton* m_choice = nullptr;
  QLineEdit* m_text = nullptr;
  QCheckBox* m_latin = nullptr;
  QLabel* m_example = nullptr;
  ExampleMaker m_maker;
};

}  // namespace pellimore

#pragma once

#include <QColor>
#include <QObject>
#include <QString>

class QComboBox;
class QKeyEvent;
class QLineEdit;
class QToolButton;
class QWidget;

namespace pellimore {

class TForm1;

// The keyboard rules of the header fields and the checks that run while typing: Enter moves on
// (through the author grid by its own rules), Shift+Up and Shift+Down open the previous and next
// book, F3 opens the genre picker or generates a document identifier, the required fields turn
// pink while empty, and the date value is checked when the focus leaves it.
class FieldRules : public QObject {
  Q_OBJECT

 public:
  explicit FieldRules(TForm1& window);

  // The genre picker for the genre field ("..."): the field split into the chosen genres, and
  // rebuilt from them on OK.
  void SBSelectGenreClick();
  // "Generate (F3)": a new identifier, after "Replace ID?" when the field holds one.
  void SpeedButton1Click();
  // The required-field colour of one field.
  void E_TI_GenreChange(QLineEdit* edit);
  // The date check on leaving the date value.
  void ME_DateExit();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  template <class T = QWidget>
  T* Control(const char* name) const;
  void Watch(const char* name);

  bool ShiftRule(QObject* watched, const QKeyEvent* key);
  bool EnterRule(QObject* watched);
  bool AuthorGridEnter(const QString& name);
  bool ArrowNavigation(QWidget* button, const QKeyEvent* key);
  bool DateFieldKey(const QKeyEvent* key);
  // The masked edit's own check when the field is left: an edited text with an unfilled year
  // keeps the focus. Returns whether the date may be left.
  bool DateMaskAllowsLeaving();
  void FocusNext(QWidget* from);
  void FocusLater(QWidget* widget);
  void SetFieldText(QLineEdit* edit, const QString& text);

  TForm1& m_window;
  QLineEdit* m_date = nullptr;
  QString m_dateOnEntry;
  bool m_dateChecking = false;
  bool m_returningToDate = false;
  QColor m_requiredColour{255, 213, 213};
};

// A new document identifier: a random GUID, 32 upper-case hexadecimal digits in groups of
// 8-4-4-4-12, without braces.
QString NewDocumentId();

}  // namespace pellimore

#pragma once

#include <QColor>
#include <QObject>
#include <QSet>
#include <QString>
#include <array>
#include <functional>

#include "settings/app_files.h"
#include "text/platform.h"

class QKeyEvent;
class QLineEdit;
class QToolButton;
class QWidget;

namespace Ui {
class DescriptionPage;
}

namespace pellimore {

class ModalDialogs;

// The keyboard rules of the header fields and the checks that run while typing: Enter moves on
// (through the author grid by its own rules), Shift+Up and Shift+Down open the previous and next
// book, F3 opens the genre picker or generates a document identifier, the required fields turn
// pink while empty, and the date value is checked when the focus leaves it. The rules know the
// description page's fields; the window adds its own controls that follow the shared rules.
class FieldRules : public QObject {
  Q_OBJECT

 public:
  // platform and folders: the working code page and date separator, and where the genre lists
  // are; both may change while the rules live.
  FieldRules(Ui::DescriptionPage& page, ModalDialogs& dialogs, const Platform& platform,
             const AppFolders& folders, QObject* parent);

  // Controls outside the page: Enter moves to the next tab stop; Shift+Up and Shift+Down open the
  // previous and next book; the arrow keys move the focus among a push button's neighbours.
  void AddEnterMovesOn(QWidget* control);
  void AddShiftOpensBooks(QWidget* control);
  void AddArrowButton(QWidget* button);
  // Whether the genre picker shows the genres' Russian names.
  void SetRussianGenreNames(std::function<bool()> russian) { m_russian = std::move(russian); }

  // The genre picker for the genre field ("..."): the field split into the chosen genres, and
  // rebuilt from them on OK.
  void SBSelectGenreClick();
  // "Generate (F3)": a new identifier, after "Replace ID?" when the field holds one.
  void SpeedButton1Click();
  // The required-field colour of one field, and of all of them (over a read-only look).
  void E_TI_GenreChange(QLineEdit* edit);
  void ShowRequiredFields();
  // The date check on leaving the date value.
  void ME_DateExit();

 signals:
  void previousBookRequested();
  void nextBookRequested();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Watch(QWidget* control);

  bool ShiftRule(QObject* watched, const QKeyEvent* key);
  bool EnterRule(QObject* watched);
  bool AuthorGridEnter(QObject* watched);
  bool ArrowNavigation(QWidget* button, const QKeyEvent* key);
  bool DateFieldKey(const QKeyEvent* key);
  // The masked edit's own check when the field is left: an edited text with an unfilled year
  // keeps the focus. Returns whether the date may be left.
  bool DateMaskAllowsLeaving();
  void FocusNext(QWidget* from);
  void FocusLater(QWidget* widget);
  void SetFieldText(QLineEdit* edit, const QString& text);

  Ui::DescriptionPage& m_page;
  ModalDialogs& m_dialogs;
  const Platform& m_platform;
  const AppFolders& m_folders;
  std::function<bool()> m_russian = [] { return false; };
  // The author grid: last, first and middle name of each of the four rows.
  std::array<std::array<QLineEdit*, 3>, 4> m_authors{};
  QSet<QObject*> m_enterMovesOn;
  QSet<QObject*> m_shiftOpensBooks;
  QSet<QObject*> m_arrowButtons;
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

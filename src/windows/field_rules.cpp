/*
 * Puts the description page's keyboard, focus and required-field rules into one event filter,
 * installed once on each watched control. The constructor records the four-row author grid, fills
 * the Enter-moves-on and Shift-opens-books sets, connects the two speed buttons and recolours the
 * required fields as their text changes. eventFilter tries its rules in a fixed order: the date's
 * focus events, the arrow buttons, Escape in the date, F3, Shift+Up and Shift+Down, and then Enter
 * through the genre, the identifier, the author grid and the plain rule. The date's text at entry
 * is kept so that Escape can restore it.
 */
#include "windows/field_rules.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTimer>
#include <QToolButton>
#include <QUuid>

#include "text/genre_field.h"
#include "text/masked_date.h"
#include "text/platform.h"
#include "ui_description_page.h"
#include "windows/genre_list.h"
#include "windows/genre_names.h"
#include "windows/modal_dialogs.h"
#include "windows/text_bridge.h"

namespace pellimore {

namespace {

bool IsEnter(const QKeyEvent* key) {
  // Keypad and Shift are masked out, so keypad Enter and Shift+Enter count as Enter, while
  // Ctrl+Enter and Alt+Enter do not.
  const Qt::KeyboardModifiers modifiers = key->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
  return (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && modifiers == Qt::NoModifier;
}

// Whether the focus moves inside the window, as opposed to the window losing or regaining it.
bool IsMoveWithinWindow(Qt::FocusReason reason) {
  // Window activation and popups are left out, so switching windows or opening a menu neither
  // resets the date's saved text nor runs its checks.
  return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

bool Filled(const QLineEdit* edit) { return !edit->text().isEmpty(); }

// The masked date's text with its unfilled positions as blanks.
QString DateText(const QLineEdit* date) {
  QString text = date->displayText();
  text.replace(QLatin1Char('_'), QLatin1Char(' '));
  return text;
}

}  // namespace

QString NewDocumentId() { return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper(); }

FieldRules::FieldRules(Ui::DescriptionPage& page, ModalDialogs& dialogs, const Platform& platform,
                       const AppFolders& folders, QObject* parent)
    : QObject(parent), m_page(page), m_dialogs(dialogs), m_platform(platform), m_folders(folders) {
  setObjectName(QStringLiteral("FieldRules"));
  m_authors = {{{page.E_TI_ALName, page.E_TI_AFName, page.E_TI_AMName},
                {page.E_TI_ALName2, page.E_TI_AFName2, page.E_TI_AMName2},
                {page.E_TI_ALName3, page.E_TI_AFName3, page.E_TI_AMName3},
                {page.E_TI_ALName4, page.E_TI_AFName4, page.E_TI_AMName4}}};
  // Of the author grid, only row 4's middle name is in this list; the other names are watched
  // below and handled by AuthorGridEnter.
  for (QWidget* field :
       {static_cast<QWidget*>(page.E_TI_BookTitle), static_cast<QWidget*>(page.E_TI_AMName4),
        static_cast<QWidget*>(page.E_TI_Language), static_cast<QWidget*>(page.E_CoverPage),
        static_cast<QWidget*>(page.ME_Date), static_cast<QWidget*>(page.E_DI_Date),
        static_cast<QWidget*>(page.E_DI_Version), static_cast<QWidget*>(page.E_DI_Src_Url),
        static_cast<QWidget*>(page.RB3), static_cast<QWidget*>(page.RB4), static_cast<QWidget*>(page.RB5),
        static_cast<QWidget*>(page.E_DI_LName), static_cast<QWidget*>(page.E_DI_FName),
        static_cast<QWidget*>(page.E_DI_MName), static_cast<QWidget*>(page.E_DI_NickName),
        static_cast<QWidget*>(page.E_DI_EMail), static_cast<QWidget*>(page.E_DI_HomePage)})
    AddEnterMovesOn(field);
  for (const auto& row : m_authors) {
    for (QLineEdit* field : row) Watch(field);
  }
  for (QLineEdit* field :
       {page.E_TI_BookTitle, page.E_TI_ALName,  page.E_TI_AFName,  page.E_TI_AMName,  page.E_TI_ALName2,
        page.E_TI_AFName2,   page.E_TI_AMName2, page.E_TI_ALName3, page.E_TI_AFName3, page.E_TI_AMName3,
        page.E_TI_ALName4,   page.E_TI_AFName4, page.E_TI_AMName4, page.E_TI_Genre,   page.E_TI_Language,
        page.E_CoverPage,    page.ME_Date,      page.E_DI_Date,    page.E_DI_Version, page.E_DI_Src_Url,
        page.E_DI_ID,        page.E_DI_LName,   page.E_DI_FName,   page.E_DI_MName,   page.E_DI_NickName,
        page.E_DI_EMail})
    AddShiftOpensBooks(field);

  // Speed buttons are clicked, never tabbed to.
  for (QToolButton* button : {page.SBSelectGenre, page.SpeedButton1}) button->setFocusPolicy(Qt::NoFocus);
  connect(page.SBSelectGenre, &QToolButton::clicked, this, &FieldRules::SBSelectGenreClick);
  connect(page.SpeedButton1, &QToolButton::clicked, this, &FieldRules::SpeedButton1Click);

  for (QLineEdit* edit : {page.E_TI_BookTitle, page.E_TI_Genre, page.E_TI_Language, page.E_DI_ID})
    connect(edit, &QLineEdit::textChanged, this, [this, edit] { E_TI_GenreChange(edit); });
  ShowRequiredFields();
  m_date = page.ME_Date;
}

void FieldRules::ShowRequiredFields() {
  for (QLineEdit* edit : {m_page.E_TI_BookTitle, m_page.E_TI_Genre, m_page.E_TI_Language, m_page.E_DI_ID})
    E_TI_GenreChange(edit);
}

void FieldRules::AddEnterMovesOn(QWidget* control) {
  m_enterMovesOn.insert(control);
  Watch(control);
}

void FieldRules::AddShiftOpensBooks(QWidget* control) {
  m_shiftOpensBooks.insert(control);
  Watch(control);
}

void FieldRules::AddArrowButton(QWidget* button) {
  m_arrowButtons.insert(button);
  Watch(button);
}

void FieldRules::Watch(QWidget* control) {
  // A control that follows several rules is watched once.
  control->removeEventFilter(this);
  control->installEventFilter(this);
}

bool FieldRules::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_date && event->type() == QEvent::FocusIn) {
    // This flag is set when a failed leave sent the focus back; the saved text is kept, so Escape
    // still restores the text this visit began with.
    if (m_returningToDate) {
      m_returningToDate = false;  // still the same visit: Esc restores the text of its start
    } else if (IsMoveWithinWindow(static_cast<QFocusEvent*>(event)->reason())) {
      m_dateOnEntry = m_date->text();
    }
    return false;
  }
  if (watched == m_date && event->type() == QEvent::FocusOut) {
    // m_dateChecking is set while a message box is open, so the focus change that box causes does
    // not start the check again.
    if (!m_dateChecking && IsMoveWithinWindow(static_cast<QFocusEvent*>(event)->reason())) {
      if (DateMaskAllowsLeaving()) {
        ME_DateExit();
      } else {
        // Focus cannot be kept from inside FocusOut, so it is handed back after the event loop
        // turns.
        m_returningToDate = true;
        FocusLater(m_date);
      }
    }
    return false;
  }
  if (event->type() != QEvent::KeyPress) return false;
  const auto* key = static_cast<QKeyEvent*>(event);

  if (m_arrowButtons.contains(watched)) return ArrowNavigation(static_cast<QWidget*>(watched), key);
  if (watched == m_date && DateFieldKey(key)) return true;
  // F3 clicks the button without returning; the key then matches neither the Shift rule nor the
  // Enter rule, so the field still receives it.
  if (key->key() == Qt::Key_F3 && key->modifiers() == Qt::NoModifier) {
    if (watched == m_page.E_TI_Genre) m_page.SBSelectGenre->click();
    if (watched == m_page.E_DI_ID) m_page.SpeedButton1->click();
  }
  if (ShiftRule(watched, key)) return true;
  if (!IsEnter(key)) return false;

  if (watched == m_page.E_TI_Genre) {
    if (Filled(m_page.E_TI_Genre)) {
      FocusNext(m_page.E_TI_Genre);
    } else {
      m_page.SBSelectGenre->click();
    }
    return true;
  }
  if (watched == m_page.E_DI_ID) {
    QLineEdit* id = m_page.E_DI_ID;
    // An empty identifier is filled only after the user answers Yes; the focus moves on whatever
    // the answer.
    if (!Filled(id) && m_dialogs.AskYesNo(tr("Confirm"), tr("Fill ID?"))) SetFieldText(id, NewDocumentId());
    FocusNext(id);
    return true;
  }
  if (AuthorGridEnter(watched)) return true;
  return EnterRule(watched);
}

bool FieldRules::ShiftRule(QObject* watched, const QKeyEvent* key) {
  if (!(key->modifiers() & Qt::ShiftModifier)) return false;
  if (key->key() != Qt::Key_Up && key->key() != Qt::Key_Down) return false;
  // Only controls registered through AddShiftOpensBooks react; a line edit still receives the key
  // after the signal, because only combo boxes have it consumed.
  if (!m_shiftOpensBooks.contains(watched)) return false;
  if (key->key() == Qt::Key_Up) {
    emit previousBookRequested();
  } else {
    emit nextBookRequested();
  }
  // The character-set box now shows the newly opened book's code page; moving its selection as
  // well would declare a code page the bytes are not in.
  return qobject_cast<QComboBox*>(watched) != nullptr;
}

bool FieldRules::EnterRule(QObject* watched) {
  if (!m_enterMovesOn.contains(watched)) return false;
  FocusNext(static_cast<QWidget*>(watched));
  return true;
}

bool FieldRules::AuthorGridEnter(QObject* watched) {
  // Rows 1 to 4 by index 0 to 3; the last row's middle name follows the plain rule.
  int row = -1;
  QLineEdit* self = nullptr;
  for (int r = 0; r < 4; ++r) {
    for (QLineEdit* field : m_authors[static_cast<std::size_t>(r)]) {
      if (field == watched) {
        row = r;
        self = field;
      }
    }
  }
  // Row 4's middle name has no row below it, so it falls through to EnterRule.
  if (!self || self == m_authors[3][2]) return false;
  const auto& fields = m_authors[static_cast<std::size_t>(row)];
  QLineEdit* last = fields[0];
  QLineEdit* first = fields[1];
  QWidget* genre = m_page.E_TI_Genre;
  const auto focus = [](QWidget* target) { target->setFocus(Qt::TabFocusReason); };

  if (self == last || row == 3) {
    // A last name, or the first name of the last row: on when filled, else the genre.
    if (Filled(self)) {
      FocusNext(self);
    } else {
      focus(genre);
    }
  } else if (Filled(first)) {
    FocusNext(self);
  } else if (Filled(last)) {
    focus(m_authors[static_cast<std::size_t>(row) + 1][0]);
  } else {
    focus(genre);
  }
  return true;
}

bool FieldRules::ArrowNavigation(QWidget* button, const QKeyEvent* key) {
  // Push buttons move the focus within their own parent with every arrow key, Shift or not.
  int step = 0;
  if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Left) step = -1;
  if (key->key() == Qt::Key_Down || key->key() == Qt::Key_Right) step = 1;
  if (step == 0) return false;
  QList<QWidget*> siblings;
  // The siblings are the visible, enabled, tab-focusable children, in the parent's child order
  // rather than the tab order.
  for (QObject* child : button->parentWidget()->children()) {
    auto* widget = qobject_cast<QWidget*>(child);
    if (widget && widget->isVisible() && widget->isEnabled() && (widget->focusPolicy() & Qt::TabFocus))
      siblings << widget;
  }
  const qsizetype at = siblings.indexOf(button);
  // A button that is not found, or is alone, still swallows the arrow, so the focus stays where it
  // is.
  if (at < 0 || siblings.size() < 2) return true;
  // Adding the size before the modulo wraps in both directions: with three siblings, Up on the
  // first gives (0 - 1 + 3) % 3 = 2, which is the last.
  const qsizetype next = (at + step + siblings.size()) % siblings.size();
  siblings[next]->setFocus(Qt::TabFocusReason);
  return true;
}

bool FieldRules::DateFieldKey(const QKeyEvent* key) {
  if (key->key() != Qt::Key_Escape) return false;
  // Escape restores the text saved when the focus entered the date, and the key is consumed.
  m_date->setText(m_dateOnEntry);
  return true;
}

bool FieldRules::DateMaskAllowsLeaving() {
  if (m_date->text() == m_dateOnEntry) return true;
  const QString text = m_date->displayText();
  // With the page's mask, positions 6 to 9 of the display text are the year after "dd.mm."; a
  // blank in the year keeps the focus, while blank day or month digits may be left.
  if (!text.mid(6, 4).contains(QLatin1Char('_'))) return true;
  m_dateChecking = true;
  QApplication::beep();
  m_dialogs.ShowMessage(QStringLiteral("Pellimore"),
                        tr("Invalid input value.  Use escape key to abandon changes"));
  m_dateChecking = false;
  return false;
}

void FieldRules::ME_DateExit() {
  // A day the month does not have, or the year 0000, is as wrong as a 32nd day: the value goes
  // into the document's date value, which must be a real day.
  const QString text = DateText(m_date);
  // A date that fails to parse only shows a message; unlike an unfilled year, the focus is not
  // sent back.
  if (!MaskedDate::Parse(QStringToWorking(m_platform.codePage, text), m_platform.DateSeparator())) {
    m_dateChecking = true;
    m_dialogs.ShowMessage(QStringLiteral("Pellimore"), tr("date is wrong"));
    m_dateChecking = false;
    return;
  }
  // A valid date fills the free-text date only when that field is empty, and it is flagged
  // modified so ReadHeader takes it.
  if (m_page.E_DI_Date->text().isEmpty()) SetFieldText(m_page.E_DI_Date, text);
}

void FieldRules::E_TI_GenreChange(QLineEdit* edit) {
  QPalette palette = edit->palette();
  // The non-empty colour comes from the genre field's window palette, the same for all four
  // fields, and it replaces any pink left behind.
  palette.setColor(QPalette::Base, edit->text().isEmpty()
                                       ? m_requiredColour
                                       : m_page.E_TI_Genre->window()->palette().color(QPalette::Base));
  edit->setPalette(palette);
}

void FieldRules::SpeedButton1Click() {
  QLineEdit* id = m_page.E_DI_ID;
  if (Filled(id) && !m_dialogs.AskYesNo(tr("Confirm"), tr("Replace ID?"))) return;
  SetFieldText(id, NewDocumentId());
}

void FieldRules::SBSelectGenreClick() {
  QLineEdit* genre = m_page.E_TI_Genre;
  const CodePage& page = m_platform.codePage;
  QStringList lines;
  const FilePath listPath = DataFilePath(m_folders, "FictionBookGenres.txt");
  QFile list(PathToQString(listPath));
  // A missing list file gives an empty picker without any message; a file that exists but cannot
  // be opened shows its error, and the picker still opens.
  if (list.exists()) {
    if (list.open(QIODevice::ReadOnly)) {
      const QByteArray bytes = list.readAll();
      for (const std::string& line :
           GenreListLines(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size()))))
        lines << WorkingToQString(page, line);
    } else {
      m_dialogs.ShowMessage(QStringLiteral("Pellimore"),
                            list.fileName() + QStringLiteral(": ") + list.errorString());
    }
  }
  const GenreNames names = GenreNames::Load(DataFilePath(m_folders, "FictionBookGenreNames.txt"));

  TFGenreList picker(lines, names, m_russian(), genre->window());
  QStringList chosen;
  // The field's current genres, split in the working code page, are preselected; on OK they are
  // joined back and the field is flagged modified, and on Cancel it is left as it was.
  for (const std::string& entry : SplitGenreField(QStringToWorking(page, genre->text())))
    chosen << WorkingToQString(page, entry);
  picker.setChosen(chosen);
  if (picker.exec() == QDialog::Accepted) {
    std::vector<std::string> entries;
    for (const QString& entry : picker.chosen()) entries.push_back(QStringToWorking(page, entry));
    SetFieldText(genre, WorkingToQString(page, JoinGenreField(entries)));
  }
  genre->setFocus(Qt::OtherFocusReason);
}

void FieldRules::FocusNext(QWidget* from) {
  // The window's own Tab handling: the next tab stop in its tab order, round to the first.
  QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
  // This Tab passes through eventFilter too, which lets it continue because it is neither Enter
  // nor Shift with an arrow.
  QCoreApplication::sendEvent(from, &tab);
}

void FieldRules::FocusLater(QWidget* widget) {
  // The zero-delay shot runs once the current focus change has finished, and it is dropped if the
  // widget, its context object, is destroyed first.
  QTimer::singleShot(0, widget, [widget] { widget->setFocus(Qt::OtherFocusReason); });
}

void FieldRules::SetFieldText(QLineEdit* edit, const QString& text) {
  edit->setText(text);
  edit->setModified(true);  // taken back into the header record
}

}  // namespace pellimore

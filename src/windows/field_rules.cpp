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
#include <filesystem>

#include "text/genre_field.h"
#include "text/masked_date.h"
#include "text/platform.h"
#include "windows/genre_list.h"
#include "windows/genre_names.h"
#include "windows/main_window.h"
#include "windows/text_bridge.h"

namespace pellimore {

namespace {

// Enter moves on to the next tab stop.
const char* const kPlainEnterFields[] = {
    "E_TI_BookTitle", "E_TI_AMName4", "E_TI_Language", "E_CoverPage",  "ME_Date",       "E_DI_Date",
    "E_DI_Version",   "E_DI_Src_Url", "RB3",           "RB4",          "RB5",           "E_DI_LName",
    "E_DI_FName",     "E_DI_MName",   "E_DI_NickName", "E_DI_EMail",   "E_DI_HomePage", "RadioButton1",
    "RadioButton2",   "ComboBox2",    "RadioButton3",  "RadioButton4", "E_Dir_To_Save", "RadioButton5",
    "RadioButton6",   "ChBZip",
};
// Enter follows the author grid.
const char* const kAuthorGridFields[] = {
    "E_TI_ALName",  "E_TI_AFName",  "E_TI_AMName",  "E_TI_ALName2", "E_TI_AFName2", "E_TI_AMName2",
    "E_TI_ALName3", "E_TI_AFName3", "E_TI_AMName3", "E_TI_ALName4", "E_TI_AFName4",
};
// Shift+Up and Shift+Down open the previous and next book.
const char* const kShiftRuleFields[] = {
    "E_TI_BookTitle", "E_TI_ALName",  "E_TI_AFName",   "E_TI_AMName",  "E_TI_ALName2", "E_TI_AFName2",
    "E_TI_AMName2",   "E_TI_ALName3", "E_TI_AFName3",  "E_TI_AMName3", "E_TI_ALName4", "E_TI_AFName4",
    "E_TI_AMName4",   "E_TI_Genre",   "E_TI_Language", "E_CoverPage",  "ME_Date",      "E_DI_Date",
    "E_DI_Version",   "E_DI_Src_Url", "E_DI_ID",       "E_DI_LName",   "E_DI_FName",   "E_DI_MName",
    "E_DI_NickName",  "E_DI_EMail",   "ComboBox2",
};
const char* const kRequiredFields[] = {"E_TI_BookTitle", "E_TI_Genre", "E_TI_Language", "E_DI_ID"};
const char* const kPushButtons[] = {"ButSave", "ButNext", "ButPrev"};

bool IsEnter(const QKeyEvent* key) {
  const Qt::KeyboardModifiers modifiers = key->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
  return (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && modifiers == Qt::NoModifier;
}

// Whether the focus moves inside the window, as opposed to the window losing or regaining it.
bool IsMoveWithinWindow(Qt::FocusReason reason) {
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

FieldRules::FieldRules(TForm1& window) : QObject(&window), m_window(window) {
  setObjectName(QStringLiteral("FieldRules"));
  for (const char* name : kPlainEnterFields) Watch(name);
  for (const char* name : kAuthorGridFields) Watch(name);
  for (const char* name : kShiftRuleFields) Watch(name);
  for (const char* name : kPushButtons) Watch(name);

  // Speed buttons are clicked, never tabbed to.
  for (const char* name : {"SBSelectGenre", "SpeedButton1"}) Control(name)->setFocusPolicy(Qt::NoFocus);
  connect(Control<QToolButton>("SBSelectGenre"), &QToolButton::clicked, this,
          &FieldRules::SBSelectGenreClick);
  connect(Control<QToolButton>("SpeedButton1"), &QToolButton::clicked, this, &FieldRules::SpeedButton1Click);

  for (const char* name : kRequiredFields) {
    auto* edit = Control<QLineEdit>(name);
    connect(edit, &QLineEdit::textChanged, this, [this, edit] { E_TI_GenreChange(edit); });
    E_TI_GenreChange(edit);
  }
  m_date = Control<QLineEdit>("ME_Date");
}

template <class T>
T* FieldRules::Control(const char* name) const {
  T* control = m_window.findChild<T*>(QLatin1String(name));
  Q_ASSERT(control);
  return control;
}

void FieldRules::Watch(const char* name) {
  // A control named in several lists is watched once.
  QWidget* control = Control(name);
  control->removeEventFilter(this);
  control->installEventFilter(this);
}

bool FieldRules::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_date && event->type() == QEvent::FocusIn) {
    if (m_returningToDate) {
      m_returningToDate = false;  // still the same visit: Esc restores the text of its start
    } else if (IsMoveWithinWindow(static_cast<QFocusEvent*>(event)->reason())) {
      m_dateOnEntry = m_date->text();
    }
    return false;
  }
  if (watched == m_date && event->type() == QEvent::FocusOut) {
    if (!m_dateChecking && IsMoveWithinWindow(static_cast<QFocusEvent*>(event)->reason())) {
      if (DateMaskAllowsLeaving()) {
        ME_DateExit();
      } else {
        m_returningToDate = true;
        FocusLater(m_date);
      }
    }
    return false;
  }
  if (event->type() != QEvent::KeyPress) return false;
  const auto* key = static_cast<QKeyEvent*>(event);
  const QString name = watched->objectName();

  if (name.startsWith(QLatin1String("But"))) return ArrowNavigation(static_cast<QWidget*>(watched), key);
  if (watched == m_date && DateFieldKey(key)) return true;
  if (key->key() == Qt::Key_F3 && key->modifiers() == Qt::NoModifier) {
    if (name == QLatin1String("E_TI_Genre")) Control<QToolButton>("SBSelectGenre")->click();
    if (name == QLatin1String("E_DI_ID")) Control<QToolButton>("SpeedButton1")->click();
  }
  if (ShiftRule(watched, key)) return true;
  if (!IsEnter(key)) return false;

  if (name == QLatin1String("E_TI_Genre")) {
    if (Filled(Control<QLineEdit>("E_TI_Genre"))) {
      FocusNext(Control("E_TI_Genre"));
    } else {
      Control<QToolButton>("SBSelectGenre")->click();
    }
    return true;
  }
  if (name == QLatin1String("E_DI_ID")) {
    auto* id = Control<QLineEdit>("E_DI_ID");
    if (!Filled(id) && m_window.dialogs().AskYesNo(tr("Confirm"), tr("Fill ID?")))
      SetFieldText(id, NewDocumentId());
    FocusNext(id);
    return true;
  }
  if (AuthorGridEnter(name)) return true;
  return EnterRule(watched);
}

bool FieldRules::ShiftRule(QObject* watched, const QKeyEvent* key) {
  if (!(key->modifiers() & Qt::ShiftModifier)) return false;
  if (key->key() != Qt::Key_Up && key->key() != Qt::Key_Down) return false;
  const QString name = watched->objectName();
  bool shiftRuleField = false;
  for (const char* field : kShiftRuleFields) shiftRuleField = shiftRuleField || name == QLatin1String(field);
  if (!shiftRuleField) return false;
  m_window.action(QLatin1String(key->key() == Qt::Key_Up ? "Act_Prev" : "Act_next"))->trigger();
  // The character-set box now shows the newly opened book's code page; moving its selection as
  // well would declare a code page the bytes are not in.
  return qobject_cast<QComboBox*>(watched) != nullptr;
}

bool FieldRules::EnterRule(QObject* watched) {
  for (const char* field : kPlainEnterFields) {
    if (watched->objectName() == QLatin1String(field)) {
      FocusNext(static_cast<QWidget*>(watched));
      return true;
    }
  }
  return false;
}

bool FieldRules::AuthorGridEnter(const QString& name) {
  static const QRegularExpression kGridField(QStringLiteral("^E_TI_A([LFM])Name([234]?)$"));
  const QRegularExpressionMatch match = kGridField.match(name);
  if (!match.hasMatch() || name == QLatin1String("E_TI_AMName4")) return false;
  const QString rowSuffix = match.captured(2);
  const int row = rowSuffix.isEmpty() ? 1 : rowSuffix.toInt();
  const auto field = [this](const char* kind, int n) {
    const QString fieldName =
        QStringLiteral("E_TI_A%1Name%2").arg(QLatin1String(kind), n == 1 ? QString() : QString::number(n));
    return m_window.findChild<QLineEdit*>(fieldName);
  };
  auto* self = m_window.findChild<QLineEdit*>(name);
  QLineEdit* last = field("L", row);
  QLineEdit* first = field("F", row);
  QWidget* genre = Control("E_TI_Genre");
  const auto focus = [](QWidget* target) { target->setFocus(Qt::TabFocusReason); };

  if (self == last || row == 4) {
    // A last name, or the first name of the last row: on when filled, else the genre.
    if (Filled(self)) {
      FocusNext(self);
    } else {
      focus(genre);
    }
  } else if (Filled(first)) {
    FocusNext(self);
  } else if (Filled(last)) {
    focus(field("L", row + 1));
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
  for (QObject* child : button->parentWidget()->children()) {
    auto* widget = qobject_cast<QWidget*>(child);
    if (widget && widget->isVisible() && widget->isEnabled() && (widget->focusPolicy() & Qt::TabFocus))
      siblings << widget;
  }
  const qsizetype at = siblings.indexOf(button);
  if (at < 0 || siblings.size() < 2) return true;
  const qsizetype next = (at + step + siblings.size()) % siblings.size();
  siblings[next]->setFocus(Qt::TabFocusReason);
  return true;
}

bool FieldRules::DateFieldKey(const QKeyEvent* key) {
  if (key->key() != Qt::Key_Escape) return false;
  m_date->setText(m_dateOnEntry);
  return true;
}

bool FieldRules::DateMaskAllowsLeaving() {
  if (m_date->text() == m_dateOnEntry) return true;
  const QString text = m_date->displayText();
  if (!text.mid(6, 4).contains(QLatin1Char('_'))) return true;
  m_dateChecking = true;
  QApplication::beep();
  m_window.dialogs().ShowMessage(QStringLiteral("Pellimore"),
                                 tr("Invalid input value.  Use escape key to abandon changes"));
  m_dateChecking = false;
  return false;
}

void FieldRules::ME_DateExit() {
  // A day the month does not have, or the year 0000, is as wrong as a 32nd day: the value goes
  // into the document's date value, which must be a real day.
  const QString text = DateText(m_date);
  if (!MaskedDate::Parse(QStringToWorking(m_window.workspace().platform.codePage, text),
                         m_window.workspace().platform.DateSeparator())) {
    m_dateChecking = true;
    m_window.dialogs().ShowMessage(QStringLiteral("Pellimore"), tr("date is wrong"));
    m_dateChecking = false;
    return;
  }
  auto* dateText = Control<QLineEdit>("E_DI_Date");
  if (dateText->text().isEmpty()) SetFieldText(dateText, text);
}

void FieldRules::E_TI_GenreChange(QLineEdit* edit) {
  QPalette palette = edit->palette();
  palette.setColor(QPalette::Base,
                   edit->text().isEmpty() ? m_requiredColour : m_window.palette().color(QPalette::Base));
  edit->setPalette(palette);
}

void FieldRules::SpeedButton1Click() {
  auto* id = Control<QLineEdit>("E_DI_ID");
  if (Filled(id) && !m_window.dialogs().AskYesNo(tr("Confirm"), tr("Replace ID?"))) return;
  SetFieldText(id, NewDocumentId());
}

void FieldRules::SBSelectGenreClick() {
  auto* genre = Control<QLineEdit>("E_TI_Genre");
  QStringList lines;
  const std::filesystem::path listPath = DataFilePath(m_window.folders(), "FictionBookGenres.txt");
  QFile list(PathToQString(listPath.native()));
  if (list.exists()) {
    if (list.open(QIODevice::ReadOnly)) {
      const QByteArray bytes = list.readAll();
      for (const std::string& line :
           GenreListLines(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size()))))
        lines << WorkingToQString(m_window.workspace().platform.codePage, line);
    } else {
      m_window.dialogs().ShowMessage(QStringLiteral("Pellimore"),
                                     list.fileName() + QStringLiteral(": ") + list.errorString());
    }
  }
  const GenreNames names = GenreNames::Load(DataFilePath(m_window.folders(), "FictionBookGenreNames.txt"));
  const bool russian = m_window.action(QStringLiteral("Act_SelLangRu"))->isChecked();

  TFGenreList picker(lines, names, russian, &m_window);
  QStringList chosen;
  for (const std::string& entry :
       SplitGenreField(QStringToWorking(m_window.workspace().platform.codePage, genre->text())))
    chosen << WorkingToQString(m_window.workspace().platform.codePage, entry);
  picker.setChosen(chosen);
  if (picker.exec() == QDialog::Accepted) {
    std::vector<std::string> entries;
    for (const QString& entry : picker.chosen())
      entries.push_back(QStringToWorking(m_window.workspace().platform.codePage, entry));
    SetFieldText(genre, WorkingToQString(m_window.workspace().platform.codePage, JoinGenreField(entries)));
  }
  genre->setFocus(Qt::OtherFocusReason);
}

void FieldRules::FocusNext(QWidget* from) {
  // The window's own Tab handling: the next tab stop in its tab order, round to the first.
  QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
  QCoreApplication::sendEvent(from, &tab);
}

void FieldRules::FocusLater(QWidget* widget) {
  QTimer::singleShot(0, widget, [widget] { widget->setFocus(Qt::OtherFocusReason); });
}

void FieldRules::SetFieldText(QLineEdit* edit, const QString& text) {
  edit->setText(text);
  edit->setModified(true);  // taken back into the header record
}

}  // namespace pellimore

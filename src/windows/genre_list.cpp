/*
 * Builds the genre picker dialog in code and wires its keys. Each genre line becomes an item that
 * shows the line with its looked-up name and keeps the bare line in the user role. Adding copies
 * that bare line into the chosen list, and adding a line already chosen accepts the dialog
 * instead. Enter in the genre list adds its selection, Enter in the filter box adds the first
 * visible item, and F3 accepts. BuildLayout must run before CreateActions, which fills the tool
 * row that BuildLayout leaves empty.
 */
#include "windows/genre_list.h"

#include <QAction>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "windows/genre_names.h"
#include "windows/modern_look.h"

namespace pellimore {

namespace {

bool IsEnter(const QKeyEvent* key) { return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter; }

}  // namespace

TFGenreList::TFGenreList(const QStringList& genreLines, const GenreNames& names, bool russian,
                         QWidget* parent)
    : QDialog(parent) {
  setObjectName(QStringLiteral("FGenreList"));
  setWindowTitle(tr("Genre"));
  // The dialog outlives closing, so the caller can read chosen() after it is dismissed.
  setAttribute(Qt::WA_DeleteOnClose, false);
  BuildLayout();
  CreateActions();
  for (const QString& line : genreLines) {
    const QString name = names.Name(line, russian);
    auto* item =
        new QListWidgetItem(name.isEmpty() ? line : line + QStringLiteral(" \u2014 ") + name, ListBox1);
    item->setData(Qt::UserRole, line);
  }
  if (IsModernWindows()) {
    Tint(this);
    TintContainers(this);
  }
  resize(420, 480);
}

void TFGenreList::BuildLayout() {
  auto* layout = new QVBoxLayout(this);
  E_Filter = new QLineEdit(this);
  E_Filter->setObjectName(QStringLiteral("E_Filter"));
  E_Filter->setPlaceholderText(tr("Filter"));
  E_Filter->setClearButtonEnabled(true);
  layout->addWidget(E_Filter);

  ListBox1 = new QListWidget(this);
  ListBox1->setObjectName(QStringLiteral("ListBox1"));
  ListBox2 = new QListWidget(this);
  ListBox2->setObjectName(QStringLiteral("ListBox2"));
  ListBox2->setMaximumHeight(140);
  for (QListWidget* list : {ListBox1, ListBox2}) list->setSelectionMode(QAbstractItemView::SingleSelection);
  // The genre list takes three parts of the spare height to the chosen list's one, and the chosen
  // list is capped at 140 pixels.
  layout->addWidget(ListBox1, 3);

  auto* tools = new QHBoxLayout;
  tools->setObjectName(QStringLiteral("ToolBarGenres"));
  layout->addLayout(tools);
  auto* chosenLabel = new QLabel(tr("Genres of the book:"), this);
  chosenLabel->setObjectName(QStringLiteral("LabelChosen"));
  layout->addWidget(chosenLabel);
  layout->addWidget(ListBox2, 1);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  ButOk = new QPushButton(tr("Ok (F3)"), this);
  ButOk->setObjectName(QStringLiteral("ButOk"));
  ButCancel = new QPushButton(tr("Cancel"), this);
  ButCancel->setObjectName(QStringLiteral("ButCancel"));
  for (QPushButton* button : {ButOk, ButCancel}) {
    // Enter in the lists adds a genre; it must not press a button.
    button->setAutoDefault(false);
    button->setDefault(false);
    buttons->addWidget(button);
  }
  layout->addLayout(buttons);
  connect(ButOk, &QPushButton::clicked, this, &QDialog::accept);
  connect(ButCancel, &QPushButton::clicked, this, &QDialog::reject);

  connect(E_Filter, &QLineEdit::textChanged, this, &TFGenreList::ApplyFilter);
  connect(ListBox1, &QListWidget::itemDoubleClicked, this, &TFGenreList::Act_AddExecute);
  ListBox1->installEventFilter(this);
  E_Filter->installEventFilter(this);
}

QAction* TFGenreList::MakeAction(const char* name, const char* caption, QKeySequence key) {
  auto* action = new QAction(tr(caption), this);
  action->setObjectName(QLatin1String(name));
  // The tooltip repeats the translated caption. The window context makes the shortcut work from
  // any widget in the dialog, and addAction registers it because no menu holds the action.
  action->setToolTip(action->text());
  action->setShortcut(key);
  action->setShortcutContext(Qt::WindowShortcut);
  addAction(action);
  return action;
}

void TFGenreList::CreateActions() {
  // Captions are only marked with QT_TR_NOOP here; MakeAction translates them through tr.
  Act_Add = MakeAction("Act_Add", QT_TR_NOOP("Add to doc"));
  Act_Delete = MakeAction("Act_Delete", QT_TR_NOOP("Delete"));
  Act_Clear = MakeAction("Act_Clear", QT_TR_NOOP("Clear"));
  Act_Ok = MakeAction("Act_Ok", QT_TR_NOOP("Ok"), QKeySequence(Qt::Key_F3));
  connect(Act_Add, &QAction::triggered, this, &TFGenreList::Act_AddExecute);
  connect(Act_Delete, &QAction::triggered, this, &TFGenreList::Act_DeleteExecute);
  connect(Act_Clear, &QAction::triggered, this, &TFGenreList::Act_ClearExecute);
  connect(Act_Ok, &QAction::triggered, this, &TFGenreList::Act_OkExecute);

  // The tool row laid out by BuildLayout is found by its object name among the dialog's
  // descendants.
  auto* tools = findChild<QHBoxLayout*>(QStringLiteral("ToolBarGenres"));
  for (QAction* action : {Act_Add, Act_Delete, Act_Clear}) {
    auto* button = new QToolButton(this);
    // Drops the four-character Act_ prefix: Act_Delete gives the button name SBDelete.
    button->setObjectName(QStringLiteral("SB") + action->objectName().mid(4));
    button->setDefaultAction(action);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    tools->addWidget(button);
  }
  tools->addStretch();
}

void TFGenreList::setChosen(const QStringList& entries) {
  ListBox2->clear();
  ListBox2->addItems(entries);
}

QStringList TFGenreList::chosen() const {
  QStringList entries;
  for (int i = 0; i < ListBox2->count(); ++i) entries << ListBox2->item(i)->text();
  return entries;
}

void TFGenreList::Act_AddExecute() {
  const QList<QListWidgetItem*> selected = ListBox1->selectedItems();
  if (selected.isEmpty()) return;
  const QString genre = selected.first()->data(Qt::UserRole).toString();
  for (const QString& entry : chosen()) {
    // The comparison ignores case, so a genre already chosen in any case is not added twice;
    // adding it again accepts the dialog through the Ok button.
    if (entry.compare(genre, Qt::CaseInsensitive) == 0) {
      ButOk->click();
      return;
    }
  }
  ListBox2->addItem(genre);
}

void TFGenreList::Act_DeleteExecute() {
  const QList<QListWidgetItem*> selected = ListBox2->selectedItems();
  // Deleting the item removes it from the list; single selection leaves at most one selected.
  if (!selected.isEmpty()) delete selected.first();
}

void TFGenreList::Act_ClearExecute() { ListBox2->clear(); }

void TFGenreList::Act_OkExecute() { ButOk->click(); }

void TFGenreList::ApplyFilter(const QString& filter) {
  // Surrounding spaces are ignored, and an empty filter shows every genre. The match is a
  // case-insensitive substring of the shown text, so it finds codes and names alike.
  const QString wanted = filter.trimmed();
  for (int i = 0; i < ListBox1->count(); ++i) {
    QListWidgetItem* item = ListBox1->item(i);
    item->setHidden(!wanted.isEmpty() && !item->text().contains(wanted, Qt::CaseInsensitive));
  }
}

void TFGenreList::AddFirstMatch() {
  for (int i = 0; i < ListBox1->count(); ++i) {
    QListWidgetItem* item = ListBox1->item(i);
    if (item->isHidden()) continue;
    // In single-selection mode, making the item current also selects it, which Act_AddExecute
    // reads; when nothing is visible, nothing is added.
    ListBox1->setCurrentItem(item);
    Act_AddExecute();
    return;
  }
}

void TFGenreList::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Focus starts in the genre list, so arrow keys and Enter work there at once.
  ListBox1->setFocus();
}

bool TFGenreList::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && IsEnter(static_cast<QKeyEvent*>(event))) {
    if (watched == ListBox1) {
      Act_AddExecute();
      // Consuming Enter keeps the key from reaching the list or the dialog.
      return true;
    }
    if (watched == E_Filter) {
      AddFirstMatch();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace pellimore

/*
 * Holds the book's series as rows of a two-column table and turns rows back into SeriesEntry
 * values when asked. Each row's level and its other attributes ride as data on the name item.
 * Filling, adding, removing and moving all go through PutRow and RowEntry, and each of them ends
 * with LabelRows so the labels follow the levels. The m_filling flag marks changes the widget
 * makes itself, so only the user's typing or a button click sets m_modified; setSeries clears it
 * again. ShowTexts sets every visible text and runs again on a language change.
 */
#include "windows/series_table.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "windows/text_bridge.h"

namespace pellimore {

namespace {

constexpr int kNameColumn = 0;
constexpr int kNumberColumn = 1;
// The name item carries what the table does not show.
constexpr int kLevelRole = Qt::UserRole;
// Stored as a working-page string and read back through QStringToHeaderText, so attributes the
// table never shows come back unchanged.
constexpr int kOtherAttributesRole = Qt::UserRole + 1;

// Each button is parented to the whole widget; the layout built in the constructor places it.
QToolButton* Button(QWidget* parent) {
  auto* button = new QToolButton(parent);
  button->setAutoRaise(true);
  // The table gives way to the buttons' texts, which are longer in some languages.
  button->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
  return button;
}

}  // namespace

SeriesTable::SeriesTable(const CodePage& page, QWidget* parent) : QWidget(parent), m_page(page) {
  setObjectName(QStringLiteral("SeriesTable"));
  m_table = new QTableWidget(0, 2, this);
  m_table->setObjectName(QStringLiteral("SeriesRows"));

  m_table->horizontalHeader()->setSectionResizeMode(kNameColumn, QHeaderView::Stretch);
  m_table->horizontalHeader()->setSectionResizeMode(kNumberColumn, QHeaderView::ResizeToContents);
  // Rows are one text line high plus 4 pixels, and the height limit below lets the header and
  // three rows show before the table scrolls.
  m_table->verticalHeader()->setDefaultSectionSize(m_table->fontMetrics().height() + 4);
  m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
  m_table->setSelectionMode(QAbstractItemView::SingleSelection);
  m_table->setMaximumHeight(m_table->horizontalHeader()->sizeHint().height() +
                            3 * m_table->verticalHeader()->defaultSectionSize() + 4);

  m_add = Button(this);
  m_remove = Button(this);
  m_up = Button(this);
  m_down = Button(this);
  // Must follow the creation of the buttons, since it sets their texts and hints.
  ShowTexts();
  auto* buttons = new QVBoxLayout;
  buttons->setSpacing(0);
  for (QToolButton* button : {m_add, m_remove, m_up, m_down}) buttons->addWidget(button);
  buttons->addStretch();
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);
  layout->addWidget(m_table, 1);
  layout->addLayout(buttons);

  connect(m_add, &QToolButton::clicked, this, &SeriesTable::AddRow);
  connect(m_remove, &QToolButton::clicked, this, &SeriesTable::RemoveRow);
  connect(m_up, &QToolButton::clicked, this, [this] { MoveRow(-1); });
  connect(m_down, &QToolButton::clicked, this, [this] { MoveRow(1); });
  // The guard keeps changes made while filling or moving rows from counting as user edits.
  connect(m_table, &QTableWidget::itemChanged, this, [this] {
    if (!m_filling) Touch();
  });
}

void SeriesTable::setSeries(const std::vector<SeriesEntry>& series) {
  m_filling = true;
  m_table->setRowCount(0);
  for (const SeriesEntry& entry : series) PutRow(m_table->rowCount(), entry);
  LabelRows();
  m_filling = false;
  // Cleared last, after filling ends, so the table counts as untouched whatever the filling did.
  m_modified = false;
}

std::vector<SeriesEntry> SeriesTable::series() const {
  std::vector<SeriesEntry> series;
  for (int row = 0; row < m_table->rowCount(); ++row) series.push_back(RowEntry(row));
  return series;
}

void SeriesTable::PutRow(int row, const SeriesEntry& entry) {
  // The caller's flag is saved and restored, so a PutRow inside setSeries does not end its filling
  // early.
  const bool filling = m_filling;
  m_filling = true;
  m_table->insertRow(row);
  auto* name = new QTableWidgetItem(WorkingToQString(m_page, entry.name));
  name->setData(kLevelRole, entry.level);
  name->setData(kOtherAttributesRole, WorkingToQString(m_page, entry.otherAttributes));
  m_table->setItem(row, kNameColumn, name);
  m_table->setItem(row, kNumberColumn, new QTableWidgetItem(WorkingToQString(m_page, entry.number)));
  m_filling = filling;
}

// A cell with no item leaves that part of the entry default-constructed.
SeriesEntry SeriesTable::RowEntry(int row) const {
  SeriesEntry entry;
  if (const QTableWidgetItem* name = m_table->item(row, kNameColumn)) {
    entry.name = QStringToHeaderText(m_page, name->text());
    entry.level = name->data(kLevelRole).toInt();
    entry.otherAttributes = QStringToHeaderText(m_page, name->data(kOtherAttributesRole).toString());
  }
  if (const QTableWidgetItem* number = m_table->item(row, kNumberColumn))
    entry.number = QStringToHeaderText(m_page, number->text());
  return entry;
}

// Row labels count the series: "1", "2", and "2.1" for a series nested in the second.
void SeriesTable::LabelRows() {
  // One counter per level of the current chain. Levels 0, 1, 1, 0 give "1", "1.1", "1.2", "2": the
  // resize drops deeper counters, so a new sibling restarts the numbering below it. A level more
  // than one deeper than the row above is clamped, so level 3 after a level-0 row is labelled as
  // level 1.
  std::vector<int> counters;
  for (int row = 0; row < m_table->rowCount(); ++row) {
    const int level = std::min(RowEntry(row).level, static_cast<int>(counters.size()));
    counters.resize(static_cast<std::size_t>(level) + 1, 0);
    ++counters.back();
    QString label;
    for (int counter : counters)
      label += (label.isEmpty() ? QString() : QStringLiteral(".")) + QString::number(counter);
    m_table->setVerticalHeaderItem(row, new QTableWidgetItem(label));
  }
}

void SeriesTable::AddRow() {
  const int row = m_table->rowCount();
  // The new row goes last with an empty entry, and its name opens for editing at once.
  PutRow(row, SeriesEntry{});
  LabelRows();
  // Needed because PutRow's own edits never mark the table modified.
  Touch();
  m_table->setCurrentCell(row, kNameColumn);
  m_table->editItem(m_table->item(row, kNameColumn));
}

void SeriesTable::RemoveRow() {
  const int row = m_table->currentRow();
  if (row < 0) return;
  const int level = RowEntry(row).level;
  m_table->removeRow(row);
  while (row < m_table->rowCount() && RowEntry(row).level > level) m_table->removeRow(row);
  LabelRows();
  Touch();
}

// A series moves alone; one that lands first, or deeper than the row above allows, is taken as
// one level deeper than the row above when saved.
void SeriesTable::MoveRow(int step) {
  const int row = m_table->currentRow();
  const int target = row + step;
  // No current row, or a move past either end (Up on the first row), does nothing.
  if (row < 0 || target < 0 || target >= m_table->rowCount()) return;
  // The entry keeps its level; only the labels show where it now nests.
  const SeriesEntry moved = RowEntry(row);
  m_filling = true;
  m_table->removeRow(row);
  m_filling = false;
  PutRow(target, moved);
  LabelRows();
  Touch();
  // The moved row stays current, so repeated clicks keep moving the same series.
  m_table->setCurrentCell(target, kNameColumn);
}

void SeriesTable::Touch() { m_modified = true; }

void SeriesTable::ShowTexts() {
  m_table->setHorizontalHeaderLabels({tr("Series"), tr("Number")});
  const auto label = [](QToolButton* button, const QString& text, const QString& hint) {
    button->setText(text);
    button->setToolTip(hint);
  };
  label(m_add, tr("Add"), tr("Add a series"));
  label(m_remove, tr("Remove"), tr("Remove the chosen series and those nested in it"));
  label(m_up, tr("Up"), tr("Move the chosen series up"));
  label(m_down, tr("Down"), tr("Move the chosen series down"));
}

void SeriesTable::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // The base class runs first; then the texts are set again in the new language.
  if (event->type() == QEvent::LanguageChange) ShowTexts();
}

}  // namespace pellimore

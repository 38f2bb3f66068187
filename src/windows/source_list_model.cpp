/*
 * Presents a SourceList by reference as a flat Qt list model and adds free functions for its view:
 * setting the view up, reading and setting its single selection and replacing the list's entries.
 * The model holds no copy, so the list changes first, through ReplaceEntries or otherwise, and
 * ShowList then resets the view and takes the selection from the list.
 */
#include "windows/source_list_model.h"

#include <QItemSelectionModel>
#include <QListView>
#include <thread>
#include <utility>

#include "windows/text_bridge.h"

namespace pellimore {

SourceListModel::SourceListModel(const SourceList& list, QObject* parent)
    : QAbstractListModel(parent), m_list(list) {}

QModelIndex SourceListModel::index(int row, int column, const QModelIndex& parent) const {
  // A parent, a column other than 0 or a row out of range gives an invalid index.
  if (parent.isValid() || column != 0 || row < 0 || row >= m_list.Count()) return {};
  return createIndex(row, column);
}

int SourceListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : m_list.Count();
}

QVariant SourceListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= m_list.Count()) return {};
  // Display and tooltip both give the full path.
  if (role != Qt::DisplayRole && role != Qt::ToolTipRole) return {};
  return PathToQString(m_list.entries[static_cast<std::size_t>(index.row())]);
}

void SourceListModel::ShowList(QListView* view) {
  // An empty reset pair, since the entries have already changed; the view drops all rows and asks
  // again.
  beginResetModel();
  endResetModel();
  SelectRow(view, m_list.HasSelection() ? m_list.selected : -1);
}

void ReplaceEntries(SourceList& list, std::vector<FilePath> entries) {
  std::vector<FilePath> old = std::exchange(list.entries, std::move(entries));
  list.selected = -1;
  // Over 1000 entries, the old vector moves into a detached thread and is destroyed there when the
  // thread ends; a smaller one is freed here on return.
  if (old.size() > 1000) {
    std::thread([old = std::move(old)] {}).detach();
  }
}

void AttachSourceList(QListView* view, SourceListModel* model) {
  view->setModel(model);
  view->setSelectionMode(QAbstractItemView::SingleSelection);
  view->setUniformItemSizes(true);
  // Rows are laid out a batch at a time between events, so a long list never holds up the window.
  view->setLayoutMode(QListView::Batched);
  view->setBatchSize(500);
  view->setEditTriggers(QAbstractItemView::NoEditTriggers);
}

int SelectedRow(const QListView* view) {
  const QModelIndexList selected = view->selectionModel()->selectedIndexes();
  return selected.isEmpty() ? -1 : selected.first().row();
}

void SelectRow(QListView* view, int row) {
  QItemSelectionModel* selection = view->selectionModel();
  if (row < 0) {
    selection->clear();
    return;
  }
  const QModelIndex index = view->model()->index(row, 0);
  selection->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
  view->scrollTo(index);
}

}  // namespace pellimore

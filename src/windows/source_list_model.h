#pragma once

#include <QAbstractListModel>

#include "sources/source_lists.h"

class QListView;

namespace pellimore {

// Shows one list of the core's Sources in a list view: one row per entry, no copy of the
// entries, so a list of 100,000 paths costs nothing to show.
class SourceListModel : public QAbstractListModel {
  Q_OBJECT

 public:
  SourceListModel(const SourceList& list, QObject* parent);

  // Without the base class's checks through rowCount and columnCount: the view asks for every
  // row's index while it lays out a long list.
  QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;

  // After the entries changed: the rows again, and the view's selection from the list's.
  void ShowList(QListView* view);

 private:
  const SourceList& m_list;
};

// Replaces the list's entries (nothing selected afterwards); the old entries are freed on another
// thread, so replacing a list of 100,000 paths does not hold up the window.
void ReplaceEntries(SourceList& list, std::vector<FilePath> entries);

// Sets up a view for a source list: single selection, uniform rows, the model attached.
void AttachSourceList(QListView* view, SourceListModel* model);
// The view's selected row, or -1.
int SelectedRow(const QListView* view);
// Selects a row (-1: none) and makes it current.
void SelectRow(QListView* view, int row);

}  // namespace pellimore

#pragma once

#include <QWidget>
#include <memory>

#include "sources/source_lists.h"

class QListView;

namespace Ui {
class BatchListPage;
}

namespace pellimore {

class SourceListModel;

// The "Batch list" page: its tool bar's holder and the list of books of the next run.
class BatchListPageWidget : public QWidget {
  Q_OBJECT

 public:
  BatchListPageWidget(SourceList& batch, QWidget* parent);
  ~BatchListPageWidget() override;

  Ui::BatchListPage& controls() { return *m_ui; }
  QListView* batchList() const;

  void ShowBatchList();
  void ReadBatchList();

 signals:
  // The Delete key in the list, with any modifiers.
  void deletePressed();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  SourceList& m_batch;
  std::unique_ptr<Ui::BatchListPage> m_ui;
  SourceListModel* m_model;
};

}  // namespace pellimore

/*
 * Shows the shared SourceList of the batch through a SourceListModel in the page's list view.
 * Every change of the view's selection writes the selected row back into the list's selected
 * field. The Delete key in the view is taken away from the view and sent out as the deletePressed
 * signal instead.
 */
#include "windows/batch_list_page_widget.h"

#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QListView>

#include "ui_batch_list_page.h"
#include "windows/source_list_model.h"

namespace pellimore {

BatchListPageWidget::BatchListPageWidget(SourceList& batch, QWidget* parent)
    : QWidget(parent), m_batch(batch), m_ui(std::make_unique<Ui::BatchListPage>()) {
  m_ui->setupUi(this);
  m_model = new SourceListModel(batch, this);
  AttachSourceList(m_ui->ListBox2, m_model);
  // Keeps m_batch.selected in step with the view after every selection change, not only when
  // ReadBatchList is called.
  connect(m_ui->ListBox2->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          &BatchListPageWidget::ReadBatchList);
  m_ui->ListBox2->installEventFilter(this);
}

BatchListPageWidget::~BatchListPageWidget() = default;

QListView* BatchListPageWidget::batchList() const { return m_ui->ListBox2; }

void BatchListPageWidget::ShowBatchList() { m_model->ShowList(m_ui->ListBox2); }

void BatchListPageWidget::ReadBatchList() { m_batch.selected = SelectedRow(m_ui->ListBox2); }

bool BatchListPageWidget::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_ui->ListBox2 && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
    emit deletePressed();
    // Returning true consumes the key, so the view itself never handles Delete.
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace pellimore

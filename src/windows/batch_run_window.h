#pragma once

#include <QDialog>
#include <QElapsedTimer>
#include <QTimer>
#include <memory>
#include <string>
#include <vector>

#include "reading/workspace.h"
#include "sources/background_preview.h"
#include "sources/batch_run.h"
#include "writing/save_settings.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QSortFilterProxyModel;
class QTableView;
class QTabWidget;

namespace pellimore {

class BatchRowsModel;
class ModalDialogs;

// The run window of the batch list. Its table (book, target, result, reason; sorted by a click
// on a heading, filtered by the text above it, with the counts at the top) shows the preview of
// every entry and then what the run did with it. Below it, "Preview" (the run's choices and
// "Start"), "Progress" (book n of N, the current path, the time elapsed, "Stop") and "Summary"
// (what was saved, skipped and replaced, and the failure that stopped the run; copyable, and the
// table savable as CSV). The preview is planned on a worker and fills the table as it goes;
// "Start" may be pressed at once, and the run decides the entries not previewed yet. The run goes
// one book per turn of the event loop, so the window stays responsive and "Stop" ends it after the
// current book.
class BatchRunWindow : public QDialog {
  Q_OBJECT

 public:
  BatchRunWindow(Workspace& workspace, SaveSettings& settings, std::vector<FilePath> entries,
                 ModalDialogs& dialogs, QWidget* parent);
  ~BatchRunWindow() override;

  // Starts the preview and shows it; "Start" there begins the run.
  void ShowPreview();
  // Begins the run with the "Progress" page in front; a preview still filling stops.
  void StartRun();
  // Stops the run after the current book, else the preview.
  void Stop();

  bool running() const { return m_run && !m_run->Finished(); }
  bool previewing() const { return m_preview != nullptr && !m_previewDone; }
  const BatchRun* run() const { return m_run.get(); }
  BatchRowsModel* rows() const { return m_rows; }
  QString summaryText() const;
  // One line on what the finished run wrote and where, or why it stopped.
  QString outcomeText() const;
  // The table's column widths, kept from one run window to the next.
  std::vector<int> columnWidths() const;
  void setColumnWidths(const std::vector<int>& widths);

 signals:
  // After each book: the main window shows the open book.
  void bookProcessed();
  void runFinished();
  // As the window goes: its size and column widths, for the next one.
  void leaving(QSize size, std::vector<int> columnWidths);

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  RunChoices Choices() const;
  void TakePlanned(std::size_t first, std::vector<BatchPlanEntry> entries, bool finished);
  void StopPreview();
  void RunNextBook();
  void ShowCounts();
  void ShowProgress();
  void ShowSummary();
  void ShowEntryResult(std::size_t index);
  void SaveCsv();

  Workspace& m_workspace;
  SaveSettings& m_settings;
  std::vector<FilePath> m_entries;
  ModalDialogs& m_dialogs;
  std::unique_ptr<BackgroundPreview> m_preview;
  bool m_previewDone = false;
  std::unique_ptr<BatchRun> m_run;
  QElapsedTimer m_clock;
  QTimer m_tick;
  bool m_inStep = false;

  BatchRowsModel* m_rows;
  QSortFilterProxyModel* m_shownRows;
  QLabel* m_counts;
  QLineEdit* m_filter;
  QTableView* m_table;
  QTabWidget* m_pages;
  QLabel* m_previewProgress;
  QPushButton* m_start;
  QPushButton* m_stopPreview;
  QCheckBox* m_allowLost;     // the run writes characters the output lacks as "?"
  QCheckBox* m_skipExisting;  // the run skips a target that is another existing file
  QLabel* m_count;
  QLabel* m_path;
  QLabel* m_elapsed;
  QProgressBar* m_progress;
  QPushButton* m_stop;
  QPlainTextEdit* m_summary;
};

}  // namespace pellimore

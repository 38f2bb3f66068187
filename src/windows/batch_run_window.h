#pragma once

#include <QDialog>
#include <QElapsedTimer>
#include <QTimer>
#include <memory>
#include <string>
#include <vector>

#include "reading/workspace.h"
#include "sources/batch_run.h"
#include "writing/save_settings.h"

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTableWidget;
class QTabWidget;

namespace pellimore {

// The run window of the batch list: "Preview" (the target of every entry and its problems,
// nothing written), "Progress" (book n of N, the current path, the time elapsed, "Stop") and
// "Summary" (what was saved and skipped, and the failure that stopped the run; copyable). A
// switch on the "Preview" page lets the run write characters the output lacks as "?".
// The run goes one book per turn of the event loop, so the window stays responsive and "Stop"
// ends it after the current book.
class BatchRunWindow : public QDialog {
  Q_OBJECT

 public:
  BatchRunWindow(Workspace& workspace, SaveSettings& settings, std::vector<std::string> entries,
                 QWidget* parent);
  ~BatchRunWindow() override;

  // Fills the "Preview" page and shows it; "Start" there begins the run.
  void ShowPreview();
  // Begins the run with the "Progress" page in front.
  void StartRun();
  void Stop();

  bool running() const { return m_run && !m_run->Finished(); }
  const BatchRun* run() const { return m_run.get(); }
  QString summaryText() const;
  // One line on what the finished run wrote and where, or why it stopped.
  QString outcomeText() const;
  // The preview's column widths, kept from one run window to the next.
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
  void RunNextBook();
  void ShowProgress();
  void ShowSummary();
  void ShowEntryResult(std::size_t index);

  Workspace& m_workspace;
  SaveSettings& m_settings;
  std::vector<std::string> m_entries;
  std::unique_ptr<BatchRun> m_run;
  QElapsedTimer m_clock;
  QTimer m_tick;
  bool m_inStep = false;

  QTabWidget* m_pages;
  QTableWidget* m_previewTable;
  QPushButton* m_start;
  QCheckBox* m_allowLost;  // the run writes characters the output lacks as "?"
  QLabel* m_count;
  QLabel* m_path;
  QLabel* m_elapsed;
  QProgressBar* m_progress;
  QPushButton* m_stop;
  QPlainTextEdit* m_summary;
};

}  // namespace pellimore

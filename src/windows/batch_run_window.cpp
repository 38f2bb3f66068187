/*
 * Previews a batch over the given entries, then runs it and sums it up. ShowPreview starts a
 * BackgroundPreview whose deliveries are posted to the window's thread and added to the
 * BatchRowsModel, and the two choice boxes judge the previewed rows again at once. StartRun stops
 * the preview, freezes the choices and creates a BatchRun, which a zero-interval timer drives one
 * book per tick through RunNextBook, each result going into the model. When the run is finished,
 * the Summary page opens, whose text can be copied and whose shown rows can be saved as CSV.
 */
#include "windows/batch_run_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSaveFile>
#include <QSortFilterProxyModel>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include "windows/batch_rows_model.h"
#include "windows/core_texts.h"
#include "windows/modal_dialogs.h"
#include "windows/text_bridge.h"

namespace pellimore {

namespace {

QPushButton* Button(const char* name, const QString& caption, QWidget* parent) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(QLatin1String(name));
  return button;
}

QLabel* Label(const char* name, QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setObjectName(QLatin1String(name));
  // Selectable, so the counts and paths shown can be copied with the mouse.
  label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  return label;
}

QCheckBox* CheckBox(const char* name, const QString& caption, const QString& hint, QWidget* parent) {
  auto* box = new QCheckBox(caption, parent);
  box->setObjectName(QLatin1String(name));
  box->setToolTip(hint);
  return box;
}

// For example, 125000 ms gives "Elapsed: 2:05"; minutes do not wrap at an hour, so 3725 s gives
// "62:05".
QString ElapsedText(qint64 milliseconds) {
  const qint64 seconds = milliseconds / 1000;
  return QCoreApplication::translate("pellimore::BatchRunWindow", "Elapsed: %1:%2")
      .arg(seconds / 60)
      .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

}  // namespace

BatchRunWindow::BatchRunWindow(Workspace& workspace, SaveSettings& settings, std::vector<FilePath> entries,
                               ModalDialogs& dialogs, QWidget* parent)
    : QDialog(parent),
      m_workspace(workspace),
      m_settings(settings),
      m_entries(std::move(entries)),
      m_dialogs(dialogs) {
  setObjectName(QStringLiteral("BatchRunWindow"));
  setWindowTitle(tr("Batch run"));
  resize(760, 520);

  m_rows = new BatchRowsModel(m_entries, {}, this);
  m_shownRows = new QSortFilterProxyModel(this);
  m_shownRows->setSourceModel(m_rows);
  // A key column of -1 matches the filter text against every column, without regard to case.
  m_shownRows->setFilterKeyColumn(-1);
  m_shownRows->setFilterCaseSensitivity(Qt::CaseInsensitive);
  m_counts = Label("LabelCounts", this);
  m_filter = new QLineEdit(this);
  m_filter->setObjectName(QStringLiteral("EditFilter"));
  m_filter->setPlaceholderText(tr("Filter"));
  m_filter->setClearButtonEnabled(true);
  auto* top = new QHBoxLayout;
  top->addWidget(m_counts, 1);
  top->addWidget(m_filter);

  m_table = new QTableView(this);
  m_table->setObjectName(QStringLiteral("PreviewTable"));
  m_table->setModel(m_shownRows);
  m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
  m_table->horizontalHeader()->setStretchLastSection(true);
  m_table->verticalHeader()->setDefaultSectionSize(18);
  m_table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  // Long paths keep both ends in sight; the whole path shows as the tooltip.
  m_table->setTextElideMode(Qt::ElideMiddle);
  // Until the settings give the widths of the last window: room for paths, and for the result.
  m_table->setColumnWidth(BatchRowsModel::BookColumn, 250);
  m_table->setColumnWidth(BatchRowsModel::TargetColumn, 250);
  m_table->setColumnWidth(BatchRowsModel::ResultColumn, 90);
  m_table->setSortingEnabled(true);
  m_table->sortByColumn(-1, Qt::AscendingOrder);  // list order until a heading is clicked

  m_pages = new QTabWidget(this);
  m_pages->setObjectName(QStringLiteral("RunPages"));

  auto* preview = new QWidget(m_pages);
  preview->setObjectName(QStringLiteral("PreviewPage"));
  m_previewProgress = Label("LabelPreviewProgress", preview);
  m_start = Button("ButStart", tr("Start"), preview);
  m_stopPreview = Button("ButStopPreview", tr("Stop"), preview);
  // Enabled only while a preview runs: ShowPreview turns it on, and the end or stop of the preview
  // turns it off.
  m_stopPreview->setEnabled(false);
  m_allowLost = CheckBox("ChBAllowLost", tr("Write characters the output encoding lacks as \"?\""),
                         tr("Without it, such books are skipped and listed"), preview);
  m_skipExisting = CheckBox("ChBSkipExisting", tr("Skip books whose target is another existing file"),
                            tr("Without it, such files are replaced and listed"), preview);
  auto* choices = new QVBoxLayout;
  choices->addWidget(m_allowLost);
  choices->addWidget(m_skipExisting);
  auto* startRow = new QHBoxLayout;
  startRow->addLayout(choices);
  startRow->addStretch();
  startRow->addWidget(m_start, 0, Qt::AlignBottom);
  auto* previewLayout = new QVBoxLayout(preview);
  auto* previewRow = new QHBoxLayout;
  previewRow->addWidget(m_previewProgress, 1);
  previewRow->addWidget(m_stopPreview);
  previewLayout->addLayout(previewRow);
  previewLayout->addLayout(startRow);
  previewLayout->addStretch();
  m_pages->addTab(preview, tr("Preview"));

  auto* progress = new QWidget(m_pages);
  progress->setObjectName(QStringLiteral("ProgressPage"));
  m_count = Label("LabelCount", progress);
  m_path = Label("LabelPath", progress);
  m_path->setWordWrap(true);
  m_elapsed = Label("LabelElapsed", progress);
  m_progress = new QProgressBar(progress);
  m_progress->setObjectName(QStringLiteral("RunProgress"));
  // The bar counts books from 0 to the number of entries; ShowProgress sets it to the run's
  // position.
  m_progress->setRange(0, static_cast<int>(m_entries.size()));
  m_stop = Button("ButStop", tr("Stop"), progress);
  auto* progressLayout = new QVBoxLayout(progress);
  for (QWidget* widget : std::initializer_list<QWidget*>{m_count, m_path, m_progress, m_elapsed}) {
    progressLayout->addWidget(widget);
  }
  progressLayout->addStretch();
  progressLayout->addWidget(m_stop, 0, Qt::AlignRight);
  m_pages->addTab(progress, tr("Progress"));

  auto* summary = new QWidget(m_pages);
  summary->setObjectName(QStringLiteral("SummaryPage"));
  m_summary = new QPlainTextEdit(summary);
  m_summary->setObjectName(QStringLiteral("MemoSummary"));
  m_summary->setReadOnly(true);
  auto* copy = Button("ButCopy", tr("Copy"), summary);
  auto* saveCsv = Button("ButSaveCsv", tr("Save as CSV..."), summary);
  auto* close = Button("ButClose", tr("Close"), summary);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(copy);
  buttons->addWidget(saveCsv);
  buttons->addWidget(close);
  auto* summaryLayout = new QVBoxLayout(summary);
  summaryLayout->addWidget(m_summary);
  summaryLayout->addLayout(buttons);
  m_pages->addTab(summary, tr("Summary"));

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(m_table, 3);
  layout->addWidget(m_pages, 2);
  // The Progress and Summary tabs stay disabled until StartRun and ShowSummary enable them in
  // turn.
  m_pages->setTabEnabled(1, false);
  m_pages->setTabEnabled(2, false);

  // The filter is a plain substring match applied as the user types; only the proxy changes, the
  // rows model stays whole.
  connect(m_filter, &QLineEdit::textChanged, m_shownRows, &QSortFilterProxyModel::setFilterFixedString);
  connect(m_start, &QPushButton::clicked, this, &BatchRunWindow::StartRun);
  connect(m_stopPreview, &QPushButton::clicked, this, &BatchRunWindow::StopPreview);
  for (QCheckBox* box : {m_allowLost, m_skipExisting}) {
    // A toggle judges the planned rows again without reading any book and refreshes the counts;
    // the boxes are disabled once a run starts.
    connect(box, &QCheckBox::toggled, this, [this] {
      m_rows->SetChoices(Choices());
      ShowCounts();
    });
  }
  connect(m_stop, &QPushButton::clicked, this, &BatchRunWindow::Stop);
  connect(copy, &QPushButton::clicked, this, [this] { QApplication::clipboard()->setText(summaryText()); });
  connect(saveCsv, &QPushButton::clicked, this, &BatchRunWindow::SaveCsv);
  connect(close, &QPushButton::clicked, this, &QDialog::accept);
  // A zero-interval timer fires once pending events have been processed, so each book gets its own
  // tick and the window keeps repainting and taking clicks between books.
  m_tick.setInterval(0);
  connect(&m_tick, &QTimer::timeout, this, &BatchRunWindow::RunNextBook);
  ShowCounts();
}

BatchRunWindow::~BatchRunWindow() {
  m_preview.reset();  // waits for the book being previewed; nothing is delivered afterwards
  // Hands the window's size and column widths out as it closes, for whoever keeps them for the
  // next window.
  emit leaving(size(), columnWidths());
}

RunChoices BatchRunWindow::Choices() const { return {m_allowLost->isChecked(), m_skipExisting->isChecked()}; }

std::vector<int> BatchRunWindow::columnWidths() const {
  std::vector<int> widths;
  for (int column = 0; column < m_rows->columnCount(); ++column)
    widths.push_back(m_table->columnWidth(column));
  return widths;
}

void BatchRunWindow::setColumnWidths(const std::vector<int>& widths) {
  // A list whose length differs from the column count is ignored whole, leaving the default
  // widths.
  if (static_cast<int>(widths.size()) != m_rows->columnCount()) return;
  for (int column = 0; column < m_rows->columnCount(); ++column) {
    m_table->setColumnWidth(column, widths[static_cast<std::size_t>(column)]);
  }
}

void BatchRunWindow::ShowPreview() {
  // Always brings the Preview page forward, but starts nothing while a preview or a run already
  // exists.
  m_pages->setCurrentIndex(0);
  if (m_preview || m_run) return;
  m_previewProgress->setText(tr("Previewing %1 books...").arg(m_entries.size()));
  m_stopPreview->setEnabled(true);
  m_preview = std::make_unique<BackgroundPreview>(
      m_workspace, m_settings, m_entries,
      [this](std::size_t first, std::vector<BatchPlanEntry> entries, bool finished) {
        // Runs on the preview's thread: the rows reach the window through its event loop, and
        // not at all once the window is gone.
        QMetaObject::invokeMethod(
            this,
            [this, first, entries = std::move(entries), finished]() mutable {
              // The lambda is mutable so that the captured rows can be moved on into TakePlanned
              // instead of copied.
              TakePlanned(first, std::move(entries), finished);
            },
            Qt::QueuedConnection);
      });
}

void BatchRunWindow::TakePlanned(std::size_t first, std::vector<BatchPlanEntry> entries, bool finished) {
  m_rows->AddPlanned(first, std::move(entries));
  if (finished) {
    m_previewDone = true;
    m_stopPreview->setEnabled(false);
  }
  // Once a run exists, the counts and the pages belong to the run, so only the model takes the
  // delivery.
  if (m_run) return;
  // For example "Previewed 40 of 100 books" while deliveries arrive, and the "done" text with the
  // last one.
  m_previewProgress->setText(
      finished ? tr("Preview of %1 books done").arg(m_entries.size())
               : tr("Previewed %1 of %2 books").arg(m_rows->Planned()).arg(m_entries.size()));
  ShowCounts();
}

void BatchRunWindow::StopPreview() {
  // The preview is marked done although not every entry was planned; rows it did not reach stay
  // counted as not previewed.
  if (!previewing()) return;
  m_preview->Stop();
  m_previewDone = true;
  m_stopPreview->setEnabled(false);
  m_previewProgress->setText(
      tr("Preview stopped at %1 of %2 books").arg(m_rows->Planned()).arg(m_entries.size()));
}

void BatchRunWindow::StartRun() {
  if (m_run) return;
  StopPreview();
  m_start->setEnabled(false);
  // With the boxes disabled, the choices the run was built with stay the ones the preview rows
  // were judged by.
  m_allowLost->setEnabled(false);
  m_skipExisting->setEnabled(false);
  m_run = std::make_unique<BatchRun>(m_workspace, m_settings, m_entries, Choices());
  m_pages->setTabEnabled(1, true);
  m_pages->setCurrentIndex(1);
  // The clock starts here, so the elapsed time covers the run and not the preview.
  m_clock.start();
  ShowProgress();
  ShowCounts();
  // The first book is processed by the timer's first tick, after the Progress page has been shown.
  m_tick.start();
}

void BatchRunWindow::Stop() {
  // Used by the Stop button and by closeEvent; when no run is going on, it stops the preview
  // instead.
  if (!running()) {
    StopPreview();
    return;
  }
  m_run->Stop();
  RunNextBook();  // shows the summary at once
}

QString BatchRunWindow::summaryText() const { return m_summary->toPlainText(); }

QString BatchRunWindow::outcomeText() const {
  if (!m_run) return {};
  const BatchSummary& summary = m_run->Summary();
  // For example "Batch run: 8 of 10 books saved into /books/out, 1 skipped; stopped by the user, 1
  // not processed"; a failure is reported in place of the stop by the user.
  const QString where = m_settings.mode == SaveMode::ReplaceSource
                            ? tr("in their own folders")
                            : tr("into %1").arg(PathToQString(m_settings.E_Dir_To_Save));
  QString text =
      tr("Batch run: %1 of %2 books saved %3").arg(summary.saved.size()).arg(summary.total).arg(where);
  if (!summary.skipped.empty()) text += QStringLiteral(", %1 skipped").arg(summary.skipped.size());
  if (summary.failure) {
    text += tr("; stopped by a failure at %1: %2")
                .arg(PathToQString(summary.failure->path), MessageToQString(summary.failure->message));
  } else if (summary.stoppedByUser) {
    text += tr("; stopped by the user");
  }
  if (summary.notProcessed != 0) text += tr(", %1 not processed").arg(summary.notProcessed);
  return text;
}

void BatchRunWindow::RunNextBook() {
  // m_inStep makes any nested call, such as one through Stop during a step, return at once; the
  // timer is also stopped for the step.
  if (!m_run || m_inStep) return;
  if (!m_run->Finished()) {
    // A message box of the save chain runs its own event loop: no second book meanwhile.
    m_inStep = true;
    m_tick.stop();
    // Read before Step, which advances the position, so the result shown goes to the row of the
    // book just processed.
    const std::size_t index = m_run->Position();
    m_run->Step();
    m_inStep = false;
    ShowEntryResult(index);
    emit bookProcessed();
  }
  ShowProgress();
  ShowCounts();
  if (m_run->Finished()) {
    ShowSummary();
    emit runFinished();
  } else {
    // Restarted only while books remain, so a finished run stops ticking.
    m_tick.start();
  }
}

void BatchRunWindow::ShowEntryResult(std::size_t index) {
  const BatchEntryResult& result = m_run->LastResult();
  QString reason;
  // A saved book gets a reason only when it replaced an existing file; a skipped one gets its note
  // and any detail after a colon; a failed one its note alone.
  switch (result.kind) {
    case BatchEntryResult::Kind::Saved:
      if (result.replacedExisting) reason = tr("replaced an existing file");
      break;
    case BatchEntryResult::Kind::Skipped:
      reason = CoreText(MessageToQString(result.note));
      if (!result.detail.Empty()) reason += QStringLiteral(": ") + MessageToQString(result.detail);
      break;
    case BatchEntryResult::Kind::Failed:
      reason = CoreText(MessageToQString(result.note));
      break;
  }
  m_rows->SetRunResult(index, result.kind, PathToQString(result.target), reason);
}

void BatchRunWindow::ShowCounts() {
  const BatchRowsModel::Counts counts = m_rows->counts();
  if (!m_run) {
    // Before a run the counts describe the preview, for example "To save: 7, to skip: 2, not
    // previewed yet: 1"; afterwards they count the run's results.
    QString text = tr("To save: %1, to skip: %2").arg(counts.toSave).arg(counts.toSkip);
    if (counts.notPreviewed != 0) text += tr(", not previewed yet: %1").arg(counts.notPreviewed);
    m_counts->setText(text);
    return;
  }
  m_counts->setText(
      tr("Saved: %1, skipped: %2, failed: %3").arg(counts.saved).arg(counts.skipped).arg(counts.failed));
}

void BatchRunWindow::ShowProgress() {
  const std::size_t done = m_run->Position();
  const std::size_t total = m_run->Count();
  // While running, the book about to be processed: with 3 done of 10 it reads "Book 4 of 10"; once
  // finished, the number done.
  const std::size_t current = m_run->Finished() ? done : done + 1;
  m_count->setText(tr("Book %1 of %2").arg(current).arg(total));
  m_path->setText(PathToQString(m_run->NextPath()));
  // The bar counts only books already processed, so it fills up only when the last one is done.
  m_progress->setValue(static_cast<int>(done));
  m_elapsed->setText(ElapsedText(m_clock.elapsed()));
  m_stop->setEnabled(!m_run->Finished());
}

void BatchRunWindow::ShowSummary() {
  m_summary->setPlainText(CoreText(MessageToQString(SummaryText(m_run->Summary()))));
  m_pages->setTabEnabled(2, true);
  m_pages->setCurrentIndex(2);
}

void BatchRunWindow::SaveCsv() {
  const std::optional<QString> path = m_dialogs.ChooseSaveFile(
      tr("Save as CSV"), QStringLiteral("batch-run.csv"), tr("CSV files (*.csv);;All files (*)"));
  if (!path) return;
  std::vector<int> rows;
  // Rows are taken through the proxy in display order, so the CSV holds exactly the filtered rows,
  // sorted as they are shown.
  for (int row = 0; row < m_shownRows->rowCount(); ++row)
    rows.push_back(m_shownRows->mapToSource(m_shownRows->index(row, 0)).row());
  // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed save
  // leaves an earlier file as it was.
  QSaveFile file(*path);
  const QByteArray bytes = m_rows->CsvText(rows).toUtf8();
  // A short write counts as a failure, and the file's error string gives the reason in the
  // message.
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
    m_dialogs.ShowMessage(tr("Save as CSV"), tr("Cannot write %1: %2").arg(*path, file.errorString()));
  }
}

void BatchRunWindow::closeEvent(QCloseEvent* event) {
  // Closing while a book is being saved stops the run after it; the summary then shows.
  if (running()) {
    Stop();
    // Ignored so that the window stays open to show the summary; a close after the run has
    // finished goes through.
    event->ignore();
    return;
  }
  QDialog::closeEvent(event);
}

}  // namespace pellimore

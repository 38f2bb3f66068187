#include "windows/batch_run_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "windows/core_texts.h"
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
  label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  return label;
}

QString ElapsedText(qint64 milliseconds) {
  const qint64 seconds = milliseconds / 1000;
  return QCoreApplication::translate("pellimore::BatchRunWindow", "Elapsed: %1:%2")
      .arg(seconds / 60)
      .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

}  // namespace

BatchRunWindow::BatchRunWindow(Workspace& workspace, SaveSettings& settings, std::vector<std::string> entries,
                               QWidget* parent)
    : QDialog(parent), m_workspace(workspace), m_settings(settings), m_entries(std::move(entries)) {
  setObjectName(QStringLiteral("BatchRunWindow"));
  setWindowTitle(tr("Batch run"));
  resize(720, 420);
  m_pages = new QTabWidget(this);
  m_pages->setObjectName(QStringLiteral("RunPages"));

  auto* preview = new QWidget(m_pages);
  preview->setObjectName(QStringLiteral("PreviewPage"));
  m_previewTable = new QTableWidget(static_cast<int>(m_entries.size()), 3, preview);
  m_previewTable->setObjectName(QStringLiteral("PreviewTable"));
  m_previewTable->setHorizontalHeaderLabels({tr("Book"), tr("Target"), tr("Note")});
  m_previewTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
  m_previewTable->horizontalHeader()->setStretchLastSection(true);
  m_previewTable->verticalHeader()->setDefaultSectionSize(18);
  // Long paths keep both ends in sight; the whole path shows as the tooltip.
  m_previewTable->setTextElideMode(Qt::ElideMiddle);
  for (std::size_t i = 0; i < m_entries.size(); ++i) {
    auto* book = new QTableWidgetItem(PathToQString(m_entries[i]));
    book->setToolTip(book->text());
    m_previewTable->setItem(static_cast<int>(i), 0, book);
  }
  m_start = Button("ButStart", tr("Start"), preview);
  m_allowLost = new QCheckBox(tr("Write characters the output encoding lacks as \"?\""), preview);
  m_allowLost->setObjectName(QStringLiteral("ChBAllowLost"));
  m_allowLost->setToolTip(tr("Without it, such books are skipped and listed"));
  auto* startRow = new QHBoxLayout;
  startRow->addWidget(m_allowLost);
  startRow->addStretch();
  startRow->addWidget(m_start);
  auto* previewLayout = new QVBoxLayout(preview);
  previewLayout->addWidget(m_previewTable);
  previewLayout->addLayout(startRow);
  m_pages->addTab(preview, tr("Preview"));

  auto* progress = new QWidget(m_pages);
  progress->setObjectName(QStringLiteral("ProgressPage"));
  m_count = Label("LabelCount", progress);
  m_path = Label("LabelPath", progress);
  m_path->setWordWrap(true);
  m_elapsed = Label("LabelElapsed", progress);
  m_progress = new QProgressBar(progress);
  m_progress->setObjectName(QStringLiteral("RunProgress"));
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
  auto* close = Button("ButClose", tr("Close"), summary);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(copy);
  buttons->addWidget(close);
  auto* summaryLayout = new QVBoxLayout(summary);
  summaryLayout->addWidget(m_summary);
  summaryLayout->addLayout(buttons);
  m_pages->addTab(summary, tr("Summary"));

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_pages);
  m_pages->setTabEnabled(1, false);
  m_pages->setTabEnabled(2, false);

  connect(m_start, &QPushButton::clicked, this, &BatchRunWindow::StartRun);
  connect(m_allowLost, &QCheckBox::toggled, this, [this] {
    if (!m_run) ShowPreview();
  });
  connect(m_stop, &QPushButton::clicked, this, &BatchRunWindow::Stop);
  connect(copy, &QPushButton::clicked, this, [this] { QApplication::clipboard()->setText(summaryText()); });
  connect(close, &QPushButton::clicked, this, &QDialog::accept);
  m_tick.setInterval(0);
  connect(&m_tick, &QTimer::timeout, this, &BatchRunWindow::RunNextBook);
}

BatchRunWindow::~BatchRunWindow() { emit leaving(size(), columnWidths()); }

std::vector<int> BatchRunWindow::columnWidths() const {
  std::vector<int> widths;
  for (int column = 0; column < m_previewTable->columnCount(); ++column)
    widths.push_back(m_previewTable->columnWidth(column));
  return widths;
}

void BatchRunWindow::setColumnWidths(const std::vector<int>& widths) {
  if (static_cast<int>(widths.size()) != m_previewTable->columnCount()) return;
  for (int column = 0; column < m_previewTable->columnCount(); ++column) {
    m_previewTable->setColumnWidth(column, widths[static_cast<std::size_t>(column)]);
  }
}

void BatchRunWindow::ShowPreview() {
  const std::vector<BatchPlanEntry> plan =
      PreviewBatch(m_workspace, m_settings, m_entries, m_allowLost->isChecked());
  for (std::size_t i = 0; i < plan.size(); ++i) {
    const int row = static_cast<int>(i);
    auto* target = new QTableWidgetItem(PathToQString(plan[i].target));
    target->setToolTip(target->text());
    m_previewTable->setItem(row, 1, target);
    const QString note =
        plan[i].problem ? CoreText(QString::fromUtf8(SkipReasonText(*plan[i].problem))) : QString();
    m_previewTable->setItem(row, 2, new QTableWidgetItem(note));
  }
  m_pages->setCurrentIndex(0);
}

void BatchRunWindow::StartRun() {
  if (m_run) return;
  m_start->setEnabled(false);
  m_allowLost->setEnabled(false);
  m_run = std::make_unique<BatchRun>(m_workspace, m_settings, m_entries, m_allowLost->isChecked());
  m_pages->setTabEnabled(1, true);
  m_pages->setCurrentIndex(1);
  m_clock.start();
  ShowProgress();
  m_tick.start();
}

void BatchRunWindow::Stop() {
  if (!running()) return;
  m_run->Stop();
  RunNextBook();  // shows the summary at once
}

QString BatchRunWindow::summaryText() const { return m_summary->toPlainText(); }

QString BatchRunWindow::outcomeText() const {
  if (!m_run) return {};
  const BatchSummary& summary = m_run->Summary();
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
  if (!m_run || m_inStep) return;
  if (!m_run->Finished()) {
    // A message box of the save chain runs its own event loop: no second book meanwhile.
    m_inStep = true;
    m_tick.stop();
    const std::size_t index = m_run->Position();
    m_run->Step();
    m_inStep = false;
    ShowEntryResult(index);
    emit bookProcessed();
  }
  ShowProgress();
  if (m_run->Finished()) {
    ShowSummary();
    emit runFinished();
  } else {
    m_tick.start();
  }
}

void BatchRunWindow::ShowEntryResult(std::size_t index) {
  const BatchEntryResult& result = m_run->LastResult();
  const int row = static_cast<int>(index);
  auto* target = new QTableWidgetItem(PathToQString(result.target));
  target->setToolTip(target->text());
  m_previewTable->setItem(row, 1, target);
  m_previewTable->setItem(row, 2, new QTableWidgetItem(CoreText(MessageToQString(result.note))));
}

void BatchRunWindow::ShowProgress() {
  const std::size_t done = m_run->Position();
  const std::size_t total = m_run->Count();
  const std::size_t current = m_run->Finished() ? done : done + 1;
  m_count->setText(tr("Book %1 of %2").arg(current).arg(total));
  m_path->setText(PathToQString(m_run->Finished() ? std::string() : m_run->NextPath()));
  m_progress->setValue(static_cast<int>(done));
  m_elapsed->setText(ElapsedText(m_clock.elapsed()));
  m_stop->setEnabled(!m_run->Finished());
}

void BatchRunWindow::ShowSummary() {
  m_summary->setPlainText(CoreText(MessageToQString(SummaryText(m_run->Summary()))));
  m_pages->setTabEnabled(2, true);
  m_pages->setCurrentIndex(2);
}

void BatchRunWindow::closeEvent(QCloseEvent* event) {
  // Closing while a book is being saved stops the run after it; the summary then shows.
  if (running()) {
    Stop();
    event->ignore();
    return;
  }
  QDialog::closeEvent(event);
}

}  // namespace pellimore

#pragma once

#include <QAbstractTableModel>
#include <QString>
#include <optional>
#include <string>
#include <vector>

#include "sources/batch_run.h"

namespace pellimore {

// The rows of the batch run window, one per batch list entry: book, target, result, reason.
// A row shows its preview (to save, to skip and why; "replaces an existing file") until the run
// has processed its entry, then what the run did.
class BatchRowsModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  enum Column { BookColumn, TargetColumn, ResultColumn, ReasonColumn, ColumnCount };
  struct Counts {
    int toSave = 0;
    int toSkip = 0;
    int notPreviewed = 0;
    int saved = 0;
    int skipped = 0;
    int failed = 0;
  };

  BatchRowsModel(const std::vector<FilePath>& entries, RunChoices choices, QObject* parent);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  // Planned entries from index first on, in list order after those already planned.
  void AddPlanned(std::size_t first, std::vector<BatchPlanEntry> entries);
  std::size_t Planned() const { return m_planned; }
  // Decides the planned rows again with other choices, without reading any book; only rows whose
  // verdict changes are redrawn.
  void SetChoices(RunChoices choices);
  // What the run did with the entry at index: its target and the reason, in the user's words.
  void SetRunResult(std::size_t index, BatchEntryResult::Kind kind, const QString& target,
                    const QString& reason);
  const Counts& counts() const { return m_counts; }
  // Every row as text, in the order given (list rows of this model).
  QString CsvText(const std::vector<int>& rows) const;

 private:
  struct Row {
    QString book;
    bool planned = false;
    BatchPlanEntry plan;
    std::optional<SkipReason> verdict;  // of the preview, with the choices
    std::optional<BatchEntryResult::Kind> result;
    QString runTarget;
    QString runReason;
  };
  QString Text(const Row& row, int column) const;
  // Adds delta to the count the row falls under; the counts follow every change of a row.
  void Tally(const Row& row, int delta);
  void EmitRowsChanged(int first, int last);

  std::vector<Row> m_rows;
  std::size_t m_planned = 0;
  RunChoices m_choices;
  PlanDecider m_decider;
  Counts m_counts;
};

}  // namespace pellimore

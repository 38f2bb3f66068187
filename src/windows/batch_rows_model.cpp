/*
 * Holds one row per batch list entry for the batch run window. Rows start unplanned; AddPlanned
 * fills them from the preview in list order and judges each with a PlanDecider built from the
 * current choices, and SetChoices judges the planned rows again. SetRunResult records what the run
 * did, which from then on takes precedence in the target, result and reason columns. Each change
 * of a row goes through Tally before and after, so the six counts always follow the rows.
 */
#include "windows/batch_rows_model.h"

#include "windows/core_texts.h"
#include "windows/text_bridge.h"

namespace pellimore {

namespace {

QString ReasonText(SkipReason reason, const UserMessage& detail) {
  QString text = CoreText(MessageToQString(SkipReasonMessage(reason)));
  if (!detail.Empty()) text += QStringLiteral(": ") + MessageToQString(detail);
  return text;
}

// A field as RFC 4180 writes it: quoted when it holds a comma, a quote or a line break.
QString CsvField(QString text) {
  // For example, the text say "hi" becomes "say ""hi""", while a text with none of these
  // characters comes back unchanged.
  if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')) &&
      !text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r'))) {
    return text;
  }
  text.replace(QLatin1String("\""), QLatin1String("\"\""));
  return QLatin1Char('"') + text + QLatin1Char('"');
}

}  // namespace

BatchRowsModel::BatchRowsModel(const std::vector<FilePath>& entries, RunChoices choices, QObject* parent)
    : QAbstractTableModel(parent), m_choices(choices), m_decider(choices) {
  m_rows.reserve(entries.size());
  for (const FilePath& entry : entries) {
    Row row;
    row.book = PathToQString(entry);
    m_rows.push_back(std::move(row));
  }
  // Every row starts unplanned, so every entry counts as not previewed until the preview delivers
  // it.
  m_counts.notPreviewed = static_cast<int>(m_rows.size());
}

int BatchRowsModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int BatchRowsModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : ColumnCount;
}

QString BatchRowsModel::Text(const Row& row, int column) const {
  const bool planned = row.planned;
  switch (column) {
    case BookColumn:
      return row.book;
    case TargetColumn:
      // Once a result is recorded, the target the run actually used replaces the planned one.
      if (row.result) return row.runTarget;
      return PathToQString(row.plan.target);
    case ResultColumn:
      if (row.result) {
        switch (*row.result) {
          case BatchEntryResult::Kind::Saved:
            return tr("saved");
          case BatchEntryResult::Kind::Skipped:
            return tr("skipped");
          case BatchEntryResult::Kind::Failed:
            return tr("failed");
        }
      }
      // A row not yet previewed shows an empty result; a planned one shows "to skip" when the
      // decider gave a reason, otherwise "to save".
      if (!planned) return {};
      return row.verdict ? tr("to skip") : tr("to save");
    case ReasonColumn:
      if (row.result) return row.runReason;
      if (row.verdict) return ReasonText(*row.verdict, row.plan.detail);
      // The note about an existing file shows only for a planned row without a verdict, since a
      // skip reason takes precedence.
      if (planned && row.plan.replacesExisting) return CoreText(QString::fromUtf8(kReplacesExistingText));
      return {};
    default:
      return {};
  }
}

QVariant BatchRowsModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= static_cast<int>(m_rows.size())) return {};
  // Tooltips carry the same text, so a path elided in its cell can be read whole.
  if (role != Qt::DisplayRole && role != Qt::ToolTipRole) return {};
  return Text(m_rows[static_cast<std::size_t>(index.row())], index.column());
}

QVariant BatchRowsModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return {};
  if (orientation == Qt::Vertical) return section + 1;
  switch (section) {
    case BookColumn:
      return tr("Book");
    case TargetColumn:
      return tr("Target");
    case ResultColumn:
      return tr("Result");
    case ReasonColumn:
      return tr("Reason");
    default:
      return {};
  }
}

void BatchRowsModel::EmitRowsChanged(int first, int last) {
  // A first beyond last means nothing changed: an empty delivery at 5 gives first 5 and last 4,
  // and no signal.
  if (first <= last) emit dataChanged(index(first, 0), index(last, ColumnCount - 1));
}

// Any other delivery is dropped silently: with 3 rows planned out of 10, four entries from index 3
// are taken, while four from 0, or four from 8 (ending past row 10), are dropped.
void BatchRowsModel::AddPlanned(std::size_t first, std::vector<BatchPlanEntry> entries) {
  // Deliveries come in list order; anything else is from a preview that was replaced.
  if (first != m_planned || first + entries.size() > m_rows.size()) return;
  for (BatchPlanEntry& entry : entries) {
    Row& row = m_rows[m_planned++];
    // Counted out under the old state and in under the new, so notPreviewed falls by one and
    // toSave or toSkip rises by one.
    Tally(row, -1);
    row.verdict = m_decider.Decide(entry);
    row.plan = std::move(entry);
    row.planned = true;
    Tally(row, +1);
  }
  EmitRowsChanged(static_cast<int>(first), static_cast<int>(m_planned) - 1);
}

void BatchRowsModel::SetChoices(RunChoices choices) {
  m_choices = choices;
  m_decider = PlanDecider(choices);
  for (std::size_t i = 0; i < m_planned; ++i) {
    Row& row = m_rows[i];
    const std::optional<SkipReason> verdict = m_decider.Decide(row.plan);
    if (verdict == row.verdict) continue;
    Tally(row, -1);
    row.verdict = verdict;
    Tally(row, +1);
    // A row with a run result shows that result rather than the verdict, so it needs no redraw,
    // and its counts do not move because Tally counts it by its result.
    if (!row.result) EmitRowsChanged(static_cast<int>(i), static_cast<int>(i));
  }
}

void BatchRowsModel::SetRunResult(std::size_t index, BatchEntryResult::Kind kind, const QString& target,
                                  const QString& reason) {
  if (index >= m_rows.size()) return;
  Row& row = m_rows[index];
  // The row moves from its preview count, or from an earlier result's count, to the count of the
  // new kind.
  Tally(row, -1);
  row.result = kind;
  Tally(row, +1);
  row.runTarget = target;
  row.runReason = reason;
  EmitRowsChanged(static_cast<int>(index), static_cast<int>(index));
}

// A result, when present, decides alone; otherwise the row falls under not previewed, to skip or
// to save.
void BatchRowsModel::Tally(const Row& row, int delta) {
  if (row.result) {
    switch (*row.result) {
      case BatchEntryResult::Kind::Saved:
        m_counts.saved += delta;
        return;
      case BatchEntryResult::Kind::Skipped:
        m_counts.skipped += delta;
        return;
      case BatchEntryResult::Kind::Failed:
        m_counts.failed += delta;
        return;
    }
  }
  if (!row.planned) {
    m_counts.notPreviewed += delta;
  } else if (row.verdict) {
    m_counts.toSkip += delta;
  } else {
    m_counts.toSave += delta;
  }
}

// The heading line and every row end with CRLF as RFC 4180 has it; rows come in the order given
// and row numbers outside the model are skipped.
QString BatchRowsModel::CsvText(const std::vector<int>& rows) const {
  QString text;
  for (int column = 0; column < ColumnCount; ++column) {
    if (column != 0) text += QLatin1Char(',');
    text += CsvField(headerData(column, Qt::Horizontal, Qt::DisplayRole).toString());
  }
  text += QStringLiteral("\r\n");
  for (const int row : rows) {
    if (row < 0 || row >= static_cast<int>(m_rows.size())) continue;
    for (int column = 0; column < ColumnCount; ++column) {
      if (column != 0) text += QLatin1Char(',');
      text += CsvField(Text(m_rows[static_cast<std::size_t>(row)], column));
    }
    text += QStringLiteral("\r\n");
  }
  return text;
}

}  // namespace pellimore

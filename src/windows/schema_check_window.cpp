/*
 * Runs FictionBook schema checks off the GUI thread and shows their results.
 * SchemaCheckRunner::check hands each request to QtConcurrent through a QFutureWatcher. The worker
 * calls Shared::Run, which takes a mutex and makes the SchemaChecker on first use. When the
 * watcher finishes, checked is emitted from the runner's thread. SchemaVerdictText turns an
 * outcome into a one-line verdict. SchemaProblemsWindow lists the outcome's problems grouped by
 * kind.
 */
#include "windows/schema_check_window.h"

#include <QFutureWatcher>
#include <QHeaderView>
#include <QLabel>
#include <QMutex>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

#include "windows/text_bridge.h"

namespace pellimore {

// The checker and the schema file, shared with the worker; the checker is made there once.
struct SchemaCheckRunner::Shared {
  FilePath schemaFile;
  QMutex mutex;  // one check at a time: the order of results is the order asked
  std::unique_ptr<SchemaChecker> checker;

  // A failure becomes outcome.failure, so no exception leaves the worker.
  SchemaCheckOutcome Run(const FilePath& path, bool headerOnly) {
    QMutexLocker lock(&mutex);
    SchemaCheckOutcome outcome;
    outcome.path = path;
    outcome.headerOnly = headerOnly;
    try {
      // Made under the lock on first use. If construction throws, checker stays empty and the next
      // check tries again.
      if (!checker) checker = std::make_unique<SchemaChecker>(schemaFile);
      // A header-only check reads only the header bytes of the saved book.
      outcome.report = headerOnly ? checker->CheckHeader(SavedBookHeaderBytes(path))
                                  : checker->Check(SavedBookBytes(path));
    } catch (const std::exception& failure) {
      outcome.failure = MessageOf(failure);
    }
    return outcome;
  }
};

SchemaCheckRunner::SchemaCheckRunner(FilePath schemaFile, QObject* parent)
    : QObject(parent), m_shared(std::make_shared<Shared>()) {
  m_shared->schemaFile = std::move(schemaFile);
}

SchemaCheckRunner::~SchemaCheckRunner() = default;

void SchemaCheckRunner::check(const FilePath& path, bool headerOnly) {
  // Without a schema file, the failure is emitted from within check itself and no worker starts.
  if (m_shared->schemaFile.Empty()) {
    SchemaCheckOutcome outcome;
    outcome.path = path;
    outcome.headerOnly = headerOnly;
    outcome.failure = "the FictionBook schema was not found";
    emit checked(outcome);
    return;
  }
  auto* watcher = new QFutureWatcher<SchemaCheckOutcome>(this);
  // Each request gets its own watcher, parented to the runner and deleted once its result is
  // emitted.
  connect(watcher, &QFutureWatcher<SchemaCheckOutcome>::finished, this, [this, watcher] {
    emit checked(watcher->result());
    watcher->deleteLater();
  });
  // The worker captures a copy of the shared pointer, not this.
  std::shared_ptr<Shared> shared = m_shared;
  watcher->setFuture(QtConcurrent::run([shared, path, headerOnly] { return shared->Run(path, headerOnly); }));
}

QString SchemaVerdictText(const SchemaCheckOutcome& outcome) {
  // A failure outranks any report. Not well-formed is checked before the count, and header checks
  // get a "header" prefix: three header problems give "header: 3 schema problems".
  if (!outcome.failure.Empty()) {
    return QObject::tr("not checked: %1").arg(MessageToQString(outcome.failure));
  }
  const auto count = static_cast<int>(outcome.report.problems.size());
  if (outcome.headerOnly) {
    if (!outcome.report.wellFormed) return QObject::tr("header not well-formed");
    if (count == 0) return QObject::tr("header valid");
    return count == 1 ? QObject::tr("header: 1 schema problem")
                      : QObject::tr("header: %1 schema problems").arg(count);
  }
  if (!outcome.report.wellFormed) return QObject::tr("not well-formed");
  if (count == 0) return QObject::tr("valid");
  return count == 1 ? QObject::tr("1 schema problem") : QObject::tr("%1 schema problems").arg(count);
}

SchemaProblemsWindow::SchemaProblemsWindow(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("SchemaProblemsWindow"));
  setWindowTitle(tr("Schema check"));
  m_summary = new QLabel(this);
  m_summary->setObjectName(QStringLiteral("SchemaSummary"));
  m_summary->setTextFormat(Qt::PlainText);
  m_summary->setWordWrap(true);
  m_summary->setProperty("notLocalised", true);
  m_problems = new QTreeWidget(this);
  m_problems->setObjectName(QStringLiteral("SchemaProblems"));
  m_problems->setHeaderLabels({tr("Line"), tr("Problem")});
  m_problems->setRootIsDecorated(true);
  m_problems->setWordWrap(true);
  m_problems->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_summary);
  layout->addWidget(m_problems, 1);
  resize(640, 360);
}

QString SchemaProblemsWindow::GroupTitle(SchemaProblemKind kind) {
  switch (kind) {
    case SchemaProblemKind::SeriesNumber:
      return tr("A series number is not a whole number");
    case SchemaProblemKind::DateValue:
      return tr("A date value is not a plain date (yyyy-mm-dd)");
    case SchemaProblemKind::Genre:
      return tr("A genre code is not in the schema's list");
    case SchemaProblemKind::Order:
      return tr("An element is out of order, unknown here, or a required one is missing");
    case SchemaProblemKind::Other:
      break;
  }
  // Other, and any kind the switch does not return for, fall to this title.
  return tr("Other problems");
}

void SchemaProblemsWindow::showOutcome(const SchemaCheckOutcome& outcome) {
  m_summary->setText(tr("%1: %2").arg(PathToQString(outcome.path), SchemaVerdictText(outcome)));
  // Cleared first, so only the new outcome is listed.
  m_problems->clear();
  // This fixed list sets the order of the groups; within a group, problems keep the report's
  // order.
  for (auto kind : {SchemaProblemKind::SeriesNumber, SchemaProblemKind::DateValue, SchemaProblemKind::Genre,
                    SchemaProblemKind::Order, SchemaProblemKind::Other}) {
    QTreeWidgetItem* group = nullptr;
    for (const SchemaProblem& problem : outcome.report.problems) {
      if (problem.kind != kind) continue;
      // Groups are made on the first matching problem, so kinds with no problems get no row.
      if (!group) {
        group = new QTreeWidgetItem(m_problems);
        group->setFirstColumnSpanned(true);
      }
      auto* item = new QTreeWidgetItem(group);
      // A line of 0 or less leaves the cell blank.
      item->setText(0, problem.line > 0 ? QString::number(problem.line) : QString());
      item->setText(1, QString::fromStdString(problem.message));
    }
    if (group) {
      // The title carries the child count, for example "Other problems (4)".
      group->setText(0, tr("%1 (%2)").arg(GroupTitle(kind)).arg(group->childCount()));
      // Other collapses only when the whole report, all kinds counted, has 50 or more problems: 49
      // keeps it expanded.
      group->setExpanded(kind != SchemaProblemKind::Other || outcome.report.problems.size() < 50);
    }
  }
}

}  // namespace pellimore

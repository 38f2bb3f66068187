#pragma once

#include <QDialog>
#include <QObject>
#include <QString>
#include <memory>
#include <string>

#include "writing/schema_check.h"

class QLabel;
class QTreeWidget;

namespace pellimore {

// What one check found: the book's path (file-system bytes), its report, or why it was not checked.
struct SchemaCheckOutcome {
  FilePath path;
  bool headerOnly = false;
  SchemaReport report;
  UserMessage failure;  // set when the book or the schema could not be read
};

// Checks saved books against the FictionBook schema on a worker thread, one book at a time in
// the order asked, so the window never waits; the schema is loaded with the first check.
class SchemaCheckRunner : public QObject {
  Q_OBJECT

 public:
  SchemaCheckRunner(FilePath schemaFile, QObject* parent = nullptr);
  ~SchemaCheckRunner() override;

  // Starts a check of the book at path (a .fb2, or an archive holding one), of the whole book or
  // only of its header (what a save writes anew); `checked` follows.
  void check(const FilePath& path, bool headerOnly);

 signals:
  void checked(const pellimore::SchemaCheckOutcome& outcome);

 private:
  struct Shared;
  std::shared_ptr<Shared> m_shared;
};

// The problems of the last check, grouped under their plain explanations, each with its line.
class SchemaProblemsWindow : public QDialog {
  Q_OBJECT

 public:
  explicit SchemaProblemsWindow(QWidget* parent = nullptr);
  void showOutcome(const SchemaCheckOutcome& outcome);

 private:
  // The explanation of a group of problems, as the core gives it, for translation.
  static QString GroupTitle(SchemaProblemKind kind);

  QLabel* m_summary = nullptr;
  QTreeWidget* m_problems = nullptr;
};

// The verdict of a check for the status bar: "valid", "N schema problems", "not well-formed" or
// why the book was not checked; "header valid", "header: N schema problems" for a header check.
QString SchemaVerdictText(const SchemaCheckOutcome& outcome);

}  // namespace pellimore

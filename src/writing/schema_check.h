#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "text/text_kinds.h"

namespace pellimore {

// Why a saved book does not validate, in the groups real books fall into.
enum class SchemaProblemKind {
  SeriesNumber,  // a sequence number that is no whole number ("2.5", "1-3")
  DateValue,     // a date value that is no plain date (with a time, or impossible)
  Genre,         // a genre code outside the schema's list
  Order,         // an element where the schema does not allow it, or a required one missing
  Other,
};
// A short plain explanation of the group.
const char* SchemaProblemExplanation(SchemaProblemKind kind);
// "series-number", "date-value", "genre", "order", "other".
const char* SchemaProblemKey(SchemaProblemKind kind);

struct SchemaProblem {
  SchemaProblemKind kind = SchemaProblemKind::Other;
  int line = 0;         // 0 when unknown
  std::string message;  // the validator's text (UTF-8), long value lists cut short
};

struct SchemaReport {
  bool wellFormed = true;  // false: the XML itself could not be read; problems say why
  std::vector<SchemaProblem> problems;
  bool Valid() const { return wellFormed && problems.empty(); }
};

// "valid", "not well-formed" or "N schema problems" ("1 schema problem").
std::string SchemaVerdict(const SchemaReport& report);

// The FictionBook schema, loaded once, checking documents with libxml2's XML Schema validator.
// Checks may run on several threads at once.
class SchemaChecker {
 public:
  // Loads the schema file (it imports its companions from its own folder); throws
  // std::runtime_error naming the file when it cannot be loaded.
  explicit SchemaChecker(const FilePath& schemaFile);
  ~SchemaChecker();
  SchemaChecker(const SchemaChecker&) = delete;
  SchemaChecker& operator=(const SchemaChecker&) = delete;

  // Checks a whole document as it is stored (any declared encoding libxml2 knows).
  SchemaReport Check(std::string_view document) const;
  // Checks the document up to the end of its description, with the least body the schema takes
  // in place of the rest: what a save writes anew, at a small part of the cost of the whole book
  // (the body is the source's own). A document without a description end is checked whole.
  SchemaReport CheckHeader(std::string_view document) const;

 private:
  struct Schema;
  std::unique_ptr<Schema> m_schema;
};

// The schema file shipped with the program, below the data folder.
inline constexpr std::string_view kSchemaFile = "schema/FictionBook.xsd";
// Where the program finds it: beside the executable, in the installed data folder, or in a build
// tree's program folder (for tools built beside it); empty when it is nowhere.
FilePath FindSchemaFile(const FilePath& executableFolder, const FilePath& dataFolder);

// The bytes of the book a save wrote: the file itself, or the first .fb2 entry of an archive.
// Throws std::runtime_error when it cannot be read.
std::string SavedBookBytes(const FilePath& path);
// The same up to the end of the description (all of it when there is none): what CheckHeader
// needs, without reading a plain file's body.
std::string SavedBookHeaderBytes(const FilePath& path);

}  // namespace pellimore

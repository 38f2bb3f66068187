#include <iostream>

#include "commands.h"
#include "settings/app_files.h"
#include "writing/schema_check.h"

namespace pellimore::inspect {

namespace {

// The problems grouped by kind, in the order of the kinds.
nlohmann::json GroupsJson(const SchemaReport& report) {
  nlohmann::json groups = nlohmann::json::array();
  for (auto kind : {SchemaProblemKind::SeriesNumber, SchemaProblemKind::DateValue, SchemaProblemKind::Genre,
                    SchemaProblemKind::Order, SchemaProblemKind::Other}) {
    nlohmann::json problems = nlohmann::json::array();
    for (const SchemaProblem& problem : report.problems) {
      if (problem.kind == kind) problems.push_back({{"line", problem.line}, {"message", problem.message}});
    }
    if (problems.empty()) continue;
    groups.push_back({{"kind", SchemaProblemKey(kind)},
                      {"explanation", SchemaProblemExplanation(kind)},
                      {"problems", problems}});
  }
  return groups;
}

}  // namespace

// validate PATH [--header] [--schema FILE]: the saved book (a .fb2, or the first .fb2 of an
// archive) checked against the FictionBook schema, whole or up to its description; the problems
// grouped under plain explanations.
int RunValidate(const std::vector<std::string>& args, const Platform& platform) {
  bool headerOnly = false;
  FilePath schema;
  bool usage = args.empty();
  for (std::size_t i = 1; i < args.size(); ++i) {
    if (args[i] == "--header") {
      headerOnly = true;
    } else if (args[i] == "--schema" && i + 1 < args.size()) {
      schema = FilePath(args[++i]);
    } else {
      usage = true;
    }
  }
  if (usage) {
    std::cerr << "usage: pellimore-inspect validate PATH [--header] [--schema FILE]\n";
    return 2;
  }
  if (schema.Empty()) {
    const AppFolders folders = DefaultAppFolders();
    schema = FindSchemaFile(folders.executableFolder, folders.dataFolder);
    if (schema.Empty()) throw std::runtime_error("the schema was not found: give --schema FILE");
  }
  const SchemaChecker checker(schema);
  const FilePath book(args[0]);
  const SchemaReport report =
      headerOnly ? checker.CheckHeader(SavedBookHeaderBytes(book)) : checker.Check(SavedBookBytes(book));
  Print({{"path", PathText(platform.codePage, book)},
         {"headerOnly", headerOnly},
         {"wellFormed", report.wellFormed},
         {"valid", report.Valid()},
         {"verdict", SchemaVerdict(report)},
         {"count", report.problems.size()},
         {"groups", GroupsJson(report)}});
  return report.Valid() ? 0 : 1;
}

}  // namespace pellimore::inspect

// pellimore-batch: the batch run of the window for scripts.
#include <filesystem>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "batch_options.h"
#include "common/output_check.h"
#include "pellimore_version.h"
#include "reading/series.h"
#include "settings/app_files.h"
#include "settings/ini_file.h"
#include "settings/window_settings.h"
#include "sources/batch_list.h"
#include "sources/batch_run.h"
#include "sources/parallel_batch.h"
#include "text/charset.h"
#include "text/codepage.h"
#include "text/file_system.h"
#include "text/platform.h"
#include "writing/schema_check.h"

namespace {

using namespace pellimore;

// Messages of the save chain go to standard error; questions are answered "no", so a run
// without a user never waits.
class StderrPrompt : public UserPrompt {
 public:
  void ShowMessage(const UserMessage& text) override {
    std::cerr << "pellimore-batch: " << text.Utf8() << '\n';
  }
  // Every question gets "no", so any step that waits for a confirmation takes its declining path.
  bool AskYesNo(const UserMessage&) override { return false; }
  std::optional<FilePath> ChooseFolder(const FilePath&) override { return std::nullopt; }
  // Parser problems are dropped without output.
  void ReportParserProblem(std::string_view, std::string_view) override {}
};

// The --series options as the sequence markup every book gets.
HeaderText SeriesForEveryBook(const std::vector<std::string>& typed, const CodePage& page) {
  std::vector<SeriesEntry> series;
  // Each typed series is converted from UTF-8 to the working code page before it is parsed, so
  // SeriesMarkup gets text in the same page as the books.
  for (const std::string& text : typed) series.push_back(SeriesFromText(Utf8ToWorking(page, text)));
  return SeriesMarkup(series);
}

// One write per line: standard error is not buffered.
void PrintProgress(std::size_t started, std::size_t total, const FilePath& path) {
  // started is zero-based: the first of 12 entries prints as [1/12].
  std::cerr << '[' + std::to_string(started + 1) + '/' + std::to_string(total) + "] " + path.Bytes() + '\n';
}

int DryRun(const Workspace& workspace, const SaveSettings& settings, const std::vector<FilePath>& entries,
           RunChoices choices) {
  // Prints one tab-separated line per list entry: the source, any skip reason with its detail, the
  // target, and a note when a target without a problem replaces an existing file. It returns 0
  // even when entries have problems.
  for (const BatchPlanEntry& entry : PreviewBatch(workspace, settings, entries, choices)) {
    std::cout << entry.path.Bytes();
    if (entry.problem) {
      std::cout << "\t(" << SkipReasonText(*entry.problem);
      if (!entry.detail.Empty()) std::cout << ": " << entry.detail.Utf8();
      std::cout << ")";
    }
    if (!entry.target.Empty()) std::cout << "\t-> " << entry.target.Bytes();
    if (!entry.problem && entry.replacesExisting) std::cout << "\t(" << kReplacesExistingText << ")";
    std::cout << '\n';
  }
  return 0;
}

std::unique_ptr<SchemaChecker> LoadSchemaChecker() {
  const AppFolders folders = DefaultAppFolders();
  const FilePath schema = FindSchemaFile(folders.executableFolder, folders.dataFolder);
  if (schema.Empty()) throw std::runtime_error("the FictionBook schema was not found for --validate");
  return std::make_unique<SchemaChecker>(schema);
}

// The schema check of every book written: one line each, then how many were valid.
std::string ValidationText(const BatchSummary& summary, const SchemaChecker& checker) {
  std::string text = "Schema check:\n";
  std::size_t valid = 0;
  for (const auto& [source, written] : summary.saved) {
    std::string verdict;
    // A book that cannot be read or checked gets the failure as its verdict and is not counted as
    // valid, so the report still lists every saved book.
    try {
      const SchemaReport report = checker.Check(SavedBookBytes(written));
      valid += report.Valid() ? 1 : 0;
      verdict = SchemaVerdict(report);
    } catch (const std::exception& failure) {
      verdict = std::string("not checked (") + failure.what() + ")";
    }
    text += "  " + verdict + ": " + written.Bytes() + "\n";
  }
  // The total is the number of saved books only; skipped and failed entries are not listed.
  return text + "Valid: " + std::to_string(valid) + " of " + std::to_string(summary.saved.size()) + "\n";
}

BatchSummary RunOneByOne(Workspace& workspace, SaveSettings& settings, const std::vector<FilePath>& entries,
                         RunChoices choices) {
  BatchRun run(workspace, settings, entries, choices);
  while (!run.Finished()) {
    PrintProgress(run.Position(), run.Count(), run.NextPath());
    run.Step();
  }
  return run.Summary();
}

// The run itself: what main does once the command line is read.
int Run(const batch::BatchOptions& options) {
  try {
    const FilePath settingsPath =
        options.settingsFile.empty() ? SettingsFilePath(DefaultAppFolders()) : FilePath(options.settingsFile);
    std::error_code missing;
    // The error_code overload makes a filesystem error count as not found instead of throwing.
    const bool settingsFound = std::filesystem::exists(settingsPath.Bytes(), missing);
    if (!settingsFound && !options.settingsFile.empty()) {
      throw batch::UsageError("the settings file \"" + settingsPath.Bytes() + "\" was not found");
    }
    const IniFileRead read = ReadIniFileReporting(settingsPath);
    if (!read.problem.Empty()) {
      std::cerr << "pellimore-batch: the settings file \"" << settingsPath.Bytes() << "\" cannot be read ("
                << read.problem.Utf8() << "); its choices are not used\n";
    }
    const IniFile& file = read.file;
    StderrPrompt prompt;
    Workspace workspace;
    // --codepage takes precedence over the file's code-page setting. The platform is built first
    // because ReadSettings reads the file with its code page.
    workspace.platform = SystemPlatform(options.codePage ? options.codePage : ReadCodePageSetting(file));
    workspace.prompt = &prompt;
    const WindowSettings fileChoices =
        ReadSettings(file, FilePath(std::filesystem::current_path().string()), workspace.platform.codePage);
    workspace.platform.ansiSavePage = CodePage(options.ansiPage.value_or(fileChoices.AnsiSavePage));
    // A file without a save choice would send the books into the current folder.
    const bool fileChooses = file.HasEntry("main", "SavePath") || file.ReadBool("main", "fileAct", false);
    SaveSettings save =
        batch::RunSaveSettings(options, fileChoices, fileChooses, workspace.platform.codePage);
    if (fileChooses) std::cerr << "pellimore-batch: save choices from " << settingsPath.Bytes() << '\n';
    batch::ApplyEncodingChoice(options, fileChoices, workspace.codePage);
    PutNewAuthor(fileChoices, workspace.header);
    // DocAuthor always takes the option's value, which is Ignore when --doc-author is absent.
    workspace.header.DocAuthor = options.docAuthor;
    if (options.series)
      workspace.header.SeriesForEveryBook = SeriesForEveryBook(*options.series, workspace.platform.codePage);

    // Checked before the list is read, so a bad folder ends the run with exit code 1 before
    // anything is written.
    if (save.mode == SaveMode::SaveToDir && !IsFolder(save.E_Dir_To_Save)) {
      throw std::runtime_error("the save folder \"" + save.E_Dir_To_Save.Bytes() + "\" is not a folder");
    }
    const std::vector<FilePath> entries = ReadBatchListFile(options.listFile);
    const RunChoices choices{options.allowLostCharacters, options.skipExisting};
    // A dry run ends here: no schema is loaded and no book is written.
    if (options.dryRun) return DryRun(workspace, save, entries, choices);
    // The schema is loaded before the run, so a missing schema ends with exit code 1 before any
    // book is written.
    const std::unique_ptr<SchemaChecker> checker = options.validate ? LoadSchemaChecker() : nullptr;
    // With one job (the default), the books are stepped through on this thread; more jobs go to
    // RunBatchInParallel with the same progress printer.
    const BatchSummary summary =
        options.jobs > 1 ? RunBatchInParallel(workspace, save, entries, options.jobs, PrintProgress, choices)
                         : RunOneByOne(workspace, save, entries, choices);
    std::cout << SummaryText(summary).Utf8();
    if (checker) std::cout << ValidationText(summary, *checker);
    return summary.Succeeded() ? 0 : 1;
  } catch (const batch::UsageError& e) {
    std::cerr << "pellimore-batch: " << e.what() << "\n" << batch::kBatchUsage;
    return 2;
  } catch (const std::exception& e) {
    std::cerr << "pellimore-batch: " << e.what() << '\n';
    return 1;
  }
}

}  // namespace

int main(int argc, char** argv) {
  batch::BatchOptions options;
  try {
    // argv[0] is the program name and is left out.
    options = batch::ParseBatchOptions(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const std::invalid_argument& e) {
    std::cerr << "pellimore-batch: " << e.what() << "\n" << batch::kBatchUsage;
    return 2;
  }
  if (options.showHelp) {
    std::cout << batch::kBatchUsage;
    return 0;
  }
  if (options.showVersion) {
    std::cout << "pellimore-batch " << kPellimoreVersion << '\n';
    return 0;
  }
  return tools::WithOutputChecked("pellimore-batch", Run(options));
}

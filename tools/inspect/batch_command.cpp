/*
 * Runs a batch list from the command line and prints the outcome as JSON. RunBatch parses the
 * arguments with ParseBatchArguments, reads the list and the state file, and applies the state to
 * a fresh Workspace whose prompt is a RecordingPrompt. With --preview it prints PreviewBatch's
 * plan through PreviewJson and stops; otherwise a BatchRun is driven to its end, its summary is
 * turned into JSON by SummaryJson, and the messages shown during the run are added under "shown".
 * The exit code is 2 for bad usage, 0 for a preview or a successful run, and 1 when the summary
 * reports no success.
 */
#include <iostream>
#include <optional>

#include "commands.h"
#include "sources/batch_list.h"
#include "sources/batch_run.h"
#include "state_json.h"

namespace pellimore::inspect {

namespace {

// Records the messages of the run; answers nothing.
class RecordingPrompt : public SilentPrompt {
 public:
  // The code page is held as a value member, so the prompt keeps its own copy for converting the
  // messages it shows.
  explicit RecordingPrompt(const CodePage& page) : m_page(page) {}
  // Each message is converted at the moment it is shown and appended, so "shown" keeps the order
  // in which the run showed them.
  void ShowMessage(const UserMessage& text) override { shown.push_back(MessageText(m_page, text)); }
  // Public so RunBatch can read it after the run; it starts as an empty array, so a run that shows
  // nothing still reports [] rather than null.
  nlohmann::json shown = nlohmann::json::array();

 private:
  CodePage m_page;
};

// One object per plan entry, in plan order; "problem" is null for an entry with no problem and
// otherwise holds its skip reason as text.
nlohmann::json PreviewJson(const CodePage& page, const std::vector<BatchPlanEntry>& plan) {
  nlohmann::json entries = nlohmann::json::array();
  for (const BatchPlanEntry& entry : plan) {
    entries.push_back({{"path", PathText(page, entry.path)},
                       {"target", PathText(page, entry.target)},
                       {"problem", entry.problem ? nlohmann::json(SkipReasonText(*entry.problem)) : nullptr},
                       {"detail", MessageText(page, entry.detail)},
                       {"replacesExisting", entry.replacesExisting}});
  }
  return entries;
}

nlohmann::json SummaryJson(const CodePage& page, const BatchSummary& summary) {
  // Each saved pair is the source path and the path actually written.
  nlohmann::json saved = nlohmann::json::array();
  for (const auto& [source, written] : summary.saved) {
    saved.push_back({{"path", PathText(page, source)}, {"written", PathText(page, written)}});
  }
  nlohmann::json skipped = nlohmann::json::array();
  for (const BatchSkip& skip : summary.skipped) {
    skipped.push_back({{"path", PathText(page, skip.path)},
                       {"reason", SkipReasonText(skip.reason)},
                       {"target", PathText(page, skip.target)},
                       {"detail", MessageText(page, skip.detail)}});
  }
  nlohmann::json replaced = nlohmann::json::array();
  for (const FilePath& file : summary.replaced) replaced.push_back(PathText(page, file));
  // Stays null unless the summary carries a failure, so the report always has a "failure" key.
  nlohmann::json failure = nullptr;
  if (summary.failure) {
    failure = {{"path", PathText(page, summary.failure->path)},
               {"message", MessageText(page, summary.failure->message)}};
  }
  return {{"total", summary.total}, {"saved", saved},     {"skipped", skipped},
          {"replaced", replaced},   {"failure", failure}, {"notProcessed", summary.notProcessed}};
}

struct BatchArguments {
  std::string listFile;
  std::string stateFile;
  bool preview = false;
  RunChoices choices;
};

// Flags may come in any order around the two positional names, e.g. ["a.txt", "--existing",
// "skip", "s.json"] gives listFile a.txt, stateFile s.json and skipExisting true.
std::optional<BatchArguments> ParseBatchArguments(const std::vector<std::string>& args) {
  BatchArguments parsed;
  std::vector<std::string> files;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--preview") {
      parsed.preview = true;
    } else if (args[i] == "--allow-lost-characters") {
      parsed.choices.allowLostCharacters = true;
    } else if (args[i] == "--existing" && i + 1 < args.size() &&
               (args[i + 1] == "replace" || args[i + 1] == "skip")) {
      // The pre-increment consumes the value word, so it is not taken as a file name on the next
      // pass.
      parsed.choices.skipExisting = args[++i] == "skip";
    } else if (args[i].rfind("--", 0) == 0) {
      return std::nullopt;
    } else {
      files.push_back(args[i]);
    }
  }
  // Exactly two positional words are required: fewer or more gives usage.
  if (files.size() != 2) return std::nullopt;
  parsed.listFile = files[0];
  parsed.stateFile = files[1];
  return parsed;
}

}  // namespace

// batch LIST.txt STATE.json [--preview] [--allow-lost-characters] [--existing replace|skip]: runs
// the batch list of LIST.txt with the fields and settings of STATE.json (the new author, the
// choices, the save settings) and prints what was written, skipped and replaced; with --preview
// only the targets and their marks, writing nothing.
int RunBatch(const std::vector<std::string>& args, const Platform& platform) {
  const std::optional<BatchArguments> parsed = ParseBatchArguments(args);
  if (!parsed) {
    std::cerr << "usage: pellimore-inspect batch LIST.txt STATE.json [--preview] [--allow-lost-characters] "
                 "[--existing replace|skip]\n";
    return 2;
  }
  const std::vector<FilePath> entries = ReadBatchListFile(FilePath(parsed->listFile));
  const nlohmann::json state = ReadStateFile(parsed->stateFile);
  // The prompt is declared before the workspace that stores its address, so it outlives the
  // workspace's use of it.
  RecordingPrompt prompt(platform.codePage);
  Workspace workspace;
  workspace.platform = platform;
  workspace.prompt = &prompt;
  SaveSettings settings;
  // The state fills both the workspace and the save settings before either the preview or the run
  // reads them.
  ApplyState(state, workspace, settings);
  if (parsed->preview) {
    Print({{"preview",
            PreviewJson(platform.codePage, PreviewBatch(workspace, settings, entries, parsed->choices))}});
    return 0;
  }
  BatchRun run(workspace, settings, entries, parsed->choices);
  run.RunToEnd();
  nlohmann::json report = SummaryJson(platform.codePage, run.Summary());
  report["shown"] = prompt.shown;
  Print(report);
  // The summary is asked again here; the report already printed does not decide the exit code.
  return run.Summary().Succeeded() ? 0 : 1;
}

}  // namespace pellimore::inspect

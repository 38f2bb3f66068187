#include <iostream>

#include "commands.h"
#include "sources/batch_list.h"
#include "sources/batch_run.h"
#include "state_json.h"

namespace pellimore::inspect {

namespace {

// Records the messages of the run; answers nothing.
class RecordingPrompt : public SilentPrompt {
 public:
  explicit RecordingPrompt(const CodePage& page) : m_page(page) {}
  void ShowMessage(std::string_view text) override { shown.push_back(PathText(m_page, std::string(text))); }
  nlohmann::json shown = nlohmann::json::array();

 private:
  CodePage m_page;
};

nlohmann::json PreviewJson(const CodePage& page, const std::vector<BatchPlanEntry>& plan) {
  nlohmann::json entries = nlohmann::json::array();
  for (const BatchPlanEntry& entry : plan) {
    entries.push_back({{"path", PathText(page, entry.path)},
                       {"target", PathText(page, entry.target)},
                       {"problem", entry.problem ? nlohmann::json(SkipReasonText(*entry.problem)) : nullptr},
                       {"detail", PathText(page, entry.detail)}});
  }
  return entries;
}

nlohmann::json SummaryJson(const CodePage& page, const BatchSummary& summary) {
  nlohmann::json saved = nlohmann::json::array();
  for (const auto& [source, written] : summary.saved) {
    saved.push_back({{"path", PathText(page, source)}, {"written", PathText(page, written)}});
  }
  nlohmann::json skipped = nlohmann::json::array();
  for (const BatchSkip& skip : summary.skipped) {
    skipped.push_back({{"path", PathText(page, skip.path)},
                       {"reason", SkipReasonText(skip.reason)},
                       {"target", PathText(page, skip.target)},
                       {"detail", PathText(page, skip.detail)}});
  }
  nlohmann::json replaced = nlohmann::json::array();
  for (const std::string& file : summary.replaced) replaced.push_back(PathText(page, file));
  nlohmann::json failure = nullptr;
  if (summary.failure) {
    failure = {{"path", PathText(page, summary.failure->path)},
               {"message", PathText(page, summary.failure->message)}};
  }
  return {{"total", summary.total}, {"saved", saved},     {"skipped", skipped},
          {"replaced", replaced},   {"failure", failure}, {"notProcessed", summary.notProcessed}};
}

}  // namespace

// batch LIST.txt STATE.json [--preview]: runs the batch list of LIST.txt with the fields and
// settings of STATE.json (the new author, the choices, the save settings) and prints what was
// written and skipped; with --preview only the targets, writing nothing.
int RunBatch(const std::vector<std::string>& args, const Platform& platform) {
  if (args.size() < 2 || args.size() > 3 || (args.size() == 3 && args[2] != "--preview")) {
    std::cerr << "usage: pellimore-inspect batch LIST.txt STATE.json [--preview]\n";
    return 2;
  }
  const std::vector<std::string> entries = ReadBatchListFile(args[0]);
  const nlohmann::json state = ReadStateFile(args[1]);
  RecordingPrompt prompt(platform.codePage);
  Workspace workspace;
  workspace.platform = platform;
  workspace.prompt = &prompt;
  SaveSettings settings;
  ApplyState(state, workspace, settings);
  if (args.size() == 3) {
    Print({{"preview", PreviewJson(platform.codePage, PreviewBatch(workspace, settings, entries))}});
    return 0;
  }
  BatchRun run(workspace, settings, entries);
  run.RunToEnd();
  nlohmann::json report = SummaryJson(platform.codePage, run.Summary());
  report["shown"] = prompt.shown;
  Print(report);
  return run.Summary().Succeeded() ? 0 : 1;
}

}  // namespace pellimore::inspect

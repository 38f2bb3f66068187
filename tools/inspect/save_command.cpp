/*
 * Runs the "save" command: reads a JSON state, opens the book at PATH into a fresh Workspace,
 * applies the state over what was read, then calls SaveBook and prints one JSON report. A
 * ScriptedPrompt stands in for the user: it answers every question from the state's "answers" and
 * records each exchange. Those records go into the report's "shown" list, next to the outcome of
 * the save, the status panel text and the log. The exit code is 0 when SaveBook returns, 1 when it
 * throws SaveAbandoned or a runtime error, and 2 for wrong arguments.
 */
#include <iostream>
#include <optional>
#include <stdexcept>

#include "commands.h"
#include "reading/description_reader.h"
#include "state_json.h"
#include "text/codepage.h"
#include "writing/save_pipeline.h"

namespace pellimore::inspect {

namespace {

// Answers from the state's "answers": {"folder": "/path" or null, "yesNo": true or false}, and
// records what was shown.
class ScriptedPrompt : public UserPrompt {
 public:
  // A null "answers" keeps the defaults: no folder and "no" to every question. A "folder" of null
  // is accepted and also leaves no folder, so ChooseFolder then returns an empty optional.
  ScriptedPrompt(const nlohmann::json& answers, const CodePage& codePage) : page(codePage) {
    if (answers.is_null()) return;
    if (!answers.is_object()) throw std::runtime_error("answers: expected an object");
    for (const auto& [key, value] : answers.items()) {
      if (key == "folder" && value.is_string()) {
        m_folder = FilePath(value.get<std::string>());
      } else if (key == "yesNo" && value.is_boolean()) {
        m_yes = value.get<bool>();
      } else if (key != "folder" || !value.is_null()) {
        throw std::runtime_error("answers: unknown or mistyped \"" + key + "\"");
      }
    }
  }

  void ShowMessage(const UserMessage& text) override {
    m_shown.push_back({{"message", MessageText(page, text)}});
  }
  // Every question gets the same recorded answer, so a state cannot say yes to one question and no
  // to the next.
  bool AskYesNo(const UserMessage& text) override {
    m_shown.push_back({{"question", MessageText(page, text)}, {"answer", m_yes}});
    return m_yes;
  }
  // The start folder is only recorded. The answer does not depend on it.
  std::optional<FilePath> ChooseFolder(const FilePath& start) override {
    m_shown.push_back({{"chooseFolder", PathText(page, start)},
                       {"answer", m_folder ? PathText(page, *m_folder) : nullptr}});
    return m_folder;
  }
  void ReportParserProblem(std::string_view message, std::string_view text) override {
    m_shown.push_back(
        {{"parserProblem", Text(page, std::string(message))}, {"text", Text(page, std::string(text))}});
  }

  const nlohmann::json& Shown() const { return m_shown; }

 private:
  const CodePage page;
  std::optional<FilePath> m_folder;
  bool m_yes = false;
  nlohmann::json m_shown = nlohmann::json::array();
};

}  // namespace

// save PATH STATE.json: opens PATH, applies the state, runs "Save" and reports what happened.
int RunSave(const std::vector<std::string>& args, const Platform& platform) {
  if (args.size() != 2) {
    std::cerr << "usage: pellimore-inspect save PATH STATE.json\n";
    return 2;
  }
  const nlohmann::json state = ReadStateFile(args[1]);
  const CodePage& page = platform.codePage;
  // The answers are taken only from an object state that has them, and ApplyState skips this key.
  // A non-object state still builds a default prompt here, then fails in ApplyState.
  ScriptedPrompt prompt(state.is_object() && state.contains("answers") ? state["answers"] : nlohmann::json(),
                        page);
  Workspace workspace;
  workspace.platform = platform;
  workspace.prompt = &prompt;
  SaveSettings settings;
  // The description is read before ApplyState, so keys in the state overwrite what the book holds,
  // and absent keys keep the book's values.
  GetDescription(workspace, FilePath(args[0]));
  ApplyState(state, workspace, settings);

  nlohmann::json report;
  int exitCode = 0;
  try {
    const SaveResult result = SaveBook(workspace, settings);
    report["target"] = PathText(page, result.targetPath);
    report["written"] = nlohmann::json::array();
    // "written" stays an empty list when SaveBook returns an empty writtenPath.
    if (!result.writtenPath.Empty()) report["written"].push_back(PathText(page, result.writtenPath));
    if (!result.notSaved.Empty()) report["notSaved"] = MessageText(page, result.notSaved);
  } catch (const SaveAbandoned& e) {
    report["abandoned"] = MessageText(page, MessageOf(e));
    exitCode = 1;
  } catch (const std::runtime_error& e) {
    report["error"] = MessageText(page, MessageOf(e));
    exitCode = 1;
  }
  report["shown"] = prompt.Shown();
  report["status"] = MessageText(page, workspace.statusPanels[2]);
  nlohmann::json log = nlohmann::json::array();
  for (const UserMessage& line : workspace.LogList) log.push_back(MessageText(page, line));
  report["log"] = log;
  Print(report);
  return exitCode;
}

}  // namespace pellimore::inspect

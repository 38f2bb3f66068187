#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "reading/workspace.h"
#include "writing/save_settings.h"

namespace pellimore {

// How SaveOpenBook finds its target: MakeTargetPath, or a path chosen in the "Save As..." dialog.
struct SaveTarget {
  bool fromNaming = true;
  std::string chosenPath;
  static SaveTarget Naming() { return {}; }
  static SaveTarget Chosen(std::string path) { return {false, std::move(path)}; }
};

// What a save wrote, for callers that report it.
struct SaveResult {
  std::string targetPath;   // the .fb2 path decided; empty when nothing was to be written
  std::string writtenPath;  // the plain file or the archive written; empty when none
  std::string notSaved;     // why nothing was written when the user or the answers said so
};

// What stands against writing the open book over its source or elsewhere.
struct SaveConcerns {
  std::string notReadWhole;        // its text was not read whole: it is never saved
  bool sourceChanged = false;      // its file changed on disk since it was opened
  std::size_t lostCharacters = 0;  // characters the save would write as "?"
  std::string lostExample;         // the first of them, "U+0142"
};
// The concerns of saving the open book with the code-page box as it stands. When that save would
// write the body in the working code page and its characters are not counted yet, the source is
// read again to count them.
SaveConcerns FindSaveConcerns(Workspace& workspace);

// How a save meets a concern that the user may wave through: ask (Yes/No), go on, or write nothing.
enum class ConcernAnswer { Ask, Proceed, Skip };
struct ConcernAnswers {
  ConcernAnswer sourceChanged = ConcernAnswer::Ask;
  ConcernAnswer lostCharacters = ConcernAnswer::Ask;
};

// Thrown when a save is given up before anything is written because the open book's source
// can no longer be read. Its text has already been shown through UserPrompt::ShowMessage, so
// handlers must not show it again; a batch run ends on it as on a failed write.
class SaveAbandoned : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The save chain for the open book: output encoding, target, new header plus the source's body,
// written plain or zipped. With no book open (CurrentFileName empty) it says so and writes nothing.
// A book not read whole is refused (shown, then SaveAbandoned). A source changed on disk and
// characters that would become "?" are met as answers says. A failed write throws
// std::runtime_error("Cannot create file \"<path>\". <reason>") and leaves the old file as it was.
// A UTF-8 book saved as UTF-8 keeps its body's bytes unchanged. Status panel 2 tells the outcome:
// "Saved to <path>" or why nothing was saved.
SaveResult SaveOpenBook(Workspace& workspace, SaveSettings& settings, const SaveTarget& target,
                        const ConcernAnswers& answers = {});

// The zip branch: one entry named after target, in the archive named by the "Zip name" choice.
// crlfText is the document with its CR LF line ends. Returns the archive's path.
std::string WriteZippedDocument(const Workspace& workspace, const SaveSettings& settings,
                                std::string_view crlfText, const std::string& target);

// The archive written for target: beside target under the source archive's name ("From
// zip-filename" with a zipped source), or target + ".zip".
std::string ZipArchivePath(const HeaderRecord& header, const SaveSettings& settings,
                           const std::string& target);
// The entry name: target's file name with its extension replaced by (or extended with) ".fb2".
std::string ZipEntryName(const std::string& target);

// Command logic; the window shows the dialogs, the failures and moves the focus.
SaveResult Act_SaveExecute(Workspace& workspace, SaveSettings& settings);
// The "Save" button: as Act_SaveExecute; the window then moves the focus to ButNext.
SaveResult ButSaveClick(Workspace& workspace, SaveSettings& settings);
// "Save As...": nothing when no book is open or the dialog was cancelled (empty chosenPath);
// the dialog, preset to CurrentFileName, gives the path, which is used exactly as typed.
SaveResult Act_SaveAsExecute(Workspace& workspace, SaveSettings& settings, const std::string& chosenPath);

}  // namespace pellimore

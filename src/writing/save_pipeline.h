#pragma once

#include <cstddef>
#include <optional>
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
  FilePath chosenPath;
  static SaveTarget Naming() { return {}; }
  static SaveTarget Chosen(FilePath path) { return {false, std::move(path)}; }
};

// Why a save wrote nothing although it could have: the user or the answers said so.
enum class NotSavedReason { None, NoTarget, SourceChanged, LostCharacters, TargetExists };

// What a save wrote, for callers that report it.
struct SaveResult {
  FilePath targetPath;   // the .fb2 path decided; empty when nothing was to be written
  FilePath writtenPath;  // the plain file or the archive written; empty when none
  UserMessage notSaved;  // why nothing was written when the user or the answers said so
  NotSavedReason notSavedReason = NotSavedReason::None;
  bool replacedExisting = false;  // writtenPath was another file than the book's source before
};

// What stands against writing the open book over its source or elsewhere.
struct SaveConcerns {
  UserMessage notReadWhole;        // its text was not read whole: it is never saved
  bool sourceChanged = false;      // its file changed on disk since it was opened
  std::optional<FileStamp> stamp;  // of its file as this check found it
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
  // The target is a file other than the book's own source: "… already exists. Replace it?"
  ConcernAnswer replaceExisting = ConcernAnswer::Ask;
};

// Whether writing willWrite replaces a file other than source (any entry there, even a broken link).
bool ReplacesAnotherFile(const FilePath& willWrite, const FilePath& source);

// Why a save was given up.
enum class AbandonReason {
  NotReadWhole,      // the book's text was not read whole when it was opened
  MarkupNotWhole,    // markup left open, or no body: the book cannot be written back whole
  SourceUnreadable,  // its file can no longer be read
};

// Thrown when a save is given up before anything is written: the book cannot be written back
// whole, or its source can no longer be read. Its text has already been shown through
// UserPrompt::ShowMessage, so handlers must not show it again; a batch run skips the book.
class SaveAbandoned : public MessageError {
 public:
  SaveAbandoned(AbandonReason reason, const UserMessage& message, UserMessage detail)
      : MessageError(message), m_reason(reason), m_detail(std::move(detail)) {}
  AbandonReason Reason() const { return m_reason; }
  // The reason in a few words, without the book's path.
  const UserMessage& Detail() const { return m_detail; }

 private:
  AbandonReason m_reason;
  UserMessage m_detail;
};

// The save chain for the open book: output encoding, target, new header plus the source's body,
// written plain or zipped. With no book open (CurrentFileName empty) it says so and writes nothing.
// A book not read whole, and one whose body as written would not stand for the whole of the
// source's body (markup left open; no body but more than a description), is refused (shown,
// then SaveAbandoned) and nothing is written. A source changed on disk (when checked, and again
// when its body is read), characters that would become "?" and a target that is another existing
// file are met as answers says. A failed write throws
// MessageError("Cannot create file \"<path>\". <reason>") and leaves the old file as it was.
// A UTF-8 book saved as UTF-8 keeps its body's bytes unchanged. Status panel 2 tells the outcome:
// "Saved to <path>" or why nothing was saved.
SaveResult SaveOpenBook(Workspace& workspace, SaveSettings& settings, const SaveTarget& target,
                        const ConcernAnswers& answers = {});

// The zip branch: one entry named after target, in the archive named by the "Zip name" choice.
// crlfText is the document with its CR LF line ends. Returns the archive's path.
FilePath WriteZippedDocument(const Workspace& workspace, const SaveSettings& settings,
                             std::string_view crlfText, const FilePath& target);

// The archive written for target: beside target under the source archive's name ("From
// zip-filename" with a zipped source), or target + ".zip".
FilePath ZipArchivePath(const HeaderRecord& header, const SaveSettings& settings, const FilePath& target);
// The entry name: target's file name with its extension replaced by (or extended with) ".fb2".
FilePath ZipEntryName(const FilePath& target);

// Saves the open book where the save settings say; the window shows the dialogs and the failures.
SaveResult SaveBook(Workspace& workspace, SaveSettings& settings);
// "Save As...": nothing when no book is open or the dialog was cancelled (empty chosenPath);
// the dialog, preset to CurrentFileName, gives the path, which is used exactly as typed.
SaveResult SaveBookAs(Workspace& workspace, SaveSettings& settings, const FilePath& chosenPath);

}  // namespace pellimore

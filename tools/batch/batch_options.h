#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "reading/header_record.h"
#include "reading/workspace.h"
#include "settings/window_settings.h"
#include "writing/save_settings.h"

namespace pellimore::batch {

// The command line of pellimore-batch. The save choices come from the settings file; every option
// given stands over the file's choice.
struct BatchOptions {
  FilePath listFile;
  std::string settingsFile;  // empty: the program's own settings file
  std::optional<FilePath> saveFolder;
  bool replaceSource = false;
  std::optional<bool> subfolders;
  std::optional<NameTemplate> nameTemplate;
  std::optional<std::string> templateText;  // --template-text, as typed (UTF-8)
  std::optional<bool> templateLatin;
  std::optional<bool> zip;
  std::optional<ZipNameFrom> zipName;
  std::optional<int> codePage;
  std::optional<int> ansiPage;  // the page for ANSI saves of the Unicode mode
  std::optional<bool> utf8;     // given: every book in that encoding ("Fix"); none: the file's choice
  // Given: every book's series become these ("NAME" or "NAME:NUMBER", as typed); empty: none.
  std::optional<std::vector<std::string>> series;
  DocAuthorChoice docAuthor = DocAuthorChoice::Ignore;
  bool dryRun = false;
  bool validate = false;             // check every written book against the FictionBook schema
  bool allowLostCharacters = false;  // write characters the output lacks as "?"
  bool skipExisting = false;         // skip a target that is another existing file
  unsigned jobs = 1;
  bool showHelp = false;     // -h / --help: print the usage and do nothing else
  bool showVersion = false;  // --version
};

// A command line that cannot be run; the usage follows its reason.
class UsageError : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

// Parses the arguments after the program name; throws UsageError with the reason. A help or
// version request is answered whatever else the line holds.
BatchOptions ParseBatchOptions(const std::vector<std::string>& args);

// The save choices of a run: those of the settings file with the options over them. Throws
// UsageError when neither the options nor the file (fileChooses) say where the books go.
// page is the working code page, into which a typed template text is converted.
SaveSettings RunSaveSettings(const BatchOptions& options, const WindowSettings& file, bool fileChooses,
                             const CodePage& page);
// The code-page box: the options' encoding choice, else the settings file's.
void ApplyEncodingChoice(const BatchOptions& options, const WindowSettings& file, CodePageBox& box);

extern const char* const kBatchUsage;

}  // namespace pellimore::batch

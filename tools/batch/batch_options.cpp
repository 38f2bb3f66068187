/*
 * Turns the pellimore-batch command line into BatchOptions and lays those options over the choices
 * read from the settings file. ParseBatchOptions first looks for help and version requests, then
 * reads each option in turn and throws UsageError for anything it cannot use. RunSaveSettings
 * starts from the file's SaveSettings and replaces only the fields an option set, and
 * ApplyEncodingChoice does the same for the code-page box. The std::optional fields of
 * BatchOptions let these steps tell an option left out from one given with its default value.
 */
#include "batch_options.h"

#include <charconv>
#include <stdexcept>

#include "sources/library_walk.h"
#include "text/code_page_names.h"
#include "text/codepage.h"
#include "writing/name_template.h"

namespace pellimore::batch {

// main prints this text for --help and after every UsageError message; each option it names has a
// branch in ParseBatchOptions.
const char* const kBatchUsage =
    "usage: pellimore-batch [OPTIONS] LIST.txt\n"
    "Opens and saves every book of the batch list file LIST.txt (one path per line) with the save\n"
    "choices of the program's settings file; each option below stands over the file's choice.\n"
    "  --settings FILE         read the save choices from FILE instead\n"
    "  --save-dir DIR          save into DIR (books keep their folders below it: see --flat)\n"
    "  --replace-source        write each book over its source instead\n"
    "  --flat | --subfolders   no sub-folders below the save folder, or the source's folders\n"
    "  --template NAME         file names: cyrillic (\"Last F.M. Title.fb2\"), translit\n"
    "                          (\"Last_F._Title.fb2\") or none (the source's name)\n"
    "  --template-text TEXT    file names and folders by TEXT, such as\n"
    "                          \"{author}/{series}/{number:02} {title}\"; fields: author,\n"
    "                          authors, title, series, number, genre, lang, year; empty fields\n"
    "                          drop out with their separators\n"
    "  --template-latin | --template-cyrillic\n"
    "                          the template's values in Latin letters, or as written\n"
    "  --zip | --no-zip        pack each book into a zip archive, or not\n"
    "  --zip-name fb2|zip      the archive named after the .fb2 or the source archive\n"
    "  --codepage N            the working code page: a single-byte page, or 65001 for the\n"
    "                          Unicode mode (default: the settings' choice, else UTF-8 on a\n"
    "                          UTF-8 locale and the locale's single-byte page on any other)\n"
    "  --ansi-page N           the single-byte page an ANSI save of the Unicode mode writes\n"
    "                          when a book declares none (default: the settings', 1251)\n"
    "  --utf8 | --ansi         write every book in UTF-8, or in the working code page (in the\n"
    "                          Unicode mode: the book's own single-byte page, or --ansi-page)\n"
    "                          (otherwise as the settings say: by default each book keeps the\n"
    "                          kind of encoding it declares)\n"
    "  --doc-author add|replace  add the settings' \"New author\" to each book's document\n"
    "                          authors, or put it in their place (default: leave them)\n"
    "  --series NAME[:NUMBER]  give every book this series in place of its own (repeat the\n"
    "                          option for more series; NUMBER is what follows the last colon)\n"
    "  --no-series             remove every book's series\n"
    "  --allow-lost-characters write characters the output encoding lacks as \"?\" (without it\n"
    "                          such books are skipped and listed)\n"
    "  --existing replace|skip a target that is another existing file is replaced (default),\n"
    "                          or the book is skipped and listed\n"
    "  --dry-run               print the target of every entry and its problems; write nothing\n"
    "  --validate              check every written book against the FictionBook schema; the\n"
    "                          summary gets a line per book (\"valid\" or \"N schema problems\")\n"
    "  --jobs N                save N books at once (targets are decided in list order; books\n"
    "                          whose targets collide with an earlier entry's are skipped)\n"
    "  -h, --help              print this help\n"
    "  --version               print the version\n"
    "Without a save choice in the settings file, --save-dir or --replace-source must be given.\n"
    "Progress goes to standard error, the summary to standard output. The exit code is 0 when no\n"
    "book failed, 1 when a book failed (the run stops there), 2 for a bad command line.\n";

namespace {

// Accepts only a whole decimal string that fits in unsigned and is above zero. "4" gives 4, while
// "0", "4x", "+4", "-1", "" and a value beyond the unsigned range all throw UsageError naming the
// option.
unsigned ParseCount(const std::string& text, const char* option) {
  unsigned value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value == 0) {
    throw UsageError(std::string(option) + " needs a positive number, not \"" + text + "\"");
  }
  return value;
}

}  // namespace

// Two passes: the first only notes help and version requests, so "--bogus --help" prints the help
// instead of failing on "--bogus"; the second reads every option.
BatchOptions ParseBatchOptions(const std::vector<std::string>& args) {
  BatchOptions options;
  for (const std::string& arg : args) {
    // Arguments after a bare "--" are not taken as help or version requests.
    if (arg == "--") break;
    options.showHelp = options.showHelp || arg == "-h" || arg == "--help";
    options.showVersion = options.showVersion || arg == "--version";
  }
  // Returning here skips every value check, so the other fields stay at their defaults.
  if (options.showHelp || options.showVersion) return options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Takes the next argument as this option's value by advancing i, so the loop does not read it
    // again; an option in last place throws. The value is not checked for a leading "--", so
    // "--settings --flat" takes "--flat" as the file name.
    const auto value = [&]() -> const std::string& {
      if (i + 1 >= args.size()) throw UsageError(arg + " needs a value");
      return args[++i];
    };
    if (arg == "--settings") {
      options.settingsFile = value();
    } else if (arg == "--save-dir") {
      // The folder is kept in the WithTrailingBackslash form, which RunSaveSettings copies into
      // E_Dir_To_Save unchanged.
      options.saveFolder = WithTrailingBackslash(FilePath(value()));
    } else if (arg == "--replace-source") {
      options.replaceSource = true;
    } else if (arg == "--flat" || arg == "--subfolders") {
      // The later of --flat and --subfolders wins. Every either-or pair below works the same way,
      // since each one overwrites the same field.
      options.subfolders = arg == "--subfolders";
    } else if (arg == "--template") {
      const std::string& name = value();
      if (name == "cyrillic") {
        options.nameTemplate = NameTemplate::Cyrillic;
      } else if (name == "translit") {
        options.nameTemplate = NameTemplate::Transliterated;
      } else if (name == "none") {
        options.nameTemplate = NameTemplate::NoRename;
      } else {
        throw UsageError("unknown template \"" + name + "\"");
      }
    } else if (arg == "--template-text") {
      const std::string& text = value();
      // The text is checked as typed, in UTF-8. Its conversion to the working code page waits for
      // RunSaveSettings, which is given the page.
      if (const std::optional<std::string> problem = NameTemplateProblem(text)) {
        throw UsageError("--template-text: " + *problem);
      }
      options.templateText = text;
    } else if (arg == "--template-latin" || arg == "--template-cyrillic") {
      options.templateLatin = arg == "--template-latin";
    } else if (arg == "--zip" || arg == "--no-zip") {
      options.zip = arg == "--zip";
    } else if (arg == "--zip-name") {
      const std::string& name = value();
      if (name != "fb2" && name != "zip") throw UsageError("--zip-name is fb2 or zip");
      options.zipName = name == "zip" ? ZipNameFrom::ZipFileName : ZipNameFrom::Fb2FileName;
    } else if (arg == "--codepage") {
      // Here --codepage is only checked to be a positive number; the number itself goes to the
      // platform that Run builds from it.
      options.codePage = static_cast<int>(ParseCount(value(), "--codepage"));
    } else if (arg == "--ansi-page") {
      const int page = static_cast<int>(ParseCount(value(), "--ansi-page"));
      // The page is checked by its decimal name, so 1251 is looked up as "1251".
      if (!SingleBytePageOfEncoding(std::to_string(page)))
        throw UsageError("--ansi-page is a Windows single-byte page");
      options.ansiPage = page;
    } else if (arg == "--utf8" || arg == "--ansi") {
      options.utf8 = arg == "--utf8";
    } else if (arg == "--doc-author") {
      const std::string& choice = value();
      if (choice != "add" && choice != "replace") throw UsageError("--doc-author is add or replace");
      options.docAuthor = choice == "add" ? DocAuthorChoice::Add : DocAuthorChoice::Replace;
    } else if (arg == "--series") {
      const std::string& series = value();
      // A value that is empty or starts with a colon has no name, so "--series :3" throws while
      // "Saga:3" and "A:B:3" pass. Splitting the name from the number is left to the code that
      // reads the typed text.
      if (series.empty() || series.front() == ':') throw UsageError("--series needs a name");
      // The first --series creates the list and later ones append to it. --no-series below resets
      // it to an empty list, so it drops any --series given before it but not those given after.
      if (!options.series) options.series.emplace();
      options.series->push_back(series);
    } else if (arg == "--no-series") {
      options.series.emplace();
    } else if (arg == "--allow-lost-characters") {
      options.allowLostCharacters = true;
    } else if (arg == "--existing") {
      const std::string& choice = value();
      if (choice != "replace" && choice != "skip") throw UsageError("--existing is replace or skip");
      options.skipExisting = choice == "skip";
    } else if (arg == "--dry-run") {
      options.dryRun = true;
    } else if (arg == "--validate") {
      options.validate = true;
    } else if (arg == "--jobs") {
      options.jobs = ParseCount(value(), "--jobs");
    } else if (arg.rfind("--", 0) == 0 || !options.listFile.Empty()) {
      throw UsageError("unexpected argument \"" + arg + "\"");
    } else {
      options.listFile = FilePath(arg);
    }
  }
  // These checks run after the loop, so they apply whatever order the options came in.
  if (options.listFile.Empty()) throw UsageError("no batch list file given");
  if (options.templateText && options.nameTemplate) {
    throw UsageError("give either --template or --template-text, not both");
  }
  if (options.replaceSource && options.saveFolder) {
    throw UsageError("give either --save-dir DIR or --replace-source, not both");
  }
  return options;
}

// Starts from a copy of the file's save choices and overrides one field for each option given; a
// field whose option is nullopt keeps the file's value through value_or. For example, only --zip
// over a file with a save folder and ChBZip false gives the file's mode and folder with ChBZip
// true.
SaveSettings RunSaveSettings(const BatchOptions& options, const WindowSettings& file, bool fileChooses,
                             const CodePage& page) {
  // With fileChooses false and neither location option given, nothing says where the books go.
  if (!fileChooses && !options.replaceSource && !options.saveFolder) {
    throw UsageError("the settings file has no save choice: give --save-dir DIR or --replace-source");
  }
  SaveSettings save = file.save;
  // --replace-source is tested first, though ParseBatchOptions already refuses it together with
  // --save-dir.
  if (options.replaceSource) {
    save.mode = SaveMode::ReplaceSource;
  } else if (options.saveFolder) {
    save.mode = SaveMode::SaveToDir;
    save.E_Dir_To_Save = *options.saveFolder;
  }
  // Unused when writing over the source, but never asked for.
  if (save.mode == SaveMode::ReplaceSource && save.E_Dir_To_Save.Empty()) save.E_Dir_To_Save = FilePath("./");
  save.ChBSubfolders = options.subfolders.value_or(save.ChBSubfolders);
  save.nameTemplate = options.nameTemplate.value_or(save.nameTemplate);
  // A template text always sets the Custom template. ParseBatchOptions refuses --template
  // alongside it, so this only ever overrides the file's template.
  if (options.templateText) {
    save.nameTemplate = NameTemplate::Custom;
    // The typed UTF-8 is converted to the working code page before it becomes header text.
    save.nameTemplateText = HeaderText(Utf8ToWorking(page, *options.templateText));
  }
  save.nameTemplateLatin = options.templateLatin.value_or(save.nameTemplateLatin);
  save.ChBZip = options.zip.value_or(save.ChBZip);
  save.zipName = options.zipName.value_or(save.zipName);
  return save;
}

// Either --utf8 or --ansi fixes the encoding (ChBFix) even when the file leaves it free. Without
// the option, the output follows the file's RBCode: true gives the code page and false gives
// UTF-8. With it, --utf8 gives UTF-8 and --ansi the code page.
void ApplyEncodingChoice(const BatchOptions& options, const WindowSettings& file, CodePageBox& box) {
  box.ChBFix = options.utf8.has_value() || file.FixCodePage;
  box.output = options.utf8.value_or(!file.RBCode) ? OutputEncoding::Utf8 : OutputEncoding::CodePage;
}

}  // namespace pellimore::batch

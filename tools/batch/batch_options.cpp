#include "batch_options.h"

#include <charconv>
#include <stdexcept>

#include "sources/library_walk.h"

namespace pellimore::batch {

const char* const kBatchUsage =
    "usage: pellimore-batch [OPTIONS] LIST.txt\n"
    "Opens and saves every book of the batch list file LIST.txt (one path per line).\n"
    "  --save-dir DIR          save into DIR (books keep their folders below it: see --flat)\n"
    "  --replace-source        write each book over its source instead\n"
    "  --flat                  no sub-folders below the save folder\n"
    "  --template NAME         file names: cyrillic (\"Last F.M. Title.fb2\", the default),\n"
    "                          translit (\"Last_F._Title.fb2\") or none (the source's name)\n"
    "  --zip                   pack each book into a zip archive\n"
    "  --zip-name fb2|zip      the archive named after the .fb2 (default) or the source archive\n"
    "  --codepage N            the working single-byte code page (default: the system's)\n"
    "  --utf8 | --ansi         write every book in UTF-8, or in the working code page\n"
    "                          (default: each book keeps the kind of encoding it declares)\n"
    "  --allow-lost-characters write characters the output encoding lacks as \"?\" (without it\n"
    "                          such books are skipped and listed)\n"
    "  --dry-run               print the target of every entry and its problems; write nothing\n"
    "  --jobs N                save N books at once (targets are decided first; books whose\n"
    "                          targets collide with an earlier entry's are skipped)\n"
    "Progress goes to standard error, the summary to standard output. The exit code is 0 when\n"
    "no book failed, 1 when a book failed (the run stops there), 2 for a bad command line.\n";

namespace {

unsigned ParseCount(const std::string& text, const char* option) {
  unsigned value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value == 0) {
    throw std::invalid_argument(std::string(option) + " needs a positive number, not \"" + text + "\"");
  }
  return value;
}

}  // namespace

BatchOptions ParseBatchOptions(const std::vector<std::string>& args) {
  BatchOptions options;
  options.save.mode = SaveMode::SaveToDir;
  bool replaceSource = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    const auto value = [&]() -> const std::string& {
      if (i + 1 >= args.size()) throw std::invalid_argument(arg + " needs a value");
      return args[++i];
    };
    if (arg == "--save-dir") {
      options.save.E_Dir_To_Save = WithTrailingBackslash(value());
      options.saveFolderGiven = true;
    } else if (arg == "--replace-source") {
      replaceSource = true;
    } else if (arg == "--flat") {
      options.save.ChBSubfolders = false;
    } else if (arg == "--template") {
      const std::string& name = value();
      if (name == "cyrillic") {
        options.save.nameTemplate = NameTemplate::Cyrillic;
      } else if (name == "translit") {
        options.save.nameTemplate = NameTemplate::Transliterated;
      } else if (name == "none") {
        options.save.nameTemplate = NameTemplate::NoRename;
      } else {
        throw std::invalid_argument("unknown template \"" + name + "\"");
      }
    } else if (arg == "--zip") {
      options.save.ChBZip = true;
    } else if (arg == "--zip-name") {
      const std::string& name = value();
      if (name != "fb2" && name != "zip") throw std::invalid_argument("--zip-name is fb2 or zip");
      options.save.zipName = name == "zip" ? ZipNameFrom::ZipFileName : ZipNameFrom::Fb2FileName;
    } else if (arg == "--codepage") {
      options.codePage = static_cast<int>(ParseCount(value(), "--codepage"));
    } else if (arg == "--utf8" || arg == "--ansi") {
      options.utf8 = arg == "--utf8";
    } else if (arg == "--allow-lost-characters") {
      options.allowLostCharacters = true;
    } else if (arg == "--dry-run") {
      options.dryRun = true;
    } else if (arg == "--jobs") {
      options.jobs = ParseCount(value(), "--jobs");
    } else if (arg.rfind("--", 0) == 0 || !options.listFile.empty()) {
      throw std::invalid_argument("unexpected argument \"" + arg + "\"");
    } else {
      options.listFile = arg;
    }
  }
  if (options.listFile.empty()) throw std::invalid_argument("no batch list file given");
  if (replaceSource == options.saveFolderGiven) {
    throw std::invalid_argument("give either --save-dir DIR or --replace-source");
  }
  if (replaceSource) {
    options.save.mode = SaveMode::ReplaceSource;
    options.save.E_Dir_To_Save = "./";  // unused when writing over the source, but never asked for
  }
  return options;
}

void ApplyEncodingChoice(const BatchOptions& options, CodePageBox& box) {
  box.ChBFix = options.utf8.has_value();
  box.RadioButton2 = options.utf8.value_or(false);
  box.RadioButton1 = !box.RadioButton2;
}

}  // namespace pellimore::batch

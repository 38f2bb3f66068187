/*
 * Entry point of the inspect tool. Help and version words are honoured anywhere in the arguments;
 * otherwise global options are read in pairs before the command word, a Platform is built from
 * them, and RunCommand dispatches to the matching Run function with the remaining words. Usage
 * errors and a rejected code page give exit code 2, an exception from a command gives 1, and
 * WithOutputChecked turns any failure to write standard output into 1 as well.
 */
#include <cstdlib>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "commands.h"
#include "common/output_check.h"
#include "pellimore_version.h"
#include "text/charset.h"
#include "text/code_page_names.h"
#include "text/codepage.h"
#include "text/platform.h"

namespace {

constexpr const char* kUsage =
    "usage: pellimore-inspect [--codepage N] [--ansi-page N] [--date-format PATTERN] [--decimal-mark C]\n"
    "                         COMMAND ...\n"
    "  --codepage N               the working code page: a single-byte page, or 65001 for the\n"
    "                             Unicode mode (UTF-8)\n"
    "  --ansi-page N              the single-byte page an ANSI save of the Unicode mode writes\n"
    "                             when the book declares none\n"
    "  tokenize FILE              the tokenizer's items and reports\n"
    "  read PATH [--body] [--count-body]\n"
    "                             the header record after reading a .fb2 or .zip; --count-body\n"
    "                             also counts the body's characters the code page lacks\n"
    "  header STATE.json [--utf8-view]\n"
    "                             the exact bytes of the new description\n"
    "  save PATH STATE.json       opens PATH, applies STATE and runs \"Save\"\n"
    "  settings FILE [STATE.json] the controls after loading the settings FILE; with STATE,\n"
    "                             applies it and writes FILE as shut-down would\n"
    "  fields FIELDS.json         version, masked date, date value and genre field as typed values\n"
    "  scan FOLDER [--zip]        the book files the library walk finds, in its order\n"
    "  batch LIST.txt STATE.json [--preview] [--allow-lost-characters] [--existing replace|skip]\n"
    "                             runs the batch list with STATE; what was written and skipped\n"
    "  cover PATH [--save FILE]   the cover picture the book links to: id, type, size, format;\n"
    "                             --save writes its bytes to FILE\n"
    "  validate PATH [--header] [--schema FILE]\n"
    "                             the book checked against the FictionBook schema (--header: up\n"
    "                             to its description): the problems grouped under plain\n"
    "                             explanations; exit code 1 when it is not valid\n"
    "Defaults: --codepage 1251 --ansi-page 1251 --date-format dd.MM.yyyy --decimal-mark .\n"
    "  -h, --help                 print this help; --version: print the version\n";

int Usage() {
  std::cerr << kUsage;
  return 2;
}

int RunCommand(const std::string& command, const std::vector<std::string>& rest,
               const pellimore::Platform& platform) {
  using namespace pellimore;
  // Exceptions from any command are turned into a message and exit code 1; an unknown command word
  // matches no branch and reaches the usage text after the try.
  try {
    if (command == "tokenize") return inspect::RunTokenize(rest, platform);
    if (command == "read") return inspect::RunRead(rest, platform);
    if (command == "header") return inspect::RunHeader(rest, platform);
    if (command == "save") return inspect::RunSave(rest, platform);
    if (command == "settings") return inspect::RunSettings(rest, platform);
    if (command == "fields") return inspect::RunFields(rest, platform);
    if (command == "scan") return inspect::RunScan(rest, platform);
    if (command == "batch") return inspect::RunBatch(rest, platform);
    if (command == "cover") return inspect::RunCover(rest, platform);
    if (command == "validate") return inspect::RunValidate(rest, platform);
  } catch (const std::exception& e) {
    std::cerr << "pellimore-inspect: " << e.what() << '\n';
    return 1;
  }
  return Usage();
}

}  // namespace

int main(int argc, char** argv) {
  using namespace pellimore;
  std::vector<std::string> args(argv + 1, argv + argc);
  // Checked before any parsing, so "read book.fb2 --help" prints the help and exits 0 without
  // running the command.
  for (const std::string& arg : args) {
    if (arg == "-h" || arg == "--help") {
      std::cout << kUsage;
      return 0;
    }
    if (arg == "--version") {
      std::cout << "pellimore-inspect " << kPellimoreVersion << '\n';
      return 0;
    }
  }
  int codePage = 1251;
  int ansiPage = 1251;
  std::string dateFormat = "dd.MM.yyyy";
  char decimalMark = '.';

  std::size_t i = 0;
  // Options are consumed two words at a time until a word without "--" or only one word is left,
  // e.g. ["--codepage", "65001", "read", "b.fb2"] stops at i = 2 with command "read"; a lone
  // ["--codepage"] becomes the command word and ends in usage.
  for (; i + 1 < args.size() && args[i].rfind("--", 0) == 0; i += 2) {
    if (args[i] == "--codepage") {
      // atoi yields 0 for text that is not a number; the page is only checked when CodePage is
      // built below.
      codePage = std::atoi(args[i + 1].c_str());
    } else if (args[i] == "--ansi-page") {
      ansiPage = std::atoi(args[i + 1].c_str());
      // The raw text is checked as well, so an ANSI page that is not a single-byte page ends in
      // usage.
      if (!SingleBytePageOfEncoding(args[i + 1])) return Usage();
    } else if (args[i] == "--date-format") {
      dateFormat = args[i + 1];
    } else if (args[i] == "--decimal-mark" && args[i + 1].size() == 1) {
      decimalMark = args[i + 1][0];
    } else {
      return Usage();
    }
  }
  // No word is left for the command, e.g. only options were given.
  if (i >= args.size()) return Usage();
  const std::string command = args[i];
  const std::vector<std::string> rest(args.begin() + static_cast<std::ptrdiff_t>(i) + 1, args.end());

  Platform platform;
  try {
    // A code page the CodePage constructor rejects is treated as a bad argument, with exit code 2
    // rather than 1.
    platform.codePage = CodePage(codePage);
    platform.ansiSavePage = CodePage(ansiPage);
  } catch (const std::exception& e) {
    std::cerr << "pellimore-inspect: " << e.what() << '\n';
    return 2;
  }
  platform.shortDateFormat = dateFormat;
  platform.decimalMark = decimalMark;
  // The command's own exit code is kept unless standard output could not be written whole.
  return tools::WithOutputChecked("pellimore-inspect", RunCommand(command, rest, platform));
}

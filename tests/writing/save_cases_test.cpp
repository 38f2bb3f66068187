// The save cases of tests/data/save, each a folder with its input, its state and its expected
// output or refusal (see the README there), run through pellimore-inspect.
#include <gtest/gtest.h>
#include <zip.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "writing_support.h"
#include "zip_support.h"

namespace pellimore {
namespace {

namespace fs = std::filesystem;
using testing::ReadFileBytes;

// Every case is a subfolder of the test data's "save" folder.
const fs::path kCases = fs::path(PELLIMORE_TEST_DATA_DIR) / "save";

// Only direct subfolders count, so plain files such as the README are skipped. The sort fixes the
// order and naming of the tests whatever order the directory iterator yields.
std::vector<fs::path> Cases() {
  std::vector<fs::path> cases;
  for (const auto& entry : fs::directory_iterator(kCases)) {
    if (entry.is_directory()) cases.push_back(entry.path());
  }
  std::sort(cases.begin(), cases.end());
  return cases;
}

// Replaces every occurrence of from. The search resumes after the inserted text, so a replacement
// that itself contains from is not scanned again. Example: "@DIR@/a.fb2" with from "@DIR@" and to
// "/tmp/w" gives "/tmp/w/a.fb2".
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

// Strips every trailing CR and LF, so a refusal.txt ending in "\r\n" or "\n" still matches inside
// the printed output, which may continue after the text.
std::string WithoutFinalNewline(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  return text;
}

// What the work folder holds after the save: plain files by their path below it, archive
// entries as "<archive>!<entry>".
std::map<std::string, std::string> WorkFiles(const fs::path& work) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(work)) {
    if (entry.is_directory()) continue;
    const std::string name = entry.path().lexically_relative(work).generic_string();
    // These two are the test's own files (the state passed in and the captured output), not
    // something the save wrote.
    if (name == "state.json" || name == "report.json") continue;
    // An archive is not listed as a file of its own, only as one name per entry, so its entries
    // are compared byte by byte.
    if (entry.path().extension() == ".zip") {
      for (const auto& [entryName, bytes] : testing::ReadZip(entry.path().string()))
        files[name + "!" + entryName] = bytes;
    } else {
      files[name] = ReadFileBytes(entry.path().string());
    }
  }
  return files;
}

// A missing folder gives an empty map, so a case without an "expected" folder expects the work
// folder to hold just its inputs.
std::map<std::string, std::string> FilesIn(const fs::path& folder) {
  std::map<std::string, std::string> files;
  if (!fs::is_directory(folder)) return files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (entry.is_directory()) continue;
    files[entry.path().lexically_relative(folder).generic_string()] = ReadFileBytes(entry.path().string());
  }
  return files;
}

// One test per case folder, so that a failing case hides none after it.
class SaveCase : public ::testing::TestWithParam<fs::path> {};

TEST_P(SaveCase, WritesItsExpectedFilesOrRefuses) {
  const fs::path& folder = GetParam();
  testing::TempFolder work;
  const std::map<std::string, std::string> inputs = FilesIn(folder / "input");
  // At least one input is needed, because the first input in map order (the smallest relative
  // path) is the book handed to the tool.
  ASSERT_FALSE(inputs.empty());
  for (const auto& [name, bytes] : inputs) work.Write(name, bytes);
  // @DIR@ in the case's state becomes the work folder's path. The resulting state file is written
  // into the work folder, and its path is passed to the tool.
  const std::string state = work.Write("state.json", Replaced(ReadFileBytes((folder / "state.json").string()),
                                                              "@DIR@", work.Path().string()))
                                .Bytes();
  const std::string report = (work / "report.json").Bytes();
  // Each path is single-quoted for the shell, and stdout and stderr both go into report.json, so
  // the printed text holds the tool's messages as well as its errors.
  const std::string command = std::string("'") + PELLIMORE_INSPECT + "' --codepage 1251 save '" +
                              (work / inputs.begin()->first).Bytes() + "' '" + state + "' > '" + report +
                              "' 2>&1";
  const int status = std::system(command.c_str());
  const std::string printed = ReadFileBytes(report);

  // The inputs are expected to remain. A refusal must leave them byte for byte; a successful save
  // may add files or overwrite inputs through "expected".
  std::map<std::string, std::string> expected = inputs;
  if (fs::exists(folder / "refusal.txt")) {
    // For a refusal the exit status is not checked, only that the refusal text appears somewhere
    // in the output.
    EXPECT_NE(printed.find(WithoutFinalNewline(ReadFileBytes((folder / "refusal.txt").string()))),
              std::string::npos)
        << printed;
  } else {
    EXPECT_EQ(status, 0) << printed;
    for (const auto& [name, bytes] : FilesIn(folder / "expected")) expected[name] = bytes;
  }
  const std::map<std::string, std::string> written = WorkFiles(work.Path());
  for (const auto& [name, bytes] : expected) {
    SCOPED_TRACE(name);
    // A missing file stops the test here, since the next line would otherwise throw from at().
    ASSERT_TRUE(written.count(name)) << printed;
    EXPECT_TRUE(written.at(name) == bytes) << "the bytes differ";
  }
  // Any file the save left that the case does not expect fails the test.
  for (const auto& [name, bytes] : written) EXPECT_TRUE(expected.count(name)) << "unexpected file " << name;
}

// Each test is named after its case folder, so folder names must be valid gtest parameter names
// (letters, digits and underscores).
INSTANTIATE_TEST_SUITE_P(SaveCases, SaveCase, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<fs::path>& caseInfo) {
                           return caseInfo.param.filename().string();
                         });

}  // namespace
}  // namespace pellimore

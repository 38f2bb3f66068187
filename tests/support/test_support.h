#pragma once

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "reading/workspace.h"
#include "support/test_platform.h"
#include "text/user_prompt.h"

namespace pellimore::testing {

// Records what the core showed and asked, and answers the folder dialog from a script.
class RecordingPrompt : public UserPrompt {
 public:
  void ShowMessage(const UserMessage& text) override { messages.push_back(text.Utf8()); }
  bool AskYesNo(const UserMessage& text) override {
    questions.push_back(text.Utf8());
    return yesAnswer;
  }
  std::optional<FilePath> ChooseFolder(const FilePath& start) override {
    folderRequests.push_back(start.Bytes());
    if (!folderAnswer) return std::nullopt;
    return FilePath(*folderAnswer);
  }
  void ReportParserProblem(std::string_view message, std::string_view text) override {
    reports.emplace_back(std::string(message), std::string(text));
  }

  std::vector<std::string> messages;
  std::vector<std::string> questions;
  bool yesAnswer = false;
  std::vector<std::pair<std::string, std::string>> reports;
  std::vector<std::string> folderRequests;
  std::optional<std::string> folderAnswer;
};

// Header text from bytes of the working code page (a literal of plain ASCII, or W("...")).
inline HeaderText Text(std::string_view working) { return HeaderText(working); }

// The paths' bytes, to compare with the texts a test expects.
inline std::vector<std::string> Bytes(const std::vector<FilePath>& paths) {
  std::vector<std::string> bytes;
  for (const FilePath& path : paths) bytes.push_back(path.Bytes());
  return bytes;
}

// Paths from their bytes.
inline std::vector<FilePath> Paths(const std::vector<std::string>& bytes) {
  std::vector<FilePath> paths;
  for (const std::string& path : bytes) paths.emplace_back(path);
  return paths;
}

// A workspace on the tests' platform.
inline Workspace TestWorkspace() {
  Workspace workspace;
  workspace.platform = TestPlatform();
  return workspace;
}

inline std::string ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
inline std::string ReadFileBytes(const FilePath& path) { return ReadFileBytes(path.Bytes()); }

inline void WriteFileBytes(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}
inline void WriteFileBytes(const FilePath& path, std::string_view bytes) {
  WriteFileBytes(path.Bytes(), bytes);
}

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempFolder {
 public:
  TempFolder() {
    static std::atomic<int> counter{0};
    m_path = std::filesystem::temp_directory_path() /
             ("pellimore-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(m_path);
    std::filesystem::create_directories(m_path);
  }
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& Path() const { return m_path; }
  FilePath Folder() const { return FilePath(m_path.string()); }
  FilePath File(std::string_view name) const { return FilePath((m_path / name).string()); }
  FilePath operator/(std::string_view name) const { return File(name); }
  // The folder with a final "/", as the save folder is typed.
  FilePath Slashed() const { return FilePath(m_path.string() + "/"); }
  // Writes a file in the folder and gives its path.
  FilePath Write(std::string_view name, std::string_view bytes) const {
    const FilePath path = File(name);
    WriteFileBytes(path, bytes);
    return path;
  }

 private:
  std::filesystem::path m_path;
};

}  // namespace pellimore::testing

namespace pellimore {

// Paths print as their bytes in test failures and in the messages tests add to them.
inline std::ostream& operator<<(std::ostream& out, const FilePath& path) { return out << path.Bytes(); }
inline void PrintTo(const FilePath& path, std::ostream* out) { *out << '"' << path.Bytes() << '"'; }
// Header texts, the same way.
inline std::ostream& operator<<(std::ostream& out, const HeaderText& text) { return out << text.Bytes(); }
inline void PrintTo(const HeaderText& text, std::ostream* out) { *out << '"' << text.Bytes() << '"'; }
// Messages, the same way.
inline std::ostream& operator<<(std::ostream& out, const UserMessage& message) {
  return out << message.Utf8();
}
inline void PrintTo(const UserMessage& message, std::ostream* out) { *out << '"' << message.Utf8() << '"'; }

}  // namespace pellimore

#pragma once

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "text/charset.h"
#include "text/codepage.h"
#include "text/platform.h"
#include "text/text_kinds.h"

namespace pellimore::fuzz {

// The fixed platform every target runs with.
inline Platform FuzzPlatform() {
  Platform platform;
  platform.codePage = CodePage(1251);
  platform.shortDateFormat = "dd.MM.yyyy";
  return platform;
}

// One folder per process under the temporary folder, emptied for each input.
class WorkFolder {
 public:
  WorkFolder()
      : m_path(std::filesystem::temp_directory_path() / ("pellimore-fuzz-" + std::to_string(::getpid()))) {}
  ~WorkFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
  }
  // Empties the folder and writes one file into it; returns its path.
  FilePath Fresh(const std::string& name, std::string_view bytes) {
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
    std::filesystem::create_directories(m_path);
    const std::string path = (m_path / name).string();
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return FilePath(path);
  }
  FilePath Slashed() const { return FilePath(m_path.string() + "/"); }

 private:
  std::filesystem::path m_path;
};

inline std::string_view Bytes(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

}  // namespace pellimore::fuzz

#pragma once

#include <benchmark/benchmark.h>

#include <cstddef>
#include <string>

#include "text/platform.h"

namespace pellimore::bench {

// The book every speed figure is measured on: a short header, paragraphs of Cyrillic words with
// now and then an emphasis, a note link or an empty line, and six 2 MB base64 pictures, filled
// to the size asked for. The same bytes for the same options on every run.
struct BookOptions {
  std::size_t size = 20 * 1024 * 1024;
  bool utf8 = false;  // windows-1251 otherwise
  bool lf = false;    // CR LF line ends otherwise
  int pictures = 6;
};
std::string MakeBook(const BookOptions& options);

// The book a benchmark's arguments ask for: range(0) UTF-8, range(1) LF line ends.
BookOptions BookOf(const benchmark::State& state);

// A name for the book's kind in benchmark labels: "1251 crlf 20M", "utf-8 lf 20K".
std::string BookLabel(const BookOptions& options);

// The platform the books are opened and saved with: windows-1251, day-first dates.
pellimore::Platform CyrillicPlatform();

// A folder of its own under the temporary folder, removed with everything in it at the end.
class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  std::string Path(const std::string& name) const;
  // Writes the book there under name and returns its path.
  std::string WriteBook(const std::string& name, const BookOptions& options) const;

 private:
  std::string m_path;
};

// The scratch folder of this run.
const ScratchFolder& Scratch();

}  // namespace pellimore::bench

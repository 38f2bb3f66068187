#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <libxml/parser.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "benchmark_book.h"
#include "reading/description_reader.h"
#include "side_by_side.h"
#include "text/user_prompt.h"

namespace {

namespace fs = std::filesystem;
using namespace pellimore::bench;

// The yardstick: a general XML parser given only the header. The file is read in pieces up to
// its "</description>" and libxml2 parses those bytes (recovering from the root left open).
void ParseHeaderWithLibxml2(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  std::string bytes;
  std::array<char, 64 * 1024> piece;
  std::size_t end = std::string::npos;
  for (;;) {
    const ssize_t got = ::read(fd, piece.data(), piece.size());
    if (got <= 0) break;
    const std::size_t searchFrom = bytes.size() > 14 ? bytes.size() - 14 : 0;
    bytes.append(piece.data(), static_cast<std::size_t>(got));
    end = bytes.find("</description>", searchFrom);
    if (end != std::string::npos) break;
  }
  ::close(fd);
  const std::size_t size = end == std::string::npos ? bytes.size() : end + 14;
  xmlDocPtr document =
      xmlReadMemory(bytes.data(), static_cast<int>(size), path.c_str(), nullptr,
                    XML_PARSE_RECOVER | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_NONET);
  benchmark::DoNotOptimize(document);
  xmlFreeDoc(document);
}

void OpenSideBySide(benchmark::State& state, const std::string& path) {
  pellimore::SilentPrompt prompt;
  pellimore::Workspace workspace;
  workspace.platform = CyrillicPlatform();
  workspace.prompt = &prompt;
  SideBySide(
      state, [&] { pellimore::GetDescription(workspace, pellimore::FilePath(path)); },
      [&] { ParseHeaderWithLibxml2(path); });
  state.counters["bytes_read"] = static_cast<double>(workspace.source.bytesRead);
}

// Opening a book, which reads only as far as its header, against libxml2 parsing that header:
// a 20 KB and a 20 MB book of the same header.
// range(0): the book's size in kilobytes.
void BM_HeaderReadVersusLibxml2(benchmark::State& state) {
  BookOptions options;
  options.size = static_cast<std::size_t>(state.range(0)) * 1024;
  options.pictures = options.size >= 16 * 1024 * 1024 ? 6 : 0;
  const std::string path = Scratch().WriteBook("header-" + std::to_string(state.range(0)) + ".fb2", options);
  OpenSideBySide(state, path);
  state.SetLabel(BookLabel(options));
  fs::remove(path);
}
BENCHMARK(BM_HeaderReadVersusLibxml2)
    ->Arg(20)
    ->Arg(20 * 1024)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// The same for every book of the corpus (skipped when it is absent).
void BM_HeaderReadOfCorpusBooks(benchmark::State& state) {
  const fs::path books = fs::path(PELLIMORE_CORPUS_DIR) / "books";
  std::vector<std::string> paths;
  if (fs::is_directory(books)) {
    for (const auto& entry : fs::directory_iterator(books))
      if (entry.path().extension() == ".fb2") paths.push_back(entry.path().string());
  }
  std::sort(paths.begin(), paths.end());
  const auto index = static_cast<std::size_t>(state.range(0));
  if (index >= paths.size()) {
    state.SkipWithError("no such corpus book");
    for (auto _ : state) {
    }
    return;
  }
  OpenSideBySide(state, paths[index]);
  state.SetLabel(fs::path(paths[index]).filename().string());
}
BENCHMARK(BM_HeaderReadOfCorpusBooks)->DenseRange(0, 24)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

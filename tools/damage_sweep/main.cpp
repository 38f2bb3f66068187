// pellimore-damage-sweep: every one-character damage of every book in a folder, saved over itself.
// Takes out each markup byte (quotes, angle brackets, hyphens, slashes, equals signs) in turn and
// puts a quote and a "<" in at places spread over the book, then tells per book how many saves
// refused and how many kept the whole body; any save that lost part of it is named.
//   pellimore-damage-sweep FOLDER [--stride N]   (every N-th markup byte; default 1)
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "support/damaged_book.h"
#include "support/test_platform.h"

namespace {

namespace fs = std::filesystem;
using pellimore::testing::Damage;
using pellimore::testing::SaveOutcome;

struct Tally {
  long refused = 0;
  long kept = 0;
  long lost = 0;
  long notChecked = 0;
  void Add(SaveOutcome outcome) {
    switch (outcome) {
      case SaveOutcome::Refused:
        ++refused;
        break;
      case SaveOutcome::Kept:
        ++kept;
        break;
      case SaveOutcome::Lost:
        ++lost;
        break;
      case SaveOutcome::NotChecked:
        ++notChecked;
        break;
    }
  }
};

Tally SweepBook(const fs::path& book, std::size_t stride, const std::string& work) {
  std::string bytes;
  {
    std::ifstream in(book, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  const pellimore::FilePath path(work + "/damaged" + book.extension().string());
  const auto platform = pellimore::testing::TestPlatform();
  Tally tally;
  const auto save = [&](std::size_t at, Damage damage) {
    const SaveOutcome outcome =
        pellimore::testing::SaveDamaged(platform, path, pellimore::testing::Damaged(bytes, at, damage));
    tally.Add(outcome);
    if (outcome == SaveOutcome::Lost) {
      std::cout << "  LOST: " << book.filename().string() << " damage " << static_cast<int>(damage)
                << " at byte " << at << '\n';
    }
  };
  const std::vector<std::size_t> markup = pellimore::testing::MarkupBytes(bytes);
  for (std::size_t i = 0; i < markup.size(); i += stride) save(markup[i], Damage::Remove);
  const std::size_t inserts = markup.size() / stride / 4 + 1;
  for (std::size_t i = 0; i < inserts; ++i) {
    const std::size_t at = bytes.size() * i / inserts;
    save(at, Damage::InsertQuote);
    save(at, Damage::InsertOpen);
  }
  return tally;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h") {
    std::cout << "usage: pellimore-damage-sweep FOLDER [--stride N]\n";
    return argc < 2 ? 2 : 0;
  }
  std::size_t stride = 1;
  if (argc == 4 && std::string(argv[2]) == "--stride") stride = std::max(1ul, std::stoul(argv[3]));
  const std::string work =
      (fs::temp_directory_path() / ("pellimore-sweep-" + std::to_string(::getpid()))).string();
  fs::create_directories(work);
  Tally total;
  const auto started = std::chrono::steady_clock::now();
  for (const auto& entry : fs::directory_iterator(argv[1])) {
    if (entry.path().extension() != ".fb2") continue;
    const Tally tally = SweepBook(entry.path(), stride, work);
    std::cout << entry.path().filename().string() << ": refused " << tally.refused << ", kept whole "
              << tally.kept << ", lost " << tally.lost << ", not checked (converted) " << tally.notChecked
              << '\n';
    total.refused += tally.refused;
    total.kept += tally.kept;
    total.lost += tally.lost;
    total.notChecked += tally.notChecked;
  }
  fs::remove_all(work);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::cout << "all: refused " << total.refused << ", kept whole " << total.kept << ", lost " << total.lost
            << ", not checked " << total.notChecked << " (" << seconds << " s)\n";
  return total.lost == 0 ? 0 : 1;
}

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>

#include "benchmark_book.h"
#include "reading/description_reader.h"
#include "side_by_side.h"
#include "text/codepage.h"
#include "text/genre_field.h"
#include "text/translit.h"
#include "text/trim.h"
#include "text/user_prompt.h"
#include "writing/save_pipeline.h"

namespace {

using namespace pellimore::bench;
using pellimore::CodePage;

// Opens the book and saves it in the encoding it declares, with the working code page given.
struct OpenAndSave {
  pellimore::SilentPrompt prompt;
  pellimore::Workspace workspace;
  pellimore::SaveSettings settings;
  explicit OpenAndSave(int codePage) {
    workspace.platform = CyrillicPlatform();
    workspace.platform.codePage = CodePage(codePage);
    workspace.prompt = &prompt;
  }
  // Opens the book and saves it over itself.
  void Run(const std::string& book) {
    pellimore::GetDescription(workspace, pellimore::FilePath(book));
    pellimore::SaveBookAs(workspace, settings, pellimore::FilePath(book));
  }
};

// Opening and saving the 20 MB book in the Unicode working mode, against the same in code page
// 1251: a windows-1251 book saved in windows-1251, a UTF-8 book saved as UTF-8.
void BM_OpenAndSaveUnicodeModeVersus1251(benchmark::State& state) {
  const BookOptions options = BookOf(state);
  const std::string book = Scratch().WriteBook("unicode-mode.fb2", options);
  const std::string yardstickBook = Scratch().WriteBook("cp1251-mode.fb2", options);
  OpenAndSave unicode(CodePage::kUtf8);
  OpenAndSave cp1251(1251);
  SideBySide(
      state, [&] { unicode.Run(book); }, [&] { cp1251.Run(yardstickBook); });
  state.SetLabel(BookLabel(options));
  state.counters["saved"] = unicode.workspace.statusPanels[2].Utf8().starts_with("Saved") &&
                            cp1251.workspace.statusPanels[2].Utf8().starts_with("Saved");
  for (const std::string& path : {book, yardstickBook}) std::filesystem::remove(path);
}
BENCHMARK(BM_OpenAndSaveUnicodeModeVersus1251)
    ->Args({0, 0})
    ->Args({1, 0})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// A long text of names and titles: Cyrillic and Latin words, digits, punctuation, blanks.
std::string MixedText() {
  const std::string piece =
      "  Толстой Лев Николаевич; Война и мир, том 1: «Анна Каренина» — Tolstoy War and Peace 1869; "
      "ЁЖИК в тумане? <Ёлка> Щука|Юла* Smith John; XML Basics \t";
  std::string text;
  while (text.size() < (std::size_t{1} << 20)) text += piece;
  return text;
}

// Trims every piece between ";" as the reader trims each element's text, and gives how many bytes
// the trimmed pieces hold: trimming a field and keeping it, which is how the program trims.
std::string TrimEveryField(const std::string& text) {
  std::size_t kept = 0;
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = std::min(text.find(';', start), text.size());
    kept += pellimore::TrimControls(std::string_view(text).substr(start, end - start)).size();
    start = end + 1;
  }
  return std::to_string(kept);
}

using Utility = std::function<std::string(const CodePage&, const std::string&)>;

struct NamedUtility {
  const char* name;
  Utility run;
};

const NamedUtility kUtilities[] = {
    {"LowerCase", [](const CodePage& p, const std::string& t) { return pellimore::LowerCase(p, t); }},
    // The same on a processor without AVX2.
    {"LowerCase (SSE2)",
     [](const CodePage& p, const std::string& t) {
       return p.IsUnicode() ? pellimore::Utf8LowerCase(t, pellimore::LowerCaseWay::Sse2)
                            : pellimore::LowerCase(p, t);
     }},
    {"Transliterate", [](const CodePage& p, const std::string& t) { return pellimore::Transliterate(p, t); }},
    {"RemoveBadFileChars",
     [](const CodePage&, const std::string& t) { return pellimore::RemoveBadFileChars(t); }},
    {"CapitalizeWords",
     [](const CodePage&, const std::string& t) {
       return pellimore::CapitalizeWords(pellimore::SpacesToUnderscores(t));
     }},
    {"TrimControls", [](const CodePage&, const std::string& t) { return TrimEveryField(t); }},
    {"genre field",
     [](const CodePage&, const std::string& t) {
       return pellimore::JoinGenreField(pellimore::SplitGenreField(t));
     }},
};

// Each text utility over the mixed text in UTF-8 (the Unicode mode), against the same text in
// windows-1251 in code page 1251.
void BM_Utf8UtilityVersusSingleByte(benchmark::State& state) {
  const NamedUtility& utility = kUtilities[state.range(0)];
  const CodePage unicode(CodePage::kUtf8);
  const CodePage cp1251(1251);
  const std::string utf8 = MixedText();
  const std::string bytes = pellimore::Utf8ToWorking(cp1251, utf8);
  SideBySide(
      state, [&] { benchmark::DoNotOptimize(utility.run(unicode, utf8)); },
      [&] { benchmark::DoNotOptimize(utility.run(cp1251, bytes)); });
  state.SetLabel(utility.name);
}
BENCHMARK(BM_Utf8UtilityVersusSingleByte)->DenseRange(0, 6)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

// The tokenizer on any bytes: every item must lie inside the buffer, and the items Parse keeps and
// a walk that hands on stretches of text runs and bare tags agree with the walk item by item.
#include <cstdint>
#include <cstdlib>

#include "fuzz_support.h"
#include "markup/html_parser.h"
#include "markup/stretch_walk.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  pellimore::THTMLParser parser;
  parser.SetOnError([](std::string_view, std::string_view) {});
  parser.Content().assign(pellimore::fuzz::Bytes(data, size));
  parser.Parse();
  const char* begin = parser.Content().data();
  const char* end = begin + parser.Content().size();
  for (const pellimore::THTMLItem& item : parser.Items()) {
    if (item.View.data() < begin || item.View.data() + item.View.size() > end) std::abort();
  }
  if (!pellimore::markup_testing::WalkMismatch(pellimore::fuzz::Bytes(data, size)).empty()) std::abort();
  return 0;
}

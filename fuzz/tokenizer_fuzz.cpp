// The tokenizer on any bytes: every item must lie inside the buffer.
#include <cstdint>
#include <cstdlib>

#include "fuzz_support.h"
#include "markup/html_parser.h"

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
  return 0;
}

#include "text/character_references.h"

#include <gtest/gtest.h>

namespace pellimore {
namespace {

TEST(CharacterReferences, NumericReferencesReadAsTheirCharactersUnlessMarkupNeedsThem) {
  const struct {
    const char* text;
    const char* decoded;
  } cases[] = {
      {"&#x141;&#xF3;d&#x17a;", "Łódź"},
      {"&#321; &#x1F600;", "Ł 😀"},
      {"no reference", "no reference"},
      {"&#38; &#x3C; &#62; &#34; &#x27;", "&#38; &#x3C; &#62; &#34; &#x27;"},  // markup's own
      {"&#9; &#x85; &#xD800; &#x110000;", "&#9; &#x85; &#xD800; &#x110000;"},  // controls, no character
      {"&amp; &#x; &#12 &#x41", "&amp; &#x; &#12 &#x41"},                      // not numeric, not closed
      {"&#X41;", "&#X41;"},  // no reference in XML: the save escapes it as it does in any mode
      {"&#x41;&#x42;", "AB"},
  };
  for (const auto& c : cases) EXPECT_EQ(DecodeCharacterReferences(c.text), c.decoded) << c.text;
}

}  // namespace
}  // namespace pellimore

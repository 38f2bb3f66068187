#pragma once

#include <string>
#include <string_view>

namespace pellimore {

// UTF-8 text with each numeric character reference (&#x141; or &#321;) replaced by its character.
// A reference to a character that markup gives a meaning (& < > " '), to a control character or to
// no character at all stays as written, so the text can go back into markup as it is.
std::string DecodeCharacterReferences(std::string_view utf8);

}  // namespace pellimore

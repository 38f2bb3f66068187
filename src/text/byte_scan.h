#pragma once

#include <cstddef>
#include <string_view>

namespace pellimore {

// Scans over whole texts that pass over plain stretches eight bytes at a time.

// The position of the first byte of 0x80 or above, or the text's size.
std::size_t FirstNonAscii(std::string_view text, std::size_t from = 0);
// The position of the first CR, LF or NUL byte, or the text's size.
std::size_t FirstLineBreakOrNul(std::string_view text, std::size_t from = 0);

}  // namespace pellimore

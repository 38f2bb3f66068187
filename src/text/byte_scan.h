#pragma once

#include <cstddef>
#include <string_view>

namespace pellimore {

// Scans over whole texts that pass over plain stretches sixteen (or eight) bytes at a time.

// The position of the first byte equal to byte, or the text's size; cheaper than memchr alone
// when what is sought is near.
std::size_t FirstByte(std::string_view text, char byte, std::size_t from = 0);
// The position of the first byte of 0x80 or above, or the text's size.
std::size_t FirstNonAscii(std::string_view text, std::size_t from = 0);
// The position of the first CR, LF or NUL byte, or the text's size.
std::size_t FirstLineBreakOrNul(std::string_view text, std::size_t from = 0);
// The position of the first byte that is not part of a CR LF pair or of plain text: a NUL byte, a
// CR without an LF after it (also one that ends the text) or an LF without a CR before it (also
// one that starts the text); the text's size when there is none.
std::size_t FirstLoneLineBreakOrNul(std::string_view text, std::size_t from = 0);

// The registers FirstLoneLineBreakOrNul passes plain stretches with: it takes the widest the
// processor has; each can be asked for on its own, so that every way is checked where it runs.
enum class LineBreakScan { Narrow, Avx2, Avx512 };
bool ProcessorRuns(LineBreakScan way);
// FirstLoneLineBreakOrNul passing plain stretches with the given registers, which the processor
// must run.
std::size_t FirstLoneLineBreakOrNul(std::string_view text, std::size_t from, LineBreakScan way);
// From a position where a UTF-8 sequence starts: the end of the stretch made of ASCII bytes and
// well-formed two-byte sequences only (the text's size when it runs to the end). What stands
// there is a longer sequence or a malformed one.
std::size_t SkipAsciiAndTwoByteUtf8(std::string_view text, std::size_t from = 0);

}  // namespace pellimore

#pragma once

#include <string>
#include <string_view>

#include "text/codepage.h"
#include "text/text_kinds.h"

namespace pellimore {

// A complete zip archive, in memory, holding one entry with libzip's default compression and
// the current time. The entry name (a file name) is stored as UTF-8 and marked so. Throws
// std::runtime_error with libzip's message.
std::string BuildOneEntryArchive(const CodePage& workingPage, const FilePath& entryName,
                                 std::string_view bytes);

}  // namespace pellimore

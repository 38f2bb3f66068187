#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace pellimore {

// The genre field holds genres separated by ";". The genre picker opens with the field split into
// its chosen entries and, on OK, writes the entries back joined with "; ".

// The field's entries, each trimmed of characters 0 to 32, in order, duplicates kept. An empty
// text has none; a text of blanks has one empty entry; an empty part between two ";" is an empty
// entry, while nothing after the last ";" adds none.
std::vector<std::string> SplitGenreField(std::string_view text);
// The entries joined with "; ", an empty entry at the start dropped ("", "a", "", "b" gives
// "a; ; b").
std::string JoinGenreField(const std::vector<std::string>& entries);

// The lines of a genre list file: split at CR LF, a lone CR or a lone LF, ended by a NUL byte;
// blank lines are left out.
std::vector<std::string> GenreListLines(std::string_view content);

}  // namespace pellimore

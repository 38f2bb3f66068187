#pragma once

#include <string_view>
#include <vector>

#include "text/text_kinds.h"

namespace pellimore {

// One series ("sequence") of title-info. Texts are markup text of the working code page, as the
// book holds them (entities as written); the number is kept as written ("2.5", "1-3").
struct SeriesEntry {
  HeaderText name;
  HeaderText number;
  int level = 0;               // 0: a series of the book; n: nested in the nearest entry above at level n - 1
  HeaderText otherAttributes;  // attributes beside name and number, as markup (` xml:lang="ru"`)
  bool operator==(const SeriesEntry&) const = default;
};

// The series of the header's stored sequence markup (TI_SequenceRaw), in document order; nested
// series follow the series holding them.
std::vector<SeriesEntry> ParseSeries(std::string_view markup);

// The sequence markup of a list of series, one element a line in the description's layout, a
// nested series inside the one above it. Levels deeper than the entry above allows are taken as
// one deeper; a value holding a double quote is written between apostrophes.
HeaderText SeriesMarkup(const std::vector<SeriesEntry>& series);

// "NAME" or "NAME:NUMBER" as typed on a command line: the number is what follows the last colon
// when that is a non-empty run of digits, points, commas and hyphens; otherwise all is the name.
SeriesEntry SeriesFromText(std::string_view text);

}  // namespace pellimore

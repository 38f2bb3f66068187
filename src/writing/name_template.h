#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "reading/header_record.h"
#include "text/codepage.h"

namespace pellimore {

// Library names by a template such as "{author}/{series}/{number:02} {title}": "/" separates
// folders, each field in braces takes a value of the header, everything else is kept as typed.
// Fields: author (the first author as "Last F.M."), authors (all four, as the Cyrillic template
// joins them), title, series and number (of the book's first series), genre (the first), lang,
// year (of the title-info date). "{number:02}" pads the number's leading digits with zeros to
// two. An empty field drops out with the text after it up to the next field; the last field of
// a folder or of the name also takes the text before it (and an opening bracket before that text
// when a closing one follows the field). Folders left empty drop out.

// Why the template text cannot be used ("unknown field {x}", "unclosed {"); nothing when it can.
std::optional<std::string> NameTemplateProblem(std::string_view text);

// The relative path the template gives for the header, without the ".fb2" extension; values are
// cleaned of characters a file system refuses and, with transliterate, put in Latin letters.
// Empty folders drop out; the name part is empty when every field of it is.
std::string TemplateTargetName(const HeaderRecord& header, std::string_view text, bool transliterate,
                               const CodePage& page);

}  // namespace pellimore

#pragma once

#include <string>
#include <string_view>

#include "reading/workspace.h"

namespace pellimore {

// The XML declaration, the FictionBook root start tag and the new description, one element a
// line, CR LF after every line, in the working code page. Side effects: TrimHeader on the
// record, and ChooseOutputEncoding decides SaveAsUtf8 / SaveCharset.
std::string BuildDescription(Workspace& workspace);

// The root start tag the writer emits (without line end); the body carries its end tag.
extern const char* const kRootStartTag;
// kRootStartTag with the source root's further namespace declarations before its ">".
std::string RootStartTag(const HeaderRecord& header);

}  // namespace pellimore

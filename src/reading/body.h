#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "reading/workspace.h"

namespace pellimore {

// The open book from its first body start tag to its end, rebuilt from tokens.
struct BodyText {
  // false: no book open, its file or archive is missing or could not be read whole (a NUL byte
  // cuts its text, or it is UTF-16 or UTF-32), or it holds no document at all; the text is empty then.
  bool sourceRead = false;
  std::string text;   // empty also when the source holds no body tag
  UserMessage error;  // the read error's message, when there was one
};

// decode: convert texts and attribute values from UTF-8 when SourceIsUtf8 (what GetBody shows);
// otherwise the source's own bytes are kept, so a UTF-8 save can carry them over unchanged.
// Read errors are logged as "GetBody : " lines. Tokenizer reports go to the workspace's prompt.
BodyText ExtractBody(Workspace& workspace, bool decode);

// The open book's bytes read again for its body, as ReloadCurrentBookBytes gives them; sourceRead
// and error as in BodyText, read errors logged as "GetBody : " lines.
struct BookBytes {
  bool sourceRead = false;
  std::string bytes;
  UserMessage error;
  UserMessage notReadWhole;  // why its text is not all of its file, when that is the error
};
BookBytes ReadBodySource(Workspace& workspace);

// Receives the body piece by piece; a piece is valid during the call only.
using BodyOutput = std::function<void(std::string_view)>;
// Hands the body of the book's bytes to out in order, as ExtractBody rebuilds it but with the
// source's own line ends: the runs that the rebuild leaves as they are go out as views into the
// bytes, and only tags and texts that change are rebuilt. What it hands on stands for the whole of
// the book from its first body tag to its end, or it throws MarkupNotWhole, possibly after some
// pieces: markup left open swallowed what follows it or ended the walk early.
// Tokenizer reports go to the workspace's prompt; other failures reach the caller.
struct StreamedBody {
  bool found = false;  // a body tag was found
  // For a book without one: why writing its header alone would lose what follows it (empty when
  // nothing would be lost).
  UserMessage lostWithoutBody;
};
StreamedBody StreamBody(Workspace& workspace, std::string bytes, bool decode, const BodyOutput& out);

// The body in the working code page; empty without a book or a body. Read errors become a
// "GetBody : " log line and an empty result.
std::string GetBody(Workspace& workspace);
// The "Load Body" button: Memo2 := GetBody.
void LoadBody(Workspace& workspace);

}  // namespace pellimore

#include "reading/body.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <exception>
#include <utility>

#include "markup/html_parser.h"
#include "markup/html_search.h"
#include "reading/book_loading.h"
#include "reading/description_reader.h"
#include "reading/encoding.h"
#include "reading/whole_markup.h"
#include "text/byte_scan.h"
#include "text/codepage.h"

namespace pellimore {

namespace {

bool IsBodyTag(const THTMLItem& tag) { return tag.Name.size() == 4 && AsciiLower(tag.Name) == "body"; }

bool IsBlankOrQuote(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '"' || c == '\'';
}

// Whether a tag's rebuild keeps every character of the tag as written but for its blanks and
// quotes, which the rebuild lays out anew.
bool KeepsEveryCharacter(std::string_view rebuilt, std::string_view written) {
  std::size_t i = 0;
  std::size_t j = 0;
  for (;;) {
    while (i < rebuilt.size() && IsBlankOrQuote(rebuilt[i])) ++i;
    while (j < written.size() && IsBlankOrQuote(written[j])) ++j;
    if (i == rebuilt.size() || j == written.size()) return i == rebuilt.size() && j == written.size();
    if (rebuilt[i++] != written[j++]) return false;
  }
}

// Walks the items from the first body tag on and hands on the rebuilt body. Pieces that come out
// of the rebuild exactly as they stand in the source are gathered into runs of the source's
// bytes, so an unchanged body goes out in a few large views.
class BodyStreamer {
 public:
  BodyStreamer(const Workspace& workspace, std::string_view source, bool decode, const BodyOutput& out)
      : m_workspace(workspace), m_source(source), m_decode(decode), m_out(out) {}

  bool Take(const THTMLItem& item) {
    if (const std::optional<std::size_t> at = SwallowedMarkupAt(m_source, item))
      throw MarkupNotWhole(NeverClosedReason(m_source, *at));
    const auto [begin, end] = SpanOf(item);
    if (!m_found) {
      if (!item.IsTag() || !IsBodyTag(item)) return true;
      m_found = true;
      m_next = begin;
    }
    KeepSkipped(begin);
    m_next = end;
    switch (item.Kind) {
      case HTMLItemKind::Tag:
        TakeTag(item);
        break;
      case HTMLItemKind::Text:
        TakeText(item.View);
        break;
      case HTMLItemKind::Comment:
        TakeComment(item.View);
        break;
      case HTMLItemKind::ServerScript:
        // Written back as it stands: nothing of the body is dropped.
        Keep(std::string_view(item.View.data() - 2, item.View.size() + 4));
        break;
    }
    return true;
  }

  // A stretch of text runs and bare tags, which the rebuild leaves as it stands when texts pass
  // unchanged. In such a stretch every "<" starts a tag that ends at the next ">", so the first
  // body tag in it is the first "<body>".
  void TakeStretch(std::string_view stretch) {
    if (!m_found) {
      const std::int32_t body = html::FindTextNoCase(stretch, "<body>", 0);
      if (body < 0) return;
      m_found = true;
      stretch.remove_prefix(static_cast<std::size_t>(body));
      m_next = stretch.data();
    }
    KeepSkipped(stretch.data());
    m_next = stretch.data() + stretch.size();
    Keep(stretch);
  }

  // Whether no text run or comment is changed by decoding, so that stretches may go out whole.
  bool TextsPassUnchanged() const {
    const HeaderRecord& header = m_workspace.header;
    return !m_decode || (!header.SourceIsUtf8 && header.SourceConvertedFrom.empty());
  }

  bool Found() const { return m_found; }

  void Finish() {
    if (m_found) KeepSkipped(m_source.data() + m_source.size());
    FlushRun();
  }

 private:
  // Where an item stands in the source, from its first byte to the one after its last.
  std::pair<const char*, const char*> SpanOf(const THTMLItem& item) const {
    const std::string_view view = item.View;
    const char* const viewEnd = view.data() + view.size();
    switch (item.Kind) {
      case HTMLItemKind::Tag:
        return {view.data() - 1, viewEnd + 1};
      case HTMLItemKind::ServerScript:
        return {view.data() - 2, viewEnd + 2};
      case HTMLItemKind::Comment: {
        // "<!--", the text and "-->"; an empty one written "<!-->" or "<!--->" ends at its ">".
        const std::string_view rest(viewEnd,
                                    static_cast<std::size_t>(m_source.data() + m_source.size() - viewEnd));
        const std::size_t close = rest.starts_with("-->") ? 2 : rest.find('>');
        return {view.data() - 4, viewEnd + (close == std::string_view::npos ? rest.size() : close + 1)};
      }
      case HTMLItemKind::Text:
        break;
    }
    return {view.data(), viewEnd};
  }

  // Source bytes of the body that the tokenizer made no item of ("<>") go out as they stand:
  // nothing of the body is dropped.
  void KeepSkipped(const char* upTo) {
    if (m_next != nullptr && upTo > m_next)
      Keep(std::string_view(m_next, static_cast<std::size_t>(upTo - m_next)));
  }

  void TakeTag(const THTMLItem& tag) {
    // Every tag stands in the source as "<", its content and ">".
    const std::string_view written(tag.View.data() - 1, tag.View.size() + 2);
    // Without decoding, or with decoding that changes nothing, the rebuild's outcome can be told
    // without building it.
    if ((tag.Params.empty() || TextsPassUnchanged()) && TagStandsAsRebuilt(tag)) {
      Keep(written);
      return;
    }
    m_rebuilt.clear();
    AppendTagText(m_rebuilt, m_workspace, tag, m_decode);
    // A rebuild that would drop part of an odd tag (a value without a name) keeps it as written.
    if (m_rebuilt == written || (TextsPassUnchanged() && !KeepsEveryCharacter(m_rebuilt, written))) {
      Keep(written);
    } else {
      Emit(m_rebuilt);
    }
  }

  bool ChangedByDecoding(std::string_view text) const {
    if (TextsPassUnchanged()) return false;
    // UTF-8 leaves ASCII as it is; a book read from another single-byte encoding is converted whole.
    return !m_workspace.header.SourceIsUtf8 || FirstNonAscii(text) < text.size();
  }

  void TakeText(std::string_view text) {
    if (ChangedByDecoding(text)) {
      Emit(DecodeDocumentText(m_workspace, text));
    } else {
      Keep(text);
    }
  }

  void TakeComment(std::string_view text) {
    const char* const begin = m_source.data();
    const char* const end = begin + m_source.size();
    // An empty comment written "<!-->" or "<!--->" comes back as "<!---->".
    const bool standsWhole = text.data() - begin >= 4 && end - (text.data() + text.size()) >= 3 &&
                             std::memcmp(text.data() - 4, "<!--", 4) == 0 &&
                             std::memcmp(text.data() + text.size(), "-->", 3) == 0;
    if (standsWhole && !ChangedByDecoding(text)) {
      Keep(std::string_view(text.data() - 4, text.size() + 7));
      return;
    }
    Emit("<!--");
    Emit(ChangedByDecoding(text) ? DecodeDocumentText(m_workspace, text) : std::string(text));
    Emit("-->");
  }

  // Source bytes that go out as they stand. A long run goes out in parts, while what was just
  // tokenized is still in the processor's cache.
  void Keep(std::string_view bytes) {
    if (m_runEnd != nullptr && bytes.data() == m_runEnd) {
      m_runEnd += bytes.size();
    } else {
      FlushRun();
      m_runBegin = bytes.data();
      m_runEnd = bytes.data() + bytes.size();
    }
    if (m_runEnd - m_runBegin >= kRunPart) FlushRun();
  }

  void Emit(std::string_view piece) {
    FlushRun();
    if (!piece.empty()) m_out(piece);
  }

  void FlushRun() {
    if (m_runEnd != nullptr && m_runEnd != m_runBegin) {
      m_out(std::string_view(m_runBegin, static_cast<std::size_t>(m_runEnd - m_runBegin)));
    }
    m_runBegin = m_runEnd = nullptr;
  }

  static constexpr std::ptrdiff_t kRunPart = std::ptrdiff_t{2} << 20;

  const Workspace& m_workspace;
  std::string_view m_source;
  bool m_decode;
  const BodyOutput& m_out;
  bool m_found = false;
  const char* m_next = nullptr;  // the first source byte of the body not yet taken
  std::string m_rebuilt;
  const char* m_runBegin = nullptr;
  const char* m_runEnd = nullptr;
};

}  // namespace

BookBytes ReadBodySource(Workspace& workspace) {
  BookBytes source;
  try {
    source.bytes = TakeCurrentBookBytes(workspace);
    source.sourceRead = !source.bytes.empty();
  } catch (const TextNotWhole& error) {
    source.error = MessageOf(error);
    source.notReadWhole = error.Reason();
    workspace.AddToLog("GetBody : " + source.error);
  } catch (const std::exception& error) {
    source.error = MessageOf(error);
    workspace.AddToLog("GetBody : " + source.error);
  }
  return source;
}

StreamedBody StreamBody(Workspace& workspace, std::string bytes, bool decode, const BodyOutput& out) {
  THTMLParser parser;
  parser.SetOnError([&workspace](std::string_view message, std::string_view text) {
    workspace.Prompt().ReportParserProblem(message, text);
  });
  parser.Content() = std::move(bytes);
  BodyStreamer streamer(workspace, parser.Content(), decode, out);
  const HTMLItemVisitor take = [&streamer](const THTMLItem& item) { return streamer.Take(item); };
  if (streamer.TextsPassUnchanged()) {
    parser.Walk(take, [&streamer](std::string_view stretch) { streamer.TakeStretch(stretch); });
  } else {
    parser.Walk(take);
  }
  streamer.Finish();
  const std::string_view source = parser.Content();
  if (const std::optional<std::size_t> at = parser.UnclosedAt())
    throw MarkupNotWhole(NeverClosedReason(source, *at));
  StreamedBody streamed;
  streamed.found = streamer.Found();
  if (!streamed.found) {
    if (const std::optional<std::size_t> at = LostWithoutBodyAt(source))
      streamed.lostWithoutBody = NoBodyReason(source, *at);
  }
  return streamed;
}

BodyText ExtractBody(Workspace& workspace, bool decode) {
  BookBytes source = ReadBodySource(workspace);
  BodyText body;
  body.error = source.error;
  if (!source.sourceRead) return body;
  try {
    std::string text;
    StreamBody(workspace, std::move(source.bytes), decode,
               [&text](std::string_view piece) { text += piece; });
    MakeCrLfText(text);
    body.text = std::move(text);
    body.sourceRead = true;
  } catch (const std::exception& error) {
    body.error = MessageOf(error);
    workspace.AddToLog("GetBody : " + body.error);
  }
  return body;
}

std::string GetBody(Workspace& workspace) { return ExtractBody(workspace, true).text; }

void LoadBody(Workspace& workspace) { workspace.header.Memo2 = HeaderText(GetBody(workspace)); }

}  // namespace pellimore

#include "reading/description_reader.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <optional>

#include "reading/book_loading.h"
#include "reading/encoding.h"
#include "reading/load_failure.h"
#include "reading/whole_markup.h"
#include "text/character_references.h"
#include "text/codepage.h"
#include "text/document_version.h"
#include "text/file_system.h"
#include "text/masked_date.h"
#include "text/platform.h"
#include "text/trim.h"

namespace pellimore {

namespace {

// The tail a self-closing tag leaves on its last quoted value: the tokenizer keeps the closing
// quote and the slash with the value.
bool HasSelfClosingTail(std::string_view value) { return value.ends_with("\"/") || value.ends_with("'/"); }

std::string_view WithoutSelfClosingTail(std::string_view value) {
  if (HasSelfClosingTail(value)) value.remove_suffix(2);
  return value;
}

void AppendAttribute(std::string& out, const Workspace& workspace, const THTMLParam& param, bool decode) {
  out += ' ';
  out += param.Name;
  if (!param.Value) return;
  const std::string_view raw = WithoutSelfClosingTail(*param.Value);
  std::string value = decode ? DecodeDocumentText(workspace, raw) : std::string(raw);
  // A value that was quoted with apostrophes may hold double quotes; it keeps apostrophes then.
  char quote = '"';
  if (value.find('"') != std::string::npos) {
    if (value.find('\'') == std::string::npos) {
      quote = '\'';
    } else {
      std::string escaped;
      for (char c : value) escaped += c == '"' ? std::string("&quot;") : std::string(1, c);
      value = std::move(escaped);
    }
  }
  out += '=';
  out += quote;
  out += value;
  out += quote;
  if (HasSelfClosingTail(*param.Value)) out += '/';
}

void AppendTag(std::string& out, const Workspace& workspace, const THTMLItem& tag, std::string_view name,
               bool decode) {
  out += '<';
  out += name;
  for (const THTMLParam& param : tag.Params) AppendAttribute(out, workspace, param, decode);
  out += '>';
}

// The elements that have a flag in the walk, in the order of their flags.
enum Element : std::size_t {
  kTitleInfo,
  kDocumentInfo,
  kSrcTitleInfo,
  kPublishInfo,
  kCustomInfo,
  kOutput,
  kDate,
  kAuthor,
  kTranslator,
  kHistory,
  kSrcOcr,
  kGenre,
  kCoverpage,
  kAnnotation,
  kPublisher,
  kElementCount
};

constexpr std::array<std::string_view, kElementCount> kStartNames = {
    "title-info", "document-info", "src-title-info", "publish-info", "custom-info",
    "output",     "date",          "author",         "translator",   "history",
    "src-ocr",    "genre",         "coverpage",      "annotation",   "publisher",
};
constexpr std::array<std::string_view, kElementCount> kEndNames = {
    "/title-info", "/document-info", "/src-title-info", "/publish-info", "/custom-info",
    "/output",     "/date",          "/author",         "/translator",   "/history",
    "/src-ocr",    "/genre",         "/coverpage",      "/annotation",   "/publisher",
};

constexpr std::size_t kNoElement = kElementCount;

// One walk over the items of a document, up to its first body tag.
class DescriptionWalk {
 public:
  explicit DescriptionWalk(Workspace& workspace) : m_workspace(workspace), m_header(workspace.header) {}

  // Handles one item; false when the walk ends here.
  bool Step(const THTMLItem& item) {
    if (!TakeItem(item)) return true;
    if (m_name == "body") return false;
    if (IsTag()) SetFlags();
    if (IsTag() && m_name == "fictionbook") KeepRootNamespaces();
    if (m_open[kTitleInfo]) TitleInfoRules();
    if (m_open[kDocumentInfo]) DocumentInfoRules();
    WholeSection(kSrcTitleInfo, m_header.SrcTitleInfoRaw);
    Capture(kPublishInfo, m_header.PublishInfoRaw);
    WholeSection(kCustomInfo, m_header.CustomInfoRaw);
    WholeSection(kOutput, m_header.OutputRaw);
    return true;
  }

  const HeaderText& Annotation() const { return m_annotation; }

 private:
  bool IsTag() const { return m_kind == HTMLItemKind::Tag; }
  bool IsText() const { return m_kind == HTMLItemKind::Text; }

  bool TakeItem(const THTMLItem& item) {
    switch (item.Kind) {
      case HTMLItemKind::Tag:
        m_tag = &item;
        m_name = AsciiLower(item.Name);
        ReadDeclaredEncoding(m_workspace, item);
        m_text.clear();
        break;
      case HTMLItemKind::Text:
        m_text = DecodeDocumentText(m_workspace, item.View);
        // A single-byte save writes what its page lacks as references: they read as characters.
        if (m_workspace.platform.codePage.IsUnicode()) m_text = DecodeCharacterReferences(m_text);
        break;
      case HTMLItemKind::Comment:
        m_text = "<!--" + DecodeDocumentText(m_workspace, item.View) + "-->";
        break;
      default:
        return false;
    }
    m_kind = item.Kind;
    m_selfClosed = kNoElement;
    return true;
  }

  void SetFlags() {
    const bool selfClosing = IsSelfClosingTag(*m_tag);
    for (std::size_t e = 0; e < kElementCount; ++e) {
      if (m_name == kStartNames[e]) {
        // An element that closes itself opens and ends with this one tag.
        m_open[e] = !selfClosing;
        if (selfClosing) m_selfClosed = e;
      } else if (m_name == kEndNames[e]) {
        m_open[e] = false;
      }
    }
    if (m_name == "author" && m_open[kTitleInfo]) ++m_authorNumber;
    if (m_name == "/title-info") CloseOpenSequence();
  }

  // The writer declares xlink and the default namespace itself; other prefixes of the source's
  // root are kept for the body that uses them.
  void KeepRootNamespaces() {
    for (const THTMLParam& param : m_tag->Params) {
      if (param.Name.starts_with("xmlns:") && param.Name != "xmlns:xlink" && param.Value) {
        std::string attribute;
        AppendAttribute(attribute, m_workspace, param, true);
        Append(m_header.RootNamespacesRaw, attribute);
      }
    }
  }

  // Header markup and text, decoded into the working encoding as they are read.
  static void Append(HeaderText& field, std::string_view working) { field += HeaderText(working); }

  void AppendCurrent(HeaderText& field, bool lowerName) {
    if (IsTag()) {
      std::string tag;
      AppendTag(tag, m_workspace, *m_tag, lowerName ? std::string_view(m_name) : m_tag->Name, true);
      Append(field, tag);
    } else {
      Append(field, m_text);
    }
  }

  // Markup text of an element from its start tag to its end tag and CR LF.
  void Capture(Element e, HeaderText& field, bool lowerName = false) {
    if (m_open[e]) {
      AppendCurrent(field, lowerName);
    } else if (IsTag() && m_name == kEndNames[e]) {
      Append(field, "<");
      Append(field, kEndNames[e]);
      Append(field, ">\r\n");
    } else if (IsTag() && m_selfClosed == e) {
      AppendCurrent(field, lowerName);
      Append(field, "\r\n");
    }
  }

  // As Capture, with every tag name in lower case.
  void WholeSection(Element e, HeaderText& field) { Capture(e, field, true); }

  void TitleInfoRules() {
    if (IsText()) TitleInfoText();
    if (IsTag() && m_open[kCoverpage] && m_name != "coverpage" && !m_name.starts_with('/')) CoverTag();
    Capture(kDate, m_header.TI_DateRaw);
    if (m_open[kAnnotation] && !(IsTag() && m_name == "annotation")) AppendCurrent(m_annotation, false);
    Capture(kTranslator, m_header.TI_TranslatorRaw);
    SequenceRule();
    if (m_authorNumber > 3) Capture(kAuthor, m_header.TI_MoreAuthorsRaw);
  }

  // The cover is one empty element (the image that links the picture), written back between the
  // coverpage tags: an image written with its own end tag is kept as its start tag, closed.
  void CoverTag() {
    std::string cover = TagToText(m_workspace, *m_tag);
    if (!IsSelfClosingTag(*m_tag) && !cover.empty()) {
      const char last = cover.back();  // the tag's ">"
      cover.back() = '/';
      cover.push_back(last);
    }
    m_header.E_CoverPage = HeaderText(std::move(cover));
  }

  void TitleInfoText() {
    if (m_open[kGenre]) Join(m_header.E_TI_Genre, m_text);
    if (m_open[kAuthor] && m_authorNumber >= 0 && m_authorNumber <= 3) {
      TitleAuthorFields author = TitleAuthor(m_header, m_authorNumber + 1);
      if (m_name == "first-name") author.FName = HeaderText(TrimControls(m_text));
      if (m_name == "last-name") author.LName = HeaderText(TrimControls(m_text));
      if (m_name == "middle-name") author.MName = HeaderText(TrimControls(m_text));
      if (m_name == "nickname") author.NickName = HeaderText(TrimControls(m_text));
      if (m_name == "home-page") Join(author.HomePage, TrimControls(m_text));
      if (m_name == "email") Join(author.EMail, TrimControls(m_text));
    }
    if (m_name == "book-title") m_header.E_TI_BookTitle = HeaderText(m_text);
    if (m_name == "keywords") m_header.TI_Keywords = HeaderText(m_text);
    if (m_name == "lang") m_header.E_TI_Language = HeaderText(m_text);
    if (m_name == "src-lang") m_header.TI_SrcLang = HeaderText(m_text);
  }

  // Every sequence tag followed by CR LF; a sequence with content (a nested series) whole, from
  // its start tag to its end tag and CR LF.
  void SequenceRule() {
    HeaderText& field = m_header.TI_SequenceRaw;
    if (m_sequenceDepth > 0) {
      AppendCurrent(field, false);
      if (!IsTag()) return;
      if (m_name == "sequence" && !IsSelfClosingTag(*m_tag)) ++m_sequenceDepth;
      if (m_name == "/sequence" && --m_sequenceDepth == 0) Append(field, "\r\n");
      return;
    }
    if (!IsTag() || m_name != "sequence") return;
    AppendCurrent(field, false);
    if (IsSelfClosingTag(*m_tag)) {
      Append(field, "\r\n");
    } else {
      m_sequenceDepth = 1;
    }
  }

  // A series left open at the end of title-info is closed, so the stored text stays well-formed.
  void CloseOpenSequence() {
    if (m_sequenceDepth == 0) return;
    for (; m_sequenceDepth > 0; --m_sequenceDepth) Append(m_header.TI_SequenceRaw, "</sequence>");
    Append(m_header.TI_SequenceRaw, "\r\n");
  }

  void DocumentInfoRules() {
    // A publisher's names and id are its own, not the document's: it is kept whole.
    Capture(kPublisher, m_header.DI_PublisherRaw);
    if (m_open[kPublisher] || m_name == "/publisher") return;
    if (IsText()) {
      if (m_name == "program-used") m_header.DI_ProgramUsed = HeaderText(m_text);
      if (m_name == "id") m_header.E_DI_ID = HeaderText(m_text);
      if (m_name == "version")
        m_header.E_DI_Version = HeaderText(NormaliseVersion(m_text, m_workspace.platform.decimalMark));
      if (m_name == "src-url") Join(m_header.E_DI_Src_Url, m_text);
    }
    Capture(kAuthor, m_header.DI_AuthorRaw);
    if (IsText() && m_open[kAuthor]) DocumentAuthorText();
    if (m_name == "date") {
      if (IsTag()) m_header.ME_Date = HeaderText(GetDateFromTag(m_workspace, *m_tag));
      // A self-closing date holds no text: what follows it is not its text.
      if (IsText() && m_open[kDate]) m_header.E_DI_Date = HeaderText(m_text);
    }
    Capture(kHistory, m_header.DI_HistoryRaw);
    Capture(kSrcOcr, m_header.DI_SrcOcrRaw);
  }

  void DocumentAuthorText() {
    if (m_name == "first-name") m_header.E_DI_FName_Orig = HeaderText(TrimControls(m_text));
    if (m_name == "last-name") m_header.E_DI_LName_Orig = HeaderText(TrimControls(m_text));
    if (m_name == "middle-name") m_header.E_DI_MName_Orig = HeaderText(TrimControls(m_text));
    if (m_name == "nickname") m_header.E_DI_NickName_Orig = HeaderText(TrimControls(m_text));
    if (m_name == "home-page") Join(m_header.E_DI_HomePage_Orig, TrimControls(m_text));
    if (m_name == "email") Join(m_header.E_DI_EMail_orig, TrimControls(m_text));
  }

  static void Join(HeaderText& field, const std::string& addition) {
    Append(field, ListSeparator(field, addition));
    Append(field, addition);
  }

  Workspace& m_workspace;
  HeaderRecord& m_header;

  HTMLItemKind m_kind = HTMLItemKind::Text;
  const THTMLItem* m_tag = nullptr;
  std::string m_name;
  std::string m_text;
  std::array<bool, kElementCount> m_open{};
  std::size_t m_selfClosed = kNoElement;
  int m_authorNumber = -1;
  int m_sequenceDepth = 0;
  HeaderText m_annotation;  // TI_AnnotationRaw
};

// The tokenizer takes a buffer for plain text unless it holds "<html", "<script" or "<body". A
// book without a body (a header-only file) is markup all the same: the marker, added after the
// document, makes it tokenize. Unclosed, it yields no item, only a "> not found" report of its own,
// which is dropped (or cut from the report of an unclosed tag before it).
constexpr std::string_view kMarkupMarker = "<body";

bool HasMarkupMarker(std::string_view content) {
  // A book shows its body marker early; the other two are looked for in the rest.
  for (std::string_view marker : {"<body", "<html", "<script"}) {
    if (html::FindTextNoCase(content, marker, 0) >= 0) return true;
  }
  return false;
}

// The end of the first tag named body (any case) in the document, or its size when it has none:
// what the reader walks. Line ends do not change where tags begin and end, so the bytes as
// stored tell the same as their CR LF form.
std::size_t EndOfFirstBodyTag(std::string& document) {
  THTMLParser finder;
  finder.Content() = std::move(document);
  const std::string& content = finder.Content();
  std::size_t end = content.size();
  finder.Walk([&](const THTMLItem& item) {
    if (!item.IsTag() || item.Name.size() != 4 || AsciiLower(item.Name) != "body") return true;
    end = static_cast<std::size_t>(item.View.data() - content.data()) + item.View.size() + 1;
    return false;
  });
  document = std::move(finder.Content());
  return end;
}

// Whether the first bytes of a book hold all that opening it looks at: a declaration of its
// encoding (which decides how its text is read; a book without one is looked at whole for UTF-8)
// and its first body start tag, complete. The tokenizer goes through bytes in order, so it finds
// in them the same items as in the whole text.
bool HoldsTheHeader(std::string_view bytes) {
  THTMLParser finder;
  finder.Content() = std::string(bytes);
  bool declared = false;
  bool body = false;
  finder.Walk([&](const THTMLItem& item) {
    declared = declared || DeclaresEncoding(item);
    body = item.IsTag() && item.Name.size() == 4 && AsciiLower(item.Name) == "body";
    return !body;
  });
  return declared && body;
}

// Markup left open in the header: its fields are shown as far as they were read, and the book is
// never saved (a save would write the fields as read and could cut its body).
void NoteHeaderNotWhole(Workspace& workspace, const FilePath& path, const UserMessage& reason) {
  workspace.AddToLog("GetDescription : The header of \"" + PathMessage(path) +
                     "\" could not be read whole: " + reason);
  if (!workspace.source.notReadWhole.Empty()) return;
  workspace.source.notReadWhole = reason;
  // Panel 0 shows the path.
  workspace.statusPanels[2] = "Header not read whole, the book will not be saved: " + reason;
}

void ReadDescription(Workspace& workspace, const FilePath& path) {
  THTMLParser parser;
  bool markerAdded = false;
  parser.SetOnError([&workspace, &markerAdded](std::string_view message, std::string_view text) {
    if (markerAdded && text.ends_with(kMarkupMarker)) {
      if (text == kMarkupMarker) return;
      text.remove_suffix(kMarkupMarker.size());
    }
    workspace.Prompt().ReportParserProblem(message, text);
  });
  // The checks of the whole document give the same answers for its bytes as stored (line ends
  // are ASCII); only the part that is walked is put into CR LF form.
  // Only as far as the header: the body is read when a save or "Load Body" needs it.
  static const BytesEnough holdsTheHeader = HoldsTheHeader;
  std::string document = LoadBookBytes(path, workspace, &holdsTheHeader);
  // A document whose first item declares its encoding needs no look at all its bytes for UTF-8.
  bool encodingStarted = false;
  const auto startEncoding = [&](const THTMLItem* first) {
    if (encodingStarted) return;
    encodingStarted = true;
    if (first == nullptr || !DeclaresEncoding(*first)) StartDocumentEncoding(workspace, document);
  };
  markerAdded = !document.empty() && !HasMarkupMarker(document);
  std::string& content = parser.Content();
  const std::size_t walked = markerAdded ? document.size() : EndOfFirstBodyTag(document);
  content = CrLfText(std::string_view(document).substr(0, walked));
  const std::size_t documentSize = content.size();
  if (markerAdded) content += kMarkupMarker;
  // Tokenizing ends with the walk at the first body tag: the body is not looked at here.
  DescriptionWalk walk(workspace);
  bool anyItem = false;
  std::optional<std::size_t> brokenAt;
  parser.Walk([&](const THTMLItem& item) {
    if (item.View.data() >= content.data() + documentSize) return false;  // nothing of the marker
    startEncoding(&item);
    anyItem = true;
    if (!brokenAt) brokenAt = SwallowedMarkupAt(content, item);
    return walk.Step(item);
  });
  startEncoding(nullptr);
  if (!brokenAt && parser.UnclosedAt() && *parser.UnclosedAt() < documentSize) brokenAt = parser.UnclosedAt();
  if (brokenAt) NoteHeaderNotWhole(workspace, path, NeverClosedReason(content, *brokenAt));
  if (!anyItem) return;
  workspace.header.Memo3 = walk.Annotation();
  CountLostCharacters(workspace, document);
  if (document.size() <= kKeptBytesLimit && workspace.source.notReadWhole.Empty() &&
      workspace.source.readWhole) {
    workspace.source.keptBytes = std::move(document);
  }
}

// Day, month and year of a date value "yyyy-mm-dd" with the field's date separator. A value that
// is no real day is split at its hyphens all the same, each part at most 4 characters.
std::string DateFromValue(std::string_view value, char separatorMark) {
  if (const std::optional<MaskedDate> date = MaskedDate::FromIso(value)) return date->Display(separatorMark);
  const std::size_t first = value.find('-');
  if (first == std::string_view::npos) return {};
  const std::string_view year = value.substr(0, first);
  std::string_view month;
  std::string_view day;
  const std::size_t second = value.find('-', first + 1);
  if (second != std::string_view::npos) {
    month = value.substr(first + 1, second - first - 1);
    day = value.substr(second + 1);
  }
  auto part = [](std::string_view text) { return std::string(text.substr(0, 4)); };
  const std::string separator(1, separatorMark);
  return part(day) + separator + part(month) + separator + part(year);
}

std::string DateFromFileDate(Workspace& workspace) {
  const std::string_view text = workspace.header.CurrentFileDate;
  const std::optional<CalendarDate> date = ParseShortDate(workspace.platform.shortDateFormat, text);
  if (!date) {
    workspace.AddToLog("GetDateFromTag : '" +
                       UserMessage::FromUtf8(WorkingToUtf8(workspace.platform.codePage, text)) +
                       "' is not a valid date");
    return {};
  }
  return MaskedDate(*date).Display(workspace.platform.DateSeparator());
}

}  // namespace

void GetDescription(Workspace& workspace, const FilePath& path) {
  HeaderRecord& header = workspace.header;
  workspace.statusPanels[2] = {};
  if (!IsFile(path)) {
    ShowOpenFailure(workspace, path,
                    path.Empty() ? UserMessage("No book chosen") : "No file \"" + PathMessage(path) + "\"");
    return;
  }
  ClearHeader(header);
  ClearHiddenFields(header);
  StartDocumentEncoding(workspace, {});
  try {
    ReadDescription(workspace, path);
    if (header.SeriesForEveryBook && !header.CurrentFileName.Empty())
      header.TI_SequenceRaw = *header.SeriesForEveryBook;
    if (header.CurrentFileName.Empty())
      ShowOpenFailure(workspace, path, "\"" + PathMessage(path) + "\" is no .fb2 or .zip book");
  } catch (const std::exception& error) {
    workspace.AddToLog("GetDescription : " + MessageOf(error));
    ShowOpenFailure(workspace, path, MessageOf(error), LoadFailureOf(error));
  } catch (...) {
    workspace.AddToLog("GetDescription : unknown error");
    ShowOpenFailure(workspace, path, "unknown error");
  }
}

std::string TagToText(const Workspace& workspace, const THTMLItem& tag, bool decode) {
  std::string out;
  AppendTagText(out, workspace, tag, decode);
  return out;
}

void AppendTagText(std::string& out, const Workspace& workspace, const THTMLItem& tag, bool decode) {
  AppendTag(out, workspace, tag, tag.Name, decode);
}

bool TagStandsAsRebuilt(const THTMLItem& tag) {
  // The tag's content is its name followed by what each attribute adds.
  const std::string_view content = tag.View;
  std::size_t at = tag.Name.size();
  const auto follows = [&](std::string_view piece) {
    if (content.compare(at, piece.size(), piece) != 0) return false;
    at += piece.size();
    return true;
  };
  const auto standsNext = [&](std::string_view part) {
    if (!part.empty() && part.data() != content.data() + at) return false;
    at += part.size();
    return true;
  };
  for (const THTMLParam& param : tag.Params) {
    if (!follows(" ") || !standsNext(param.Name)) return false;
    if (!param.Value) continue;
    const std::string_view raw = WithoutSelfClosingTail(*param.Value);
    if (raw.find('"') != std::string_view::npos) return false;
    if (!follows("=\"") || !standsNext(raw) || !follows("\"")) return false;
    if (HasSelfClosingTail(*param.Value) && !follows("/")) return false;
  }
  return at == content.size();
}

bool IsSelfClosingTag(const THTMLItem& tag) {
  if (!tag.IsTag() || tag.Name.starts_with('/')) return false;
  if (tag.Params.empty()) return tag.Name.ends_with('/');
  const THTMLParam& last = tag.Params.back();
  if (last.Value) return HasSelfClosingTail(*last.Value);
  return last.Name.ends_with('/');
}

std::string GetDateFromTag(Workspace& workspace, const THTMLItem& tag) {
  if (tag.Params.empty()) {
    workspace.meDateColour = DateColour::FromFile;
    return DateFromFileDate(workspace);
  }
  workspace.meDateColour = DateColour::Window;
  for (const THTMLParam& param : tag.Params) {
    if (param.Name != "value") continue;
    const std::string_view raw = WithoutSelfClosingTail(param.Value.value_or(std::string_view{}));
    return DateFromValue(DecodeDocumentText(workspace, raw), workspace.platform.DateSeparator());
  }
  return {};
}

std::string NormaliseVersion(std::string_view text, char decimalMark) {
  return DocumentVersion::ParseOrDefault(text, decimalMark).Canonical();
}

std::string ListSeparator(std::string_view existing, std::string_view addition) {
  return !existing.empty() && !addition.empty() ? "; " : "";
}

}  // namespace pellimore

/*
 * Tracks the open book's source encoding in the header record (SourceIsUtf8, SourceConvertedFrom,
 * SourceCharset) and derives from it how texts are decoded, how many characters are counted as
 * lost, and which encoding a save declares. StartDocumentEncoding guesses from the raw bytes
 * first, and a later "?xml" declaration passed to ReadDeclaredEncoding replaces that guess.
 * DecodeDocumentText and LostIn branch on the same two fields in the same order, so counting
 * follows the same cases as decoding. The code-page box (ComboBox2Index, the Fix tick, the output
 * radio buttons) and status panels 1 and 2 are kept in step with these fields.
 * ChooseOutputEncoding later reads the box back to set SaveAsUtf8 and SaveCharset.
 */
#include "reading/encoding.h"

#include "text/byte_scan.h"
#include "text/charset.h"
#include "text/code_page_names.h"
#include "text/codepage.h"

namespace pellimore {

namespace {

// The closing characters of the declaration arrive attached to its last value ("utf-8"?
// or 'utf-8'?); only the part before them is the name.
std::string EncodingNameOf(std::string_view value) {
  std::string name = AsciiLower(value);
  // Each closing form is searched on its own, and the name is cut at its first occurrence; a value
  // with neither form is kept whole after lowercasing.
  for (std::string_view tail : {"\"?", "'?"}) {
    const std::size_t at = name.find(tail);
    if (at != std::string::npos) name.erase(at);
  }
  return name;
}

// A ComboBox2Index that is negative or past the last entry, such as -1 when nothing is selected,
// yields DEFAULT_CHARSET rather than indexing out of range.
CharsetId SelectedEntryCharset(const CodePageBox& box) {
  const auto& entries = CharsetEntries();
  if (box.ComboBox2Index < 0 || static_cast<std::size_t>(box.ComboBox2Index) >= entries.size()) {
    return DEFAULT_CHARSET;
  }
  return CharsetIdFromName(entries[static_cast<std::size_t>(box.ComboBox2Index)]);
}

// Books in UTF-16 and UTF-32 reach the reader converted to UTF-8.
bool IsUnicodeWideName(std::string_view name) {
  return name.starts_with("utf-16") || name.starts_with("utf-32") || name == "ucs-2" || name == "unicode";
}

// A linear scan that converts every entry name, so the cost grows with the number of entries.
bool HasCharsetEntry(CharsetId id) {
  for (const std::string& entry : CharsetEntries()) {
    if (CharsetIdFromName(entry) == id) return true;
  }
  return false;
}

// Whether a single-byte save of a book declared so declares the same name again.
bool KeepsItsName(const std::string& name, CharsetId id, std::string_view systemEncoding) {
  return HasCharsetEntry(id) && EncodingFromCharsetId(id, systemEncoding) == name;
}

// The first "<body" start tag of a document, or its end.
std::size_t FirstBodyTag(std::string_view document) {
  // Visits each "<" in turn; the lowercase match means "<BODY>" is found as well as "<body>".
  for (std::size_t at = document.find('<'); at != std::string_view::npos; at = document.find('<', at + 1)) {
    // Requires six characters from "<" so that document[at + 5] exists. For example, "<body>" at
    // offset 0 of a six-byte text passes.
    if (document.size() - at < 6 || AsciiLower(document.substr(at + 1, 4)) != "body") continue;
    const char next = document[at + 5];
    // The character after "body" must end the name, so "<bodyx" or "<body-a" is skipped.
    if (next == '>' || next == '/' || next == ' ' || next == '\t' || next == '\r' || next == '\n') return at;
  }
  // With no body tag, the whole document counts as description and the body part is empty.
  return document.size();
}

// Text of an encoding that is neither UTF-8 nor single-byte ("gb2312"), as UTF-8 for the Unicode
// mode; where it is not well formed in that encoding, read in the single-byte page for ANSI saves.
std::string MultiByteToUtf8(const Platform& platform, const std::string& encoding, std::string_view text) {
  if (std::optional<std::string> utf8 = UnicodeToUtf8(encoding, text)) return std::move(*utf8);
  return SingleByteToUtf8(AnsiPageEncoding(platform), text);
}

// A single-byte source name goes through the page table; any other name is tried as a multi-byte
// encoding first.
std::string SourceTextAsUtf8(const Workspace& workspace, std::string_view text) {
  const std::string& from = workspace.header.SourceConvertedFrom;
  if (IsSingleByteEncoding(from)) return SingleByteToUtf8(from, text);
  return MultiByteToUtf8(workspace.platform, from, text);
}

// Whether iconv can read this encoding into UTF-8.
bool IconvReads(const std::string& encoding) {
  // Probes with an empty text, so the check costs no real conversion; an empty name is refused
  // before any call.
  return !encoding.empty() && UnicodeToUtf8(encoding, "").has_value();
}

// Counts characters missing from the working page. A UTF-8 source is checked as it stands, while a
// single-byte source is converted to UTF-8 first.
MissingCharacters LostIn(const Workspace& workspace, std::string_view text) {
  const HeaderRecord& header = workspace.header;
  const CodePage& page = workspace.platform.codePage;
  if (header.SourceIsUtf8) return FindMissingCharacters(page, text);
  // In the Unicode mode every character of a single-byte book has its place.
  if (page.IsUnicode()) return {};
  // A single-byte book in its own page that was never converted reaches the final return and loses
  // nothing.
  if (!header.SourceConvertedFrom.empty()) {
    return FindMissingCharacters(page, SingleByteToUtf8(header.SourceConvertedFrom, text));
  }
  return {};
}

void ReadEncodingName(Workspace& workspace, std::string_view value) {
  HeaderRecord& header = workspace.header;
  const std::string name = EncodingNameOf(value);
  // UTF-8 and the wide Unicode names clear any conversion the byte guess chose, so
  // DecodeDocumentText treats the text as UTF-8.
  if (name == "utf-8" || IsUnicodeWideName(name)) {
    header.SourceIsUtf8 = true;
    header.SourceConvertedFrom.clear();
  } else {
    header.SourceIsUtf8 = false;
    const std::string& systemEncoding = workspace.platform.SystemEncodingName();
    // The id is computed before the branches because the non-Unicode branch may replace it with
    // DEFAULT_CHARSET.
    CharsetId id = CharsetIdFromEncoding(name, systemEncoding);
    header.SourceConvertedFrom.clear();
    // Clearing first matters: a book that keeps its own entry and name must not keep a conversion
    // left over from StartDocumentEncoding.
    if (workspace.platform.codePage.IsUnicode()) {
      // Every encoding becomes UTF-8; a name iconv does not know is read as the page for ANSI saves.
      header.SourceConvertedFrom =
          IsSingleByteEncoding(name) || IconvReads(name) ? name : AnsiPageEncoding(workspace.platform);
    } else if (!KeepsItsName(name, id, systemEncoding) && IsSingleByteEncoding(name)) {
      // Such a book is decoded from its declared name, so its fields no longer depend on a font
      // charset; DEFAULT_CHARSET marks that.
      header.SourceConvertedFrom = name;
      id = DEFAULT_CHARSET;
    }
    // This runs after id may have been replaced, so the box, SourceCharset and SaveCharset all get
    // the same final id.
    SelectCharsetEntry(workspace, id);
    header.SourceCharset = id;
    header.SaveCharset = id;
    // A book kept in another single-byte page shows right only with that page as the working one.
    const std::optional<int> page = SingleBytePageOfEncoding(name);
    // Status panel 2 is written only here and never cleared here. A converted book is shown
    // correctly in any page and gets no panel 2 note.
    if (page && *page != workspace.platform.codePage.Number() && header.SourceConvertedFrom.empty()) {
      workspace.statusPanels[2] = "CP" + NumberMessage(*page);
    }
  }
  ShowDocumentEncoding(workspace);
}

}  // namespace

// Both modes start from an empty conversion, so nothing from the previous book survives.
void StartDocumentEncoding(Workspace& workspace, std::string_view document) {
  HeaderRecord& header = workspace.header;
  header.SourceConvertedFrom.clear();
  if (workspace.platform.codePage.IsUnicode()) {
    // In the Unicode mode a pure-ASCII document is well formed and counts as UTF-8; anything else
    // is read in the page for ANSI saves.
    header.SourceIsUtf8 = IsWellFormedUtf8(document);
    if (!header.SourceIsUtf8) header.SourceConvertedFrom = AnsiPageEncoding(workspace.platform);
  } else {
    // Outside the Unicode mode a pure-ASCII document stays single-byte, so its text passes through
    // DecodeDocumentText unchanged.
    header.SourceIsUtf8 = FirstNonAscii(document) < document.size() && IsWellFormedUtf8(document);
  }
  ShowDocumentEncoding(workspace);
}

bool DeclaresEncoding(const THTMLItem& tag) {
  // The size test rejects most names before the lowercase copy is made; attribute names below are
  // compared case-sensitively.
  if (!tag.IsTag() || tag.Name.size() != 4 || AsciiLower(tag.Name) != "?xml") return false;
  for (const THTMLParam& param : tag.Params) {
    if (param.Name == "encoding") return true;
  }
  return false;
}

void ReadDeclaredEncoding(Workspace& workspace, const THTMLItem& tag) {
  if (!tag.IsTag() || tag.Name.size() != 4 || AsciiLower(tag.Name) != "?xml") return;
  for (const THTMLParam& param : tag.Params) {
    // Every encoding attribute is applied in turn, so with duplicates the last one decides. An
    // attribute with no value passes an empty name.
    if (param.Name == "encoding") ReadEncodingName(workspace, param.Value.value_or(std::string_view{}));
  }
}

std::string DecodeDocumentText(const Workspace& workspace, std::string_view text) {
  const HeaderRecord& header = workspace.header;
  const CodePage& page = workspace.platform.codePage;
  // The order of the tests matters: UTF-8 wins over any conversion name, and an empty name means
  // the bytes are already in the working page.
  if (header.SourceIsUtf8) return Utf8ToWorking(page, text);
  if (header.SourceConvertedFrom.empty()) return std::string(text);
  if (page.IsUnicode()) return SourceTextAsUtf8(workspace, text);
  return Utf8ToWorking(page, SingleByteToUtf8(header.SourceConvertedFrom, text));
}

void CountLostCharacters(Workspace& workspace, std::string_view document) {
  SourceCheck& source = workspace.source;
  // The byte order mark is dropped so that it is neither searched for "<body" nor counted as a
  // lost character.
  if (document.starts_with("\xEF\xBB\xBF")) document.remove_prefix(3);  // a save writes no byte order mark
  const MissingCharacters inHeader = LostIn(workspace, document.substr(0, FirstBodyTag(document)));
  source.lostInHeader = inHeader.count;
  source.lostExample = inHeader.first;
  // Resetting marks the body's count as unknown; LostInBodyNeeded asks for it before a save.
  source.lostInBody.reset();
  // A body kept in its own single-byte code page loses nothing: no need to look at it.
  if (BodyLosesNothing(workspace)) source.lostInBody = 0;
}

void CountLostCharactersInBody(Workspace& workspace, std::string_view document) {
  SourceCheck& source = workspace.source;
  if (document.starts_with("\xEF\xBB\xBF")) document.remove_prefix(3);
  const MissingCharacters inBody = LostIn(workspace, document.substr(FirstBodyTag(document)));
  source.lostInBody = inBody.count;
  // The first example found in the description stays the one reported; a body example is used only
  // when the description lost nothing.
  if (source.lostInHeader == 0) source.lostExample = inBody.first;
}

bool BodyLosesNothing(const Workspace& workspace) {
  const HeaderRecord& header = workspace.header;
  // True for a single-byte book in its own page, or for any non-UTF-8 book in the Unicode mode.
  return !BodyNeedsDecoding(header) || (workspace.platform.codePage.IsUnicode() && !header.SourceIsUtf8);
}

bool BodyNeedsDecoding(const HeaderRecord& header) {
  return header.SourceIsUtf8 || !header.SourceConvertedFrom.empty();
}

bool LostInBodyNeeded(const Workspace& workspace, bool saveAsUtf8) {
  return !workspace.source.lostInBody && !(workspace.header.SourceIsUtf8 && saveAsUtf8);
}

std::size_t LostCharactersOnSave(const SourceCheck& source, bool sourceIsUtf8, bool saveAsUtf8) {
  // For example, with 2 lost in the description and 5 in the body, a UTF-8 book saved as UTF-8
  // reports 2 and any other case reports 7. A body not yet counted adds 0.
  if (sourceIsUtf8 && saveAsUtf8) return source.lostInHeader;
  return source.lostInHeader + source.lostInBody.value_or(0);
}

std::string AnsiPageEncoding(const Platform& platform) {
  // A save page numbered 1251 gives "windows-1251".
  return "windows-" + std::to_string(platform.ansiSavePage.Number());
}

std::string AnsiSaveEncoding(const Workspace& workspace) {
  const std::string& declared = workspace.header.SourceConvertedFrom;
  // A book read from "koi8-r" is saved back as "koi8-r", while one read as "gb2312" falls back to
  // the page for ANSI saves.
  return IsSingleByteEncoding(declared) ? declared : AnsiPageEncoding(workspace.platform);
}

std::string ChooseOutputEncoding(Workspace& workspace) {
  HeaderRecord& header = workspace.header;
  // A UTF-8 save leaves SaveCharset as it was, since only the single-byte branches set it.
  if (workspace.codePage.SavesAsUtf8()) {
    header.SaveAsUtf8 = true;
    return "utf-8";
  }
  header.SaveAsUtf8 = false;
  if (workspace.platform.codePage.IsUnicode()) {
    const std::string name = AnsiSaveEncoding(workspace);
    header.SaveCharset = CharsetIdFromEncoding(name, workspace.platform.SystemEncodingName());
    return name;
  }
  header.SaveCharset = SelectedEntryCharset(workspace.codePage);
  // Outside the Unicode mode the selected ComboBox2 entry decides, and an empty selection gives
  // DEFAULT_CHARSET's name.
  return EncodingFromCharsetId(header.SaveCharset, workspace.platform.SystemEncodingName());
}

void SelectCharsetEntry(Workspace& workspace, CharsetId id) {
  const auto& entries = CharsetEntries();
  // The first entry whose charset matches wins, and without a match ComboBox2Index is left
  // unchanged.
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (CharsetIdFromName(entries[i]) == id) {
      workspace.codePage.ComboBox2Index = static_cast<int>(i);
      return;
    }
  }
}

void ShowDocumentEncoding(Workspace& workspace) {
  const HeaderRecord& header = workspace.header;
  CodePageBox& box = workspace.codePage;
  // An encoding's name is ASCII.
  workspace.statusPanels[1] = UserMessage::FromUtf8(
      header.SourceIsUtf8 ? std::string("utf-8")
      : !header.SourceConvertedFrom.empty()
          ? header.SourceConvertedFrom
          : EncodingFromCharsetId(header.SourceCharset, workspace.platform.SystemEncodingName()));
  // With Fix ticked the radio buttons keep the user's choice and stop being a tab stop; only the
  // panel follows the book.
  if (box.ChBFix) {
    box.outputTabStop = false;
    return;
  }
  box.output = header.SourceIsUtf8 ? OutputEncoding::Utf8 : OutputEncoding::CodePage;
  box.outputTabStop = true;
}

void UpdateFixState(Workspace& workspace) {
  CodePageBox& box = workspace.codePage;
  box.outputEnabled = !box.ChBFix;
  box.ComboBox2Enabled = !box.ChBFix;
}

void ApplyCharset(Workspace& workspace, CharsetAsker asker, CharsetId id) {
  // Applying the current charset again does nothing, so an unchanged selection causes no work.
  if (id == workspace.header.SourceCharset) return;
  CodePageBox& box = workspace.codePage;
  // While the flag is set, ApplySelectedCharset returns at once, so moving ComboBox2Index here is
  // not applied a second time.
  box.CharsetApplying = true;
  // When ComboBox2 itself asks, it already shows the chosen entry.
  if (asker != CharsetAsker::ComboBox2) SelectCharsetEntry(workspace, id);
  workspace.header.SourceCharset = id;
  box.FieldsCharset = id;
  box.CharsetApplying = false;
}

void ApplySelectedCharset(Workspace& workspace) {
  if (workspace.codePage.CharsetApplying) return;
  ApplyCharset(workspace, CharsetAsker::ComboBox2, SelectedEntryCharset(workspace.codePage));
}

void UpdateOutputTabStop(Workspace& workspace) {
  CodePageBox& box = workspace.codePage;
  box.outputTabStop = !box.ChBFix;
}

}  // namespace pellimore

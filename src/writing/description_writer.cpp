/*
 * Builds the FictionBook description as text from the workspace's header record: the XML
 * declaration, the root start tag, then title-info and document-info built from the edited fields.
 * Sections kept raw from the source are copied in between as they are, in the order the
 * description's elements take. Every helper appends whole lines, indented with spaces by nesting
 * level and ending in CR LF.
 */
#include "writing/description_writer.h"

#include <optional>
#include <vector>

#include "reading/encoding.h"
#include "text/codepage.h"
#include "text/document_version.h"
#include "text/masked_date.h"
#include "text/platform.h"
#include "text/trim.h"
#include "writing/field_text.h"

namespace pellimore {

// RootStartTag inserts the source root's further declarations just before this tag's closing '>'.
const char* const kRootStartTag =
    "<FictionBook xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
    "xmlns=\"http://www.gribuser.ru/xml/fictionbook/2.0\">";

namespace {

constexpr std::string_view kCrLf = "\r\n";
constexpr std::string_view kProductName = "Pellimore";

// Appends indent + <tag>value</tag> + CR LF; the value is escaped as typed text.
void AppendElement(std::string& out, std::string_view indent, std::string_view tag, std::string_view value) {
  out.append(indent).append("<").append(tag).append(">");
  out.append(EscapeFieldText(value));
  out.append("</").append(tag).append(">").append(kCrLf);
}

// Writes one element per item that SplitListField yields, in that order.
void AppendListElements(std::string& out, std::string_view indent, std::string_view tag,
                        std::string_view field) {
  for (const std::string& value : SplitListField(field)) AppendElement(out, indent, tag, value);
}

struct AuthorValues {
  std::string_view first, middle, last, nick, homePages, emails;
};

// With a first or last name, both name elements are written even if one is empty, while middle
// name and nickname appear only when set. With only a nickname, just that is written. With
// nothing, empty first and last names keep a name in the block. Home pages and emails follow in
// every case.
void AppendAuthorBlock(std::string& out, const AuthorValues& a) {
  constexpr std::string_view kPart = "     ";
  out.append("   <author>").append(kCrLf);
  if (!a.first.empty() || !a.last.empty()) {
    AppendElement(out, kPart, "first-name", a.first);
    if (!a.middle.empty()) AppendElement(out, kPart, "middle-name", a.middle);
    AppendElement(out, kPart, "last-name", a.last);
    if (!a.nick.empty()) AppendElement(out, kPart, "nickname", a.nick);
  } else if (!a.nick.empty()) {
    AppendElement(out, kPart, "nickname", a.nick);
  } else {
    AppendElement(out, kPart, "first-name", "");
    AppendElement(out, kPart, "last-name", "");
  }
  AppendListElements(out, kPart, "home-page", a.homePages);
  AppendListElements(out, kPart, "email", a.emails);
  out.append("   </author>").append(kCrLf);
}

AuthorValues TitleAuthorValues(HeaderRecord& record, int n) {
  const TitleAuthorFields f = TitleAuthor(record, n);
  return {f.FName, f.MName, f.LName, f.NickName, f.HomePage, f.EMail};
}

// A co-author is written when anything but a middle name is known of them.
bool HasCoAuthor(const AuthorValues& a) {
  return !a.first.empty() || !a.last.empty() || !a.nick.empty() || !a.homePages.empty() || !a.emails.empty();
}

// Author 1 is always written, even when empty; authors 2 to 4 only when HasCoAuthor holds. Further
// authors kept raw from the source follow unchanged.
std::string TitleAuthors(HeaderRecord& record) {
  std::string out;
  AppendAuthorBlock(out, TitleAuthorValues(record, 1));
  for (int n = 2; n <= 4; ++n) {
    const AuthorValues coAuthor = TitleAuthorValues(record, n);
    if (HasCoAuthor(coAuthor)) AppendAuthorBlock(out, coAuthor);
  }
  out += record.TI_MoreAuthorsRaw;
  return out;
}

// The source's document-author markup is kept unless the choice is Replace, and the edited author
// block is added unless it is Ignore; any other choice writes both, the raw markup first.
std::string DocumentAuthors(const HeaderRecord& r) {
  std::string out;
  if (r.DocAuthor != DocAuthorChoice::Replace) out += r.DI_AuthorRaw;
  if (r.DocAuthor != DocAuthorChoice::Ignore) {
    AppendAuthorBlock(
        out, {r.E_DI_FName, r.E_DI_MName, r.E_DI_LName, r.E_DI_NickName, r.E_DI_HomePage, r.E_DI_EMail});
  }
  return out;
}

// An empty value gives just the product name. A value that already contains the name, compared in
// the working page's lower case, is kept. Otherwise the name is appended, so "Editor 1.0" becomes
// "Editor 1.0, Pellimore".
std::string ProgramText(std::string_view programUsed, const CodePage& workingPage) {
  if (programUsed.empty()) return std::string(kProductName);
  if (LowerCase(workingPage, programUsed).find(LowerCase(workingPage, kProductName)) != std::string::npos)
    return TrimControls(programUsed);
  return TrimControls(std::string(programUsed) + ", " + std::string(kProductName));
}

// The number the version edit holds; a text that is no number is 0, as the edit shows it.
std::string VersionText(std::string_view version, char decimalMark) {
  const std::optional<DocumentVersion> number = DocumentVersion::Parse(version, decimalMark);
  return number ? number->Canonical() : "0.0";
}

// The value attribute takes the ISO form of the masked date edit when it parses, else the date
// text itself; an empty value leaves the attribute out. The element's text is the date text either
// way.
std::string DateLine(const HeaderRecord& r, char dateSeparator) {
  const std::optional<MaskedDate> date = MaskedDate::Parse(r.ME_Date, dateSeparator);
  const std::string value = date ? date->Iso() : r.E_DI_Date.Bytes();
  std::string line = "   <date";
  if (!value.empty()) line.append(" value=\"").append(EscapeAttributeValue(value)).append("\"");
  line.append(">").append(EscapeFieldText(r.E_DI_Date)).append("</date>").append(kCrLf);
  return line;
}

std::string Annotation(std::string_view memo) {
  // The memo is written unescaped on lines of its own; a memo that trims to nothing writes no
  // annotation.
  const std::string text = TrimControls(memo);
  if (text.empty()) return {};
  std::string out = "   <annotation>";
  out.append(kCrLf).append(text).append(kCrLf).append("   </annotation>").append(kCrLf);
  return out;
}

std::string TitleInfo(HeaderRecord& r) {
  std::string out = " <title-info>";
  out.append(kCrLf);
  AppendListElements(out, "   ", "genre", r.E_TI_Genre);
  out += TitleAuthors(r);
  AppendElement(out, "   ", "book-title", r.E_TI_BookTitle);
  out += Annotation(r.Memo3);
  if (!r.TI_Keywords.Empty()) AppendElement(out, "   ", "keywords", r.TI_Keywords);
  out += r.TI_DateRaw;
  // The cover page content goes in unescaped.
  if (!r.E_CoverPage.Empty())
    out.append("   <coverpage>").append(r.E_CoverPage).append("</coverpage>").append(kCrLf);
  // An empty language is written as "ru", so the element is never empty.
  AppendElement(out, "   ", "lang",
                r.E_TI_Language.Empty() ? std::string_view("ru") : std::string_view(r.E_TI_Language));
  if (!r.TI_SrcLang.Empty()) AppendElement(out, "   ", "src-lang", r.TI_SrcLang);
  out += r.TI_TranslatorRaw;
  out += r.TI_SequenceRaw;
  out.append(" </title-info>").append(kCrLf);
  return out;
}

std::string DocumentInfo(const HeaderRecord& r, const Platform& platform) {
  std::string out = " <document-info>";
  out.append(kCrLf);
  out += DocumentAuthors(r);
  AppendElement(out, "   ", "program-used", ProgramText(r.DI_ProgramUsed, platform.codePage));
  out += DateLine(r, platform.DateSeparator());
  AppendListElements(out, "   ", "src-url", r.E_DI_Src_Url);
  out += r.DI_SrcOcrRaw;
  AppendElement(out, "   ", "id", r.E_DI_ID);
  AppendElement(out, "   ", "version", VersionText(r.E_DI_Version, platform.decimalMark));
  out += r.DI_HistoryRaw;
  out += r.DI_PublisherRaw;
  out.append(" </document-info>").append(kCrLf);
  return out;
}

}  // namespace

// For example, declarations " xmlns:l=\"...\"" go in at size() - 1, just before the final '>'.
std::string RootStartTag(const HeaderRecord& header) {
  if (header.RootNamespacesRaw.Empty()) return kRootStartTag;
  std::string tag = kRootStartTag;
  tag.insert(tag.size() - 1, header.RootNamespacesRaw);
  return tag;
}

std::string BuildDescription(Workspace& workspace) {
  HeaderRecord& r = workspace.header;
  // Trimming comes first because every part below reads the trimmed fields; the encoding is chosen
  // before the declaration names it.
  TrimHeader(r);
  const std::string encoding = ChooseOutputEncoding(workspace);
  std::string out = "<?xml version=\"1.0\" encoding=\"";
  out.append(encoding).append("\"?>").append(kCrLf);
  out.append(RootStartTag(r)).append(kCrLf);
  out.append("<description>").append(kCrLf);
  out += TitleInfo(r);
  out += r.SrcTitleInfoRaw;
  out += DocumentInfo(r, workspace.platform);
  out += r.PublishInfoRaw;
  out += r.CustomInfoRaw;
  out += r.OutputRaw;
  out.append("</description>").append(kCrLf);
  return out;
}

}  // namespace pellimore

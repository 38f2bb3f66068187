#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "text/charset.h"
#include "text/text_kinds.h"

namespace pellimore {

// What the new document author does to the document authors already recorded.
enum class DocAuthorChoice { Add /* RB3 */, Replace /* RB4 */, Ignore /* RB5 */ };

// Everything held about the open book. Field names are those of the window's controls and
// hidden fields; every text is header text in the working encoding, every path the file system's.
struct HeaderRecord {
  // Title-info, shown.
  HeaderText E_TI_BookTitle;
  HeaderText E_TI_ALName, E_TI_AFName, E_TI_AMName;
  HeaderText E_TI_ALName2, E_TI_AFName2, E_TI_AMName2;
  HeaderText E_TI_ALName3, E_TI_AFName3, E_TI_AMName3;
  HeaderText E_TI_ALName4, E_TI_AFName4, E_TI_AMName4;
  HeaderText E_TI_Genre;
  HeaderText E_TI_Language;
  HeaderText E_CoverPage;
  HeaderText Memo3;  // annotation markup, without the annotation tags

  // Title-info, hidden.
  HeaderText TI_ANickName, TI_ANickName2, TI_ANickName3, TI_ANickName4;
  HeaderText TI_AHomePage, TI_AHomePage2, TI_AHomePage3, TI_AHomePage4;
  HeaderText TI_AEMail, TI_AEMail2, TI_AEMail3, TI_AEMail4;
  HeaderText TI_MoreAuthorsRaw;
  HeaderText TI_Keywords;
  HeaderText TI_SrcLang;
  HeaderText TI_DateRaw;
  HeaderText TI_TranslatorRaw;
  HeaderText TI_SequenceRaw;

  // Document-info, shown.
  HeaderText ME_Date;  // day, month, four-digit year; at most 10 characters
  HeaderText E_DI_Date;
  HeaderText E_DI_ID;
  HeaderText E_DI_Version{"1.0"};
  HeaderText E_DI_Src_Url;
  HeaderText E_DI_LName_Orig, E_DI_FName_Orig, E_DI_MName_Orig, E_DI_NickName_Orig;
  HeaderText E_DI_HomePage_Orig, E_DI_EMail_orig;

  // Document-info, hidden.
  HeaderText DI_AuthorRaw;
  HeaderText DI_ProgramUsed;
  HeaderText DI_SrcOcrRaw;
  HeaderText DI_HistoryRaw;
  HeaderText DI_PublisherRaw;  // the document's publishers, whole

  // Other sections of description, carried through unchanged.
  HeaderText SrcTitleInfoRaw;
  HeaderText PublishInfoRaw;
  HeaderText CustomInfoRaw;
  HeaderText OutputRaw;

  // Namespace declarations of the source's root start tag beyond the two the writer always
  // declares (e.g. ` xmlns:l="http://www.w3.org/1999/xlink"`), so prefixes the body uses stay bound.
  HeaderText RootNamespacesRaw;

  // The new document author (the user), kept from book to book.
  HeaderText E_DI_LName, E_DI_FName, E_DI_MName, E_DI_NickName, E_DI_HomePage, E_DI_EMail;
  DocAuthorChoice DocAuthor = DocAuthorChoice::Ignore;
  // Series markup that a batch puts in place of every book's own series (kept from book to book,
  // as the new author is); nothing: each book keeps its own.
  std::optional<HeaderText> SeriesForEveryBook;

  // Body preview; filled on request, never written back.
  HeaderText Memo2;

  // State of the open document.
  FilePath CurrentFileName;
  FilePath CurrentZipName;
  HeaderText CurrentFileDate;
  bool SourceIsUtf8 = false;
  bool SaveAsUtf8 = false;
  CharsetId SourceCharset = 0;
  // A declared single-byte encoding without a charset entry of its own ("koi8-r"): its texts are
  // converted into the working code page when read, so a save declares what its bytes are.
  std::string SourceConvertedFrom;
  CharsetId SaveCharset = 0;
};

// The fields of one title-info author (n = 1..4).
struct TitleAuthorFields {
  HeaderText& LName;
  HeaderText& FName;
  HeaderText& MName;
  HeaderText& NickName;
  HeaderText& HomePage;
  HeaderText& EMail;
};
TitleAuthorFields TitleAuthor(HeaderRecord& record, int n);

// Empties the shown fields (the version becomes "1.0"); leaves the new author, the choice, the
// hidden fields and the document state alone.
void ClearHeader(HeaderRecord& record);
// Empties the hidden title-info, document-info and section fields, as the reader does before a read.
void ClearHiddenFields(HeaderRecord& record);
// Removes codes 0..32 from both ends of every single-line edit.
void TrimHeader(HeaderRecord& record);

// Every text field of the record with its name, in declaration order (for tools and tests).
using HeaderTextField = std::pair<const char*, HeaderText HeaderRecord::*>;
const std::vector<HeaderTextField>& HeaderTextFields();

}  // namespace pellimore

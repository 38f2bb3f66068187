/*
 * Tests the HeaderRecord helpers that clear, trim and group its text fields. RecordWithAllFields
 * and ChangedFields both walk HeaderTextFields(), a list of name and member-pointer pairs: one
 * sets every text field to a single value, the other names each field whose bytes no longer match
 * it. Each test can then compare the exact set of fields a helper touched, so a field changed by
 * mistake also fails.
 */
#include "reading/header_record.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "support/test_support.h"

namespace pellimore {
namespace {

// Every text field of a record set to the given value, the version included.
HeaderRecord RecordWithAllFields(const std::string& value) {
  HeaderRecord record;
  // Writing through a pointer to member means the list alone decides which fields get the value.
  for (const auto& [name, field] : HeaderTextFields()) record.*field = testing::Text(value);
  // The non-text members get values other than the defaults, so the tests can show that the
  // helpers leave them alone.
  record.DocAuthor = DocAuthorChoice::Replace;
  record.SourceIsUtf8 = true;
  record.SaveAsUtf8 = true;
  record.SourceCharset = 204;
  record.SaveCharset = 161;
  return record;
}

// The names of the fields whose value differs from the given one.
std::set<std::string> ChangedFields(const HeaderRecord& record, const std::string& value) {
  std::set<std::string> changed;
  for (const auto& [name, field] : HeaderTextFields()) {
    // A field counts as changed as soon as its bytes differ from the value given, whatever it was
    // changed to.
    if ((record.*field).Bytes() != value) changed.insert(name);
  }
  return changed;
}

// Set equality means every field outside this list still holds "x" after ClearHeader, among them
// the E_DI name fields without the _Orig suffix and all the hidden raw fields.
TEST(HeaderRecordTest, ClearHeaderEmptiesTheShownFieldsOnly) {
  HeaderRecord record = RecordWithAllFields("x");
  ClearHeader(record);
  const std::set<std::string> cleared = {
      "E_TI_BookTitle",
      "E_TI_ALName",
      "E_TI_AFName",
      "E_TI_AMName",
      "E_TI_ALName2",
      "E_TI_AFName2",
      "E_TI_AMName2",
      "E_TI_ALName3",
      "E_TI_AFName3",
      "E_TI_AMName3",
      "E_TI_ALName4",
      "E_TI_AFName4",
      "E_TI_AMName4",
      "E_TI_Genre",
      "E_CoverPage",
      "E_TI_Language",
      "E_DI_Date",
      "E_DI_ID",
      "ME_Date",
      "E_DI_Version",
      "E_DI_Src_Url",
      "Memo3",
      "Memo2",
      "E_DI_LName_Orig",
      "E_DI_FName_Orig",
      "E_DI_MName_Orig",
      "E_DI_NickName_Orig",
      "E_DI_HomePage_Orig",
      "E_DI_EMail_orig",
  };
  EXPECT_EQ(ChangedFields(record, "x"), cleared);
  for (const auto& [name, field] : HeaderTextFields()) {
    // E_DI_Version is in the cleared set but is reset rather than emptied, so the emptiness check
    // skips it.
    if (cleared.count(name) && std::string(name) != "E_DI_Version") {
      EXPECT_EQ((record.*field).Bytes(), "") << name;
    }
  }
  // The version goes back to "1.0", and the choice, flags and charsets set above survive the
  // clear.
  EXPECT_EQ(record.E_DI_Version.Bytes(), "1.0");
  EXPECT_EQ(record.DocAuthor, DocAuthorChoice::Replace);
  EXPECT_TRUE(record.SourceIsUtf8);
  EXPECT_TRUE(record.SaveAsUtf8);
  EXPECT_EQ(record.SourceCharset, 204);
  EXPECT_EQ(record.SaveCharset, 161);
}

// ClearHiddenFields changes exactly these fields and none of those that ClearHeader empties.
TEST(HeaderRecordTest, ClearHiddenFieldsEmptiesTheHiddenFieldsOnly) {
  HeaderRecord record = RecordWithAllFields("x");
  ClearHiddenFields(record);
  const std::set<std::string> cleared = {
      "TI_ANickName",  "TI_ANickName2",    "TI_ANickName3",     "TI_ANickName4",   "TI_AHomePage",
      "TI_AHomePage2", "TI_AHomePage3",    "TI_AHomePage4",     "TI_AEMail",       "TI_AEMail2",
      "TI_AEMail3",    "TI_AEMail4",       "TI_MoreAuthorsRaw", "TI_Keywords",     "TI_SrcLang",
      "TI_DateRaw",    "TI_TranslatorRaw", "TI_SequenceRaw",    "DI_AuthorRaw",    "DI_ProgramUsed",
      "DI_SrcOcrRaw",  "DI_HistoryRaw",    "DI_PublisherRaw",   "SrcTitleInfoRaw", "PublishInfoRaw",
      "CustomInfoRaw", "OutputRaw",        "RootNamespacesRaw",
  };
  EXPECT_EQ(ChangedFields(record, "x"), cleared);
}

TEST(HeaderRecordTest, TrimHeaderTrimsTheSingleLineEdits) {
  // The padding mixes blanks, CR, LF and the control bytes 0x01 and 0x1F at both ends around an
  // inner space, so a trim must drop every byte up to 32 from each end and keep the inner blank.
  const std::string padded = " \t\r\n\x01x y\x1F \t";
  HeaderRecord record = RecordWithAllFields(padded);
  TrimHeader(record);
  const std::set<std::string> trimmed = {
      "E_TI_BookTitle",     "E_TI_ALName",     "E_TI_AFName",     "E_TI_AMName",     "E_TI_ALName2",
      "E_TI_AFName2",       "E_TI_AMName2",    "E_TI_ALName3",    "E_TI_AFName3",    "E_TI_AMName3",
      "E_TI_ALName4",       "E_TI_AFName4",    "E_TI_AMName4",    "E_TI_Genre",      "E_CoverPage",
      "E_TI_Language",      "E_DI_Date",       "E_DI_ID",         "E_DI_Version",    "E_DI_LName",
      "E_DI_FName",         "E_DI_MName",      "E_DI_NickName",   "E_DI_HomePage",   "E_DI_EMail",
      "E_DI_Src_Url",       "E_DI_LName_Orig", "E_DI_FName_Orig", "E_DI_MName_Orig", "E_DI_NickName_Orig",
      "E_DI_HomePage_Orig", "E_DI_EMail_orig",
  };
  // Memo fields, ME_Date and the hidden raw fields are not in the trimmed set, so they keep the
  // padding.
  EXPECT_EQ(ChangedFields(record, padded), trimmed);
  for (const auto& [name, field] : HeaderTextFields()) {
    if (trimmed.count(name)) {
      EXPECT_EQ((record.*field).Bytes(), "x y") << name;
    }
  }
}

TEST(HeaderRecordTest, TrimKeepsInnerBlanksAndBytesAbove32) {
  HeaderRecord record;
  // 0xA0 is above 32, so it counts as text and survives the trim.
  record.E_TI_BookTitle = testing::Text(" \xA0Title\xA0 ");  // no-break spaces of 1251 are not trimmed
  record.Memo3 = testing::Text("  <p>annotation</p>  ");
  record.ME_Date = testing::Text(" 5.03.2007");
  TrimHeader(record);
  EXPECT_EQ(record.E_TI_BookTitle.Bytes(), "\xA0Title\xA0");
  EXPECT_EQ(record.Memo3.Bytes(), "  <p>annotation</p>  ");
  EXPECT_EQ(record.ME_Date.Bytes(), " 5.03.2007");
}

// Writes through the returned TitleAuthorFields land in the record: author 1 maps to the
// unnumbered fields and authors 2 to 4 to the numbered ones.
TEST(HeaderRecordTest, TitleAuthorBindsTheFieldsOfOneAuthor) {
  HeaderRecord record;
  for (int n = 1; n <= 4; ++n) {
    TitleAuthorFields author = TitleAuthor(record, n);
    author.LName = testing::Text("L" + std::to_string(n));
    author.EMail = testing::Text("E" + std::to_string(n));
  }
  EXPECT_EQ(record.E_TI_ALName.Bytes(), "L1");
  EXPECT_EQ(record.E_TI_ALName3.Bytes(), "L3");
  EXPECT_EQ(record.TI_AEMail2.Bytes(), "E2");
  EXPECT_EQ(record.TI_AEMail4.Bytes(), "E4");
}

}  // namespace
}  // namespace pellimore

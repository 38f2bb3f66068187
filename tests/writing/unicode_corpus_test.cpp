// Every corpus book opened in the Unicode working mode and saved as UTF-8, and in its single-byte
// page, keeps every character of its header and body, as libxml2 reads the documents.
#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "reading/description_reader.h"
#include "support/test_support.h"
#include "text/codepage.h"
#include "writing/save_pipeline.h"
#include "zip_support.h"

namespace pellimore {
namespace {

namespace fs = std::filesystem;

// The text of a document as XML reads it: the description's text and attribute values, and those
// of the bodies and the binaries. (A save lays out what else stands before the body anew.)
struct DocumentText {
  bool parsed = false;
  std::string header;
  std::string rest;
};

bool IsDescription(const xmlNode* node) {
  return node->type == XML_ELEMENT_NODE && xmlStrcmp(node->name, BAD_CAST "description") == 0;
}

bool IsBodyOrBinary(const xmlNode* node) {
  return node->type == XML_ELEMENT_NODE &&
         (xmlStrcmp(node->name, BAD_CAST "body") == 0 || xmlStrcmp(node->name, BAD_CAST "binary") == 0);
}

void AppendText(const xmlNode* node, std::string& out) {
  for (; node != nullptr; node = node->next) {
    if (node->type == XML_TEXT_NODE || node->type == XML_CDATA_SECTION_NODE) {
      if (node->content != nullptr) out += reinterpret_cast<const char*>(node->content);
    } else if (node->type == XML_ELEMENT_NODE) {
      for (const xmlAttr* attribute = node->properties; attribute != nullptr; attribute = attribute->next)
        AppendText(attribute->children, out);
      AppendText(node->children, out);
    }
  }
}

// strict: nothing for a document that is not well-formed; otherwise libxml2 recovers what it can.
DocumentText TextOf(const std::string& bytes, bool strict = true) {
  DocumentText text;
  const int options = (strict ? 0 : XML_PARSE_RECOVER) | XML_PARSE_NONET | XML_PARSE_NOERROR |
                      XML_PARSE_NOWARNING | XML_PARSE_HUGE;
  xmlDoc* document = xmlReadMemory(bytes.data(), static_cast<int>(bytes.size()), nullptr, nullptr, options);
  if (document == nullptr) return text;
  const xmlNode* root = xmlDocGetRootElement(document);
  text.parsed = root != nullptr;
  for (const xmlNode* child = root ? root->children : nullptr; child != nullptr; child = child->next) {
    if (IsDescription(child)) {
      AppendText(child->children, text.header);
    } else if (IsBodyOrBinary(child)) {
      std::string part;
      const xmlNode* next = child->next;
      const_cast<xmlNode*>(child)->next = nullptr;  // this element alone
      AppendText(child, part);
      const_cast<xmlNode*>(child)->next = const_cast<xmlNode*>(next);
      text.rest += part;
    }
  }
  xmlFreeDoc(document);
  return text;
}

// How often each character beyond ASCII occurs. (The header is laid out anew: blanks, dates and
// versions are the writer's, but every character an encoding could lose is still there.)
std::map<char32_t, std::size_t> CharacterCounts(std::string_view utf8) {
  std::map<char32_t, std::size_t> counts;
  for (std::size_t pos = 0; pos < utf8.size();) {
    const Utf8Character c = Utf8CharacterAt(utf8, pos);
    if (c.codePoint >= 0x80) ++counts[c.codePoint];
    pos += c.length;
  }
  return counts;
}

// The characters of before that after lacks, as "U+XXXX" names.
std::string Missing(std::string_view before, std::string_view after) {
  const std::map<char32_t, std::size_t> have = CharacterCounts(after);
  std::string missing;
  for (const auto& [c, count] : CharacterCounts(before)) {
    const auto found = have.find(c);
    if (found == have.end() || found->second < count) {
      std::string name = "U+";
      AppendUtf8Character(name, c);
      missing += name + " ";
    }
  }
  return missing;
}

// Where two texts first differ, with a little of each; empty when they are equal.
std::string FirstDifference(const std::string& expected, const std::string& got) {
  if (expected == got) return {};
  const auto [e, g] = std::mismatch(expected.begin(), expected.end(), got.begin(), got.end());
  const std::size_t at = static_cast<std::size_t>(e - expected.begin());
  const std::size_t from = at < 40 ? 0 : at - 40;
  return "at " + std::to_string(at) + ": expected \"" + expected.substr(from, 80) + "\", got \"" +
         got.substr(from, 80) + "\"";
}

std::string DocumentBytes(const fs::path& path) {
  const std::string extension = path.extension();
  if (extension != ".zip" && extension != ".fbz") return testing::ReadFileBytes(path);
  for (const auto& [name, bytes] : testing::ReadZip(path)) {
    if (fs::path(name).extension() == ".fb2") return bytes;
  }
  return {};
}

class UnicodeCorpus : public ::testing::Test {
 protected:
  UnicodeCorpus() {
    workspace.prompt = &prompt;
    workspace.platform.codePage = CodePage(CodePage::kUtf8);
    prompt.yesAnswer = true;  // characters a comment of a single-byte save cannot hold: counted below
    settings.mode = SaveMode::SaveToDir;
    settings.nameTemplate = NameTemplate::NoRename;
    settings.ChBSubfolders = false;
  }

  // The book opened from the corpus and saved into folder; the document written.
  std::string OpenAndSave(const fs::path& book, bool asUtf8, const FilePath& folder) {
    fs::create_directories(folder.Bytes());
    settings.E_Dir_To_Save = folder + "/";
    GetDescription(workspace, FilePath(book.string()));
    workspace.codePage.output = asUtf8 ? OutputEncoding::Utf8 : OutputEncoding::CodePage;
    const SaveResult result = SaveBook(workspace, settings);
    EXPECT_EQ(result.notSaved, "");
    return result.writtenPath.Empty() ? std::string() : testing::ReadFileBytes(result.writtenPath);
  }

  testing::TempFolder temp;
  testing::RecordingPrompt prompt;
  Workspace workspace = testing::TestWorkspace();
  SaveSettings settings;
};

// The writer lays out the description without an annotation that stands outside title-info
// (bulgakov), in every working mode alike: not a loss of this mode's making.
const std::set<std::string> kHeaderPartsDropped = {"bulgakov_whiteguard_no_namespace_cp1251.fb2"};

TEST_F(UnicodeCorpus, EveryBookKeepsEveryCharacterSavedAsUtf8AndInItsSingleBytePage) {
  const fs::path books = fs::path(PELLIMORE_CORPUS_DIR) / "books";
  if (!fs::is_directory(books)) GTEST_SKIP() << "no corpus at " << books;
  std::size_t checked = 0;
  for (const auto& entry : fs::directory_iterator(books)) {
    const fs::path& book = entry.path();
    const std::string name = book.filename().string();
    SCOPED_TRACE(name);
    const std::string bytes = DocumentBytes(book);
    const bool wellFormed = TextOf(bytes).parsed;
    const DocumentText source = TextOf(bytes, wellFormed);
    ASSERT_TRUE(source.parsed);
    for (const bool asUtf8 : {true, false}) {
      SCOPED_TRACE(asUtf8 ? "utf-8" : "single-byte");
      prompt.questions.clear();
      const std::string saved = OpenAndSave(book, asUtf8, temp / (asUtf8 ? "utf8" : "ansi"));
      const DocumentText text = TextOf(saved, wellFormed);
      ASSERT_TRUE(text.parsed);
      if (!wellFormed) {
        // What libxml2 recovers of a damaged book need not split header and body alike.
        EXPECT_EQ(Missing(source.header + source.rest, text.header + text.rest), "");
        continue;
      }
      EXPECT_EQ(FirstDifference(source.rest, text.rest), "")
          << "the body and binaries, character for character";
      if (!kHeaderPartsDropped.contains(name)) {
        EXPECT_EQ(Missing(source.header, text.header), "") << "characters of the header lost";
      }
      if (asUtf8) {
        EXPECT_TRUE(prompt.questions.empty());
      }
    }
    ++checked;
  }
  EXPECT_GT(checked, 20u);
}

TEST_F(UnicodeCorpus, ChineseAndPolishTitlesSurviveAnEditAndASave) {
  const fs::path books = fs::path(PELLIMORE_CORPUS_DIR) / "books";
  if (!fs::is_directory(books)) GTEST_SKIP() << "no corpus at " << books;
  const struct {
    const char* book;
    const char* title;  // as read
    const char* typed;  // appended
  } cases[] = {
      {"fbreader_minihelp_zh_bom.fb2", "关于 FBReader", " — 帮助"},
      {"asnyk_no_description_pl.fb2", "", "Między nami nic nie było — Żółć"},
  };
  for (const auto& c : cases) {
    for (const bool asUtf8 : {true, false}) {
      SCOPED_TRACE(std::string(c.book) + (asUtf8 ? " utf-8" : " single-byte"));
      const FilePath copy = temp / c.book;
      fs::copy_file(books / c.book, copy.Bytes(), fs::copy_options::overwrite_existing);
      fs::permissions(copy.Bytes(), fs::perms::owner_write, fs::perm_options::add);
      GetDescription(workspace, copy);
      EXPECT_EQ(workspace.header.E_TI_BookTitle.Bytes(), c.title);
      const std::string title = workspace.header.E_TI_BookTitle.Bytes() + c.typed;
      workspace.header.E_TI_BookTitle = testing::Text(title);
      workspace.codePage.output = asUtf8 ? OutputEncoding::Utf8 : OutputEncoding::CodePage;
      settings.mode = SaveMode::ReplaceSource;
      settings.E_Dir_To_Save = temp.Slashed();
      ASSERT_EQ(SaveBook(workspace, settings).notSaved, "");
      const std::string saved = testing::ReadFileBytes(copy);
      EXPECT_NE(TextOf(saved, /*strict=*/false).header.find(title), std::string::npos) << "as XML reads it";
      GetDescription(workspace, copy);
      if (asUtf8) {
        EXPECT_EQ(workspace.header.E_TI_BookTitle.Bytes(), title) << "as the program reads it again";
      }
    }
  }
}

}  // namespace
}  // namespace pellimore

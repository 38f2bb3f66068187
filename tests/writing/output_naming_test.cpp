/*
 * Tests how a save target is named and placed. MakeTargetName builds the file name under the fixed
 * templates, and AuthorWithInitials and AuthorWithInitial build the author pieces.
 * CommonFolderPrefix, RelativeFolder and MirroredFolder work out where the source goes below the
 * save folder. MakeTargetPath joins these, checks and creates folders, and tells the user of each
 * refusal through the workspace prompt. An empty MakeTargetPath result means there is no target,
 * and the reason is then among the RecordingPrompt's messages.
 */
#include "writing/output_naming.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "support/test_support.h"
#include "text/codepage.h"
#include "writing_support.h"

namespace pellimore {
namespace {

// Test texts are written in UTF-8 and held, as the core holds them, in code page 1251.
std::string W(std::string_view utf8) { return Utf8ToWorking(testing::TestCodePage(), utf8); }

// One author's last, first and middle names, in UTF-8.
struct Author {
  std::string last, first, middle;
};

// One case: a label for the trace, the template, the authors, the title in UTF-8 and the expected
// name.
struct NameCase {
  const char* name;
  NameTemplate nameTemplate;
  std::vector<Author> authors;
  std::string title;
  std::string expected;  // UTF-8
};

TEST(MakeTargetName, Templates) {
  // The Cyrillic template gives "Last F.M. Title.fb2". Transliteration turns spaces into
  // underscores and lowers each word before raising its first letter, so "XML" becomes "Xml". Two
  // last names with no first names are joined by a space, and ". " comes before the title. An
  // empty, blank or fully removed title falls back to the old name unless initials are already
  // there. Inner control characters are dropped and the ends trimmed: "Мир\r\n  и война" keeps two
  // spaces and becomes "Mir__I_Vojna".
  const std::vector<NameCase> cases = {
      {"cyrillic with initials",
       NameTemplate::Cyrillic,
       {{"Толстой", "Лев", "Николаевич"}},
       "Война и Мир",
       "Толстой Л.Н. Война и Мир.fb2"},
      {"transliterated",
       NameTemplate::Transliterated,
       {{"Толстой", "Лев", "Николаевич"}},
       "Война и Мир",
       "Tolstoj_L._Vojna_I_Mir.fb2"},
      {"latin lower-cased then raised",
       NameTemplate::Transliterated,
       {{"Smith", "John", ""}},
       "XML Basics",
       "Smith_J._Xml_Basics.fb2"},
      {"last names only",
       NameTemplate::Cyrillic,
       {{"Ильф", "", ""}, {"Петров", "", ""}},
       "Двенадцать стульев",
       "Ильф Петров. Двенадцать стульев.fb2"},
      {"empty first author leaves a blank",
       NameTemplate::Cyrillic,
       {{"", "", ""}, {"Петров", "Е", ""}},
       "T",
       " Петров Е. T.fb2"},
      {"middle initial needs a first name",
       NameTemplate::Cyrillic,
       {{"Ильф", "", "Арнольдович"}},
       "T",
       "Ильф. T.fb2"},
      {"initials keep their case", NameTemplate::Cyrillic, {{"Doe", "jane", "q"}}, "T", "Doe j.q. T.fb2"},
      {"bad characters removed",
       NameTemplate::Cyrillic,
       {{"A/B", "C", ""}},
       "Why? Now: <yes>|\"*\\",
       "AB C. Why Now yes.fb2"},
      {"title of bad characters after initials",
       NameTemplate::Cyrillic,
       {{"Толстой", "Лев", "Николаевич"}},
       "?:",
       "Толстой Л.Н. .fb2"},
      {"title of bad characters, no author", NameTemplate::Cyrillic, {}, "?:", "old.fb2"},
      {"empty title, cyrillic", NameTemplate::Cyrillic, {{"Толстой", "Лев", ""}}, "", "old.fb2"},
      {"empty title, transliterated", NameTemplate::Transliterated, {{"Толстой", "Лев", ""}}, "", "old.fb2"},
      {"blank title", NameTemplate::Cyrillic, {{"Толстой", "Лев", ""}}, " \r\n ", "old.fb2"},
      {"no rename", NameTemplate::NoRename, {{"Толстой", "Лев", ""}}, "Война и Мир", "old.fb2"},
      {"title and names trimmed",
       NameTemplate::Cyrillic,
       {{"\r\n  Толстой ", " Лев\t", ""}},
       "\r\n      Война и Мир\r\n    ",
       "Толстой Л. Война и Мир.fb2"},
      {"inner control characters dropped", NameTemplate::Cyrillic, {}, "Line\r\none\tend", "Lineoneend.fb2"},
      {"inner control characters dropped, transliterated",
       NameTemplate::Transliterated,
       {},
       "Мир\r\n  и война",
       "Mir__I_Vojna.fb2"},
  };
  for (const NameCase& c : cases) {
    SCOPED_TRACE(c.name);
    Workspace workspace = pellimore::testing::TestWorkspace();
    HeaderRecord& r = workspace.header;
    r.CurrentFileName = FilePath("/books/old.fb2");
    r.E_TI_BookTitle = testing::Text(W(c.title));
    // Authors are numbered from 1. Setting a's fields changes r, as the expected names depend on
    // it.
    for (std::size_t i = 0; i < c.authors.size(); ++i) {
      TitleAuthorFields a = TitleAuthor(r, static_cast<int>(i) + 1);
      a.LName = testing::Text(W(c.authors[i].last));
      a.FName = testing::Text(W(c.authors[i].first));
      a.MName = testing::Text(W(c.authors[i].middle));
    }
    SaveSettings settings;
    settings.nameTemplate = c.nameTemplate;
    // Names built from the fields are file names: UTF-8, whatever the working code page.
    EXPECT_EQ(MakeTargetName(workspace, settings).Bytes(), c.expected);
  }
}

TEST(OutputNaming, AuthorPieces) {
  const CodePage page(1251);
  // An empty last name gives an empty piece, whatever the initials.
  EXPECT_EQ(AuthorWithInitials(page, "", "A", "B"), "");
  EXPECT_EQ(AuthorWithInitials(page, "L", "First", "Middle"), "L F.M.");
  // ":" and "?" are removed from the last name, and a middle initial without a first name is
  // dropped, leaving "L".
  EXPECT_EQ(AuthorWithInitials(page, "L:?", "", "M"), "L");
  EXPECT_EQ(AuthorWithInitial(page, "L", "First"), "L F.");
  // With no first name there is no initial and no dot.
  EXPECT_EQ(AuthorWithInitial(page, "L", ""), "L");
}

TEST(OutputNaming, MirroredFolders) {
  struct Case {
    std::string saveFolder, path, common, relative;
    std::optional<std::string> mirrored;  // nothing: the source cannot be mirrored inside
  };
  // Example: with "/lib/" and "/books/sci/x.fb2" the common prefix is "/", the relative part
  // "books/sci/x.fb2", and the mirrored folder "/lib/books/sci/". Case counts, so "/d/lib/" and
  // "/D/Lib/Sci" share only "/". A save folder's "./" is kept in the mirrored result but not in
  // the prefix. A relative part that still begins with ".." gets no mirrored folder.
  const std::vector<Case> cases = {
      {"/lib/", "/books/sci/x.fb2", "/", "books/sci/x.fb2", "/lib/books/sci/"},
      {"/lib/", "/lib/sci/x.fb2", "/lib/", "sci/x.fb2", "/lib/sci/"},
      {"/d/lib/", "/D/Lib/Sci/x.fb2", "/", "D/Lib/Sci/x.fb2", "/d/lib/D/Lib/Sci/"},
      {"lib/", "/in/x.fb2", "", "in/x.fb2", "lib/in/"},
      {"lib/", "in/x.fb2", "", "in/x.fb2", "lib/in/"},
      {"/lib/", "/c:/x.fb2", "/", "c:/x.fb2", "/lib/c:/"},
      {"/lib/", "", "", "", "/lib/"},
      {"/a/b", "/a/b", "/a/b/", "", "/a/b/"},  // a save folder typed without its final "/"
      // Mirrored from the normal path, so two spellings of one book get one folder, and ".."
      // never leads out of the save folder.
      {"/lib/", "/lib/./sci//x.fb2", "/lib/", "sci/x.fb2", "/lib/sci/"},
      {"/lib/", "/lib/sci/../x.fb2", "/lib/", "x.fb2", "/lib/"},
      {"/x/lib2/", "/x/lib2/../books/victim.fb2", "/x/", "books/victim.fb2", "/x/lib2/books/"},
      {"/x/./lib2/", "/x/lib2/in/x.fb2", "/x/lib2/", "in/x.fb2", "/x/./lib2/in/"},
      {"/x/lib2/", "../books/victim.fb2", "", "../books/victim.fb2", std::nullopt},
      {"/x/lib2/", "in/../../victim.fb2", "", "../victim.fb2", std::nullopt},
      {"../lib/", "../books/x.fb2", "../", "books/x.fb2", "../lib/books/"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.saveFolder + " " + c.path);
    SaveSettings settings;
    settings.E_Dir_To_Save = FilePath(c.saveFolder);
    const FilePath path(c.path);
    EXPECT_EQ(CommonFolderPrefix(settings, path).Bytes(), c.common);
    EXPECT_EQ(RelativeFolder(settings, path).Bytes(), c.relative);
    const std::optional<FilePath> mirrored = MirroredFolder(settings, path);
    // The optional is turned into bytes so the expected nullopt can be compared directly.
    EXPECT_EQ(mirrored ? std::optional(mirrored->Bytes()) : std::nullopt, c.mirrored);
  }
}

TEST(OutputNaming, UpdateSaveControls) {
  SaveSettings settings;
  // With default settings every save-folder control is off; all four turn on in SaveToDir mode.
  const SaveControlsState off = UpdateSaveControls(settings);
  EXPECT_FALSE(off.E_Dir_To_Save || off.SpeedButton5 || off.ChBSubfolders || off.GroupBox7);
  settings.mode = SaveMode::SaveToDir;
  const SaveControlsState on = UpdateSaveControls(settings);
  EXPECT_TRUE(on.E_Dir_To_Save && on.SpeedButton5 && on.ChBSubfolders && on.GroupBox7);
}

class MakeTargetPathTest : public ::testing::Test {
 protected:
  // Each test gets a save folder lib and a source books/sci/x.fb2 in a fresh temporary folder, in
  // SaveToDir mode.
  MakeTargetPathTest() {
    workspace.prompt = &prompt;
    std::filesystem::create_directories(temp.Path() / "lib");
    std::filesystem::create_directories(temp.Path() / "books" / "sci");
    r.CurrentFileName = temp / "books/sci/x.fb2";
    r.E_TI_BookTitle = testing::Text("Title");
    r.E_TI_ALName = testing::Text("Doe");
    r.E_TI_AFName = testing::Text("Jane");
    settings.mode = SaveMode::SaveToDir;
    settings.E_Dir_To_Save = temp / "lib/";
  }

  // The target comes back as bytes, and "" stands for no target.
  std::string Target() { return MakeTargetPath(workspace, settings).Bytes(); }

  testing::TempFolder temp;
  testing::RecordingPrompt prompt;
  Workspace workspace = pellimore::testing::TestWorkspace();
  HeaderRecord& r = workspace.header;
  SaveSettings settings;
};

// Replacing the source needs no save folder check and asks nothing.
TEST_F(MakeTargetPathTest, ReplaceSourceGivesTheSourcePath) {
  settings.mode = SaveMode::ReplaceSource;
  EXPECT_EQ(Target(), r.CurrentFileName.Bytes());
  EXPECT_TRUE(prompt.messages.empty());
}

// Even in ReplaceSource mode an empty save folder leads to an "Empty path" message and a folder
// request starting at the current directory. With no answer the target is "".
TEST_F(MakeTargetPathTest, EmptySaveFolderAsksInEveryMode) {
  settings.mode = SaveMode::ReplaceSource;
  settings.E_Dir_To_Save = {};
  EXPECT_EQ(Target(), "");
  EXPECT_EQ(prompt.messages, std::vector<std::string>{"Empty path"});
  ASSERT_EQ(prompt.folderRequests.size(), 1u);
  EXPECT_EQ(prompt.folderRequests[0], std::filesystem::current_path().string());

  prompt.messages.clear();
  // With an answer, the folder is stored with a "/" added, and the source path is returned without
  // any message.
  prompt.folderAnswer = (temp / "lib").Bytes();
  EXPECT_EQ(Target(), r.CurrentFileName.Bytes());
  EXPECT_EQ(settings.E_Dir_To_Save, temp / "lib/");
  EXPECT_TRUE(prompt.messages.empty());
}

TEST_F(MakeTargetPathTest, SaveFolderWithoutSubfolders) {
  settings.ChBSubfolders = false;
  // The default template gives "Doe J. Title.fb2".
  EXPECT_EQ(Target(), (temp / "lib/Doe J. Title.fb2").Bytes());
  settings.nameTemplate = NameTemplate::NoRename;
  EXPECT_EQ(Target(), (temp / "lib/x.fb2").Bytes());

  // Typed without the final separator: still into the folder, never "libx.fb2" beside it.
  settings.E_Dir_To_Save = temp / "lib";
  EXPECT_EQ(Target(), (temp / "lib/x.fb2").Bytes());
  settings.ChBSubfolders = true;
  // The prefix shared with temp/lib is temp/, so books/sci is mirrored below lib.
  EXPECT_EQ(Target(), (temp / "lib/books/sci/x.fb2").Bytes());
  settings.ChBSubfolders = false;

  EXPECT_TRUE(prompt.messages.empty());
  // A missing save folder never turns into the source's own path.
  settings.E_Dir_To_Save = temp / "missing/";
  // A missing save folder gives a "not found" message on each call, whatever the template.
  EXPECT_EQ(Target(), "") << "no rename into a missing folder";
  settings.nameTemplate = NameTemplate::Transliterated;
  EXPECT_EQ(Target(), "");
  EXPECT_EQ(prompt.messages, (std::vector<std::string>{(temp / "missing/ not found").Bytes(),
                                                       (temp / "missing/ not found").Bytes()}));
}

TEST_F(MakeTargetPathTest, ASaveFolderTargetIsNeverTheSourceItself) {
  settings.ChBSubfolders = false;
  settings.nameTemplate = NameTemplate::NoRename;
  // With no rename and no subfolders, saving into the source's own folder would write over the
  // source, so there is no target.
  settings.E_Dir_To_Save = FolderPart(r.CurrentFileName);
  EXPECT_EQ(Target(), "");
  // The same folder written another way is the same file.
  settings.E_Dir_To_Save = FolderPart(r.CurrentFileName) + "../sci/";
  EXPECT_EQ(Target(), "");
  ASSERT_EQ(prompt.messages.size(), 2u);
  EXPECT_NE(prompt.messages[0].find("is the source itself"), std::string::npos);
}

TEST_F(MakeTargetPathTest, SubfoldersMirrorTheSourceBelowTheSaveFolder) {
  // The fixture's settings mirror books/sci below lib and create that folder.
  EXPECT_EQ(Target(), (temp / "lib/books/sci/Doe J. Title.fb2").Bytes());
  EXPECT_TRUE(std::filesystem::is_directory(temp.Path() / "lib/books/sci"));

  // A source already inside the save folder shares the prefix lib/, so its mirrored folder is its
  // own folder.
  r.CurrentFileName = temp / "lib/sci/x.fb2";
  EXPECT_EQ(Target(), (temp / "lib/sci/Doe J. Title.fb2").Bytes());
  EXPECT_TRUE(prompt.messages.empty());
  settings.nameTemplate = NameTemplate::NoRename;
  EXPECT_EQ(Target(), "") << "the mirrored place of a book inside the save folder is the book itself";
  EXPECT_EQ(prompt.messages.size(), 1u);
}

TEST_F(MakeTargetPathTest, ASourceAboveTheMirroredFoldersGetsNoTarget) {
  // This relative source normalises to a path starting with "..", so it has no mirrored place and
  // gets a "lies above" message.
  r.CurrentFileName = FilePath("../books/sci/x.fb2");
  settings.nameTemplate = NameTemplate::NoRename;
  EXPECT_EQ(Target(), "");
  ASSERT_EQ(prompt.messages.size(), 1u);
  EXPECT_NE(prompt.messages[0].find("\"../books/sci/x.fb2\" lies above"), std::string::npos);
}

TEST_F(MakeTargetPathTest, TwoSpellingsOfOneBookGetOneTarget) {
  for (const bool subfolders : {true, false}) {
    SCOPED_TRACE(subfolders);
    settings.ChBSubfolders = subfolders;
    r.CurrentFileName = temp / "books/sci/x.fb2";
    const std::string plain = Target();
    r.CurrentFileName = temp / "books/./sci//x.fb2";
    // "./" and the doubled "/" are normalised away, so both spellings give the same non-empty
    // target.
    EXPECT_EQ(Target(), plain);
    EXPECT_NE(plain, "");
  }
}

TEST_F(MakeTargetPathTest, TemplateFoldersAreMadeBelowTheTarget) {
  settings.nameTemplate = NameTemplate::Custom;
  settings.nameTemplateText = testing::Text("{author}/{title}");
  settings.ChBSubfolders = false;
  // The template's own folder "Doe J." is made below the save folder and, with subfolders on,
  // below the mirrored folder.
  EXPECT_EQ(Target(), (temp / "lib/Doe J./Title.fb2").Bytes());
  EXPECT_TRUE(std::filesystem::is_directory(temp.Path() / "lib/Doe J."));
  settings.ChBSubfolders = true;
  EXPECT_EQ(Target(), (temp / "lib/books/sci/Doe J./Title.fb2").Bytes());
  EXPECT_TRUE(std::filesystem::is_directory(temp.Path() / "lib/books/sci/Doe J."));
  // A file in the way of the template's folder.
  testing::WriteFileBytes(temp / "lib/books/sci/Doe J./Title", "");
  settings.nameTemplateText = testing::Text("{author}/{title}/{title}");
  EXPECT_EQ(Target(), "");
  EXPECT_EQ(prompt.messages,
            std::vector<std::string>{"Dir " + (temp / "lib/books/sci/Doe J./Title/").Bytes() + " not found"});
}

TEST_F(MakeTargetPathTest, SubfolderMessages) {
  settings.E_Dir_To_Save = temp / "missing/";
  EXPECT_EQ(Target(), "");
  EXPECT_EQ(prompt.messages, std::vector<std::string>{(temp / "missing/ not found").Bytes()});

  prompt.messages.clear();
  settings.E_Dir_To_Save = temp / "lib/";
  // A file called books blocks the mirrored folder, so the message names the full mirrored path.
  testing::WriteFileBytes(temp / "lib/books", "a file where a folder belongs");
  EXPECT_EQ(Target(), "");
  EXPECT_EQ(prompt.messages,
            std::vector<std::string>{"Dir " + (temp / "lib/books/sci/").Bytes() + " not found"});
}

TEST(OutputNaming, SpeedButton5AppendsTheSeparator) {
  testing::RecordingPrompt prompt;
  Workspace workspace = pellimore::testing::TestWorkspace();
  workspace.prompt = &prompt;
  SaveSettings settings;
  settings.E_Dir_To_Save = FilePath("/old/");
  // With no folderAnswer set, choosing is taken as cancelled.
  ChooseSaveFolder(workspace, settings);
  EXPECT_EQ(settings.E_Dir_To_Save.Bytes(), "/old/") << "cancelling changes nothing";
  prompt.folderAnswer = "/new";
  ChooseSaveFolder(workspace, settings);
  // A "/" is added to the chosen folder unless it already ends in one, so the root stays "/".
  EXPECT_EQ(settings.E_Dir_To_Save.Bytes(), "/new/");
  prompt.folderAnswer = "/";
  ChooseSaveFolder(workspace, settings);
  EXPECT_EQ(settings.E_Dir_To_Save.Bytes(), "/");
}

}  // namespace
}  // namespace pellimore

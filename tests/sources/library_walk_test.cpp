/*
 * Tests the folder scan that gathers book files. LibraryWalk walks a tree either through the real
 * file system or through an injected listing function keyed by folder path. It collects each match
 * in FoundFiles or hands it to onBookFile, reports each subfolder it enters to onFolder, and ends
 * early when stopRequested is set. TSearchThread runs such a walk on its own thread; the caller
 * polls Finished and then takes the status, result and failure. ChooseLibraryFolder and
 * IsScannableFolder choose and check a library folder through a prompt.
 */
#include "sources/library_walk.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <map>
#include <thread>

#include "sources/search_thread.h"
#include "sources_support.h"

namespace pellimore {
namespace {

using Entries = std::vector<std::string>;
using Kind = FolderEntry::Kind;

// Real directories list their entries in no fixed order, so the helper sorts the found paths
// before comparing them.
Entries Walk(const std::string& root, bool includeZip) {
  LibraryWalk walk(true, includeZip);
  walk.SearchFolder(WithTrailingBackslash(FilePath(root)), true);
  std::sort(walk.FoundFiles.begin(), walk.FoundFiles.end());
  return testing::Bytes(walk.FoundFiles);
}

// Only the last extension counts, whatever its case. ".fb2" always matches, while ".zip" and
// ".fbz" match only when the walk includes archives. A name that is just the extension still
// matches when it has its dot, as ".fb2" does.
TEST(LibraryWalkTest, IsBookFileLooksAtTheLastExtensionOnly) {
  const struct {
    const char* name;
    bool withoutZip;
    bool withZip;
  } cases[] = {
      {"a.fb2", true, true},         {"c.FB2", true, true},       {"b.ZIP", false, true},
      {"book.fb2.zip", false, true}, {"fb2", false, false},       {"x.fb2.txt", false, false},
      {".fb2", true, true},          {"a.fb", false, false},      {"b.fbz", false, true},
      {"B.FBZ", false, true},        {"b.fbz.txt", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(LibraryWalk(true, false).IsBookFile(c.name), c.withoutZip);
    EXPECT_EQ(LibraryWalk(true, true).IsBookFile(c.name), c.withZip);
  }
}

TEST(LibraryWalkTest, ListsBooksUnderEveryFolderWithTheZipFlag) {
  testing::TempFolder root;
  const std::string a = testing::Put(root, "a.fb2").Bytes();
  const std::string b = testing::Put(root, "b.ZIP").Bytes();
  const std::string c = testing::Put(root, "deep/er/c.FB2").Bytes();
  // Folders whose names begin with a dot are searched too; sorting by bytes puts "/.hidden" first.
  const std::string hidden = testing::Put(root, ".hidden/d.fb2").Bytes();
  testing::Put(root, "notes.txt");
  EXPECT_EQ(Walk(root.Path().string(), false), (Entries{hidden, a, c}));  // sorted by bytes
  EXPECT_EQ(Walk(root.Path().string(), true), (Entries{hidden, a, b, c}));
}

TEST(LibraryWalkTest, SubFolderBooksComeWhereTheFolderWasMetAndFoldersAreReported) {
  // An injected enumeration that returns root's x after... 2.fb2 after x.
  const std::map<std::string, FolderListing> tree = {
      {"/r/", {true, {}, {{"x", Kind::Folder}, {"2.fb2", Kind::File}}}},
      {"/r/x", {true, {}, {{"1.fb2", Kind::File}, {"y", Kind::Folder}, {"3.fb2", Kind::File}}}},
      {"/r/x/y", {true, {}, {{"4.fb2", Kind::File}}}},
  };
  // The injected listing returns an empty FolderListing for any folder not in the map. The root
  // key ends in "/" while subfolder keys do not, which shows how the walk names the folders it
  // enters.
  LibraryWalk walk(true, false, [&](const FilePath& folder) {
    const auto found = tree.find(folder.Bytes());
    return found == tree.end() ? FolderListing{} : found->second;
  });
  Entries reported;
  walk.onFolder = [&](const FilePath& folder) { reported.push_back(folder.Bytes()); };
  walk.SearchFolder(FilePath("/r/"), true);
  // The walk is depth-first in listing order: a subfolder's books appear where the subfolder was
  // met, before the root's later entries. The root itself is not reported to onFolder.
  EXPECT_EQ(testing::Bytes(walk.FoundFiles),
            (Entries{"/r/x/1.fb2", "/r/x/y/4.fb2", "/r/x/3.fb2", "/r/2.fb2"}));
  EXPECT_EQ(reported, (Entries{"/r/x", "/r/x/y"}));

  // The flat walk uses `at`, which throws for a missing key, so it must never list a subfolder at
  // all.
  LibraryWalk flat(false, false, [&](const FilePath& folder) { return tree.at(folder.Bytes()); });
  flat.SearchFolder(FilePath("/r/"), false);
  EXPECT_EQ(testing::Bytes(flat.FoundFiles), (Entries{"/r/2.fb2"}));

  // Handed on as found, in the same order, instead of listed.
  LibraryWalk streamed(true, false, [&](const FilePath& folder) { return tree.at(folder.Bytes()); });
  Entries handedOn;
  streamed.onBookFile = [&](const FilePath& folder, std::string_view name) {
    handedOn.push_back(folder.Bytes() + std::string(name));
  };
  streamed.SearchFolder(FilePath("/r/"), true);
  // When onBookFile is set, each book is handed on in the same order the listing walk found them,
  // and FoundFiles stays empty.
  EXPECT_EQ(handedOn, testing::Bytes(walk.FoundFiles));
  EXPECT_TRUE(streamed.FoundFiles.empty());
}

TEST(LibraryWalkTest, FollowsFolderLinksOnceAndEndsOnACycle) {
  testing::TempFolder root;
  const std::string book = testing::Put(root, "shelf/a.fb2").Bytes();
  // A link from inside the shelf back to the root forms a cycle, which the walk must not follow
  // more than once.
  std::filesystem::create_directory_symlink(root.Path(), root.Path() / "shelf" / "back");  // a cycle
  testing::TempFolder outside;
  const std::string far = testing::Put(outside, "far.fb2").Bytes();
  std::filesystem::create_directory_symlink(outside.Path(), root.Path() / "linked");
  std::filesystem::create_symlink((root / "gone").Bytes(), (root / "dangling.fb2").Bytes());
  const Entries found = Walk(root.Path().string(), false);
  // The book behind the outside link is found once through it. The cycle adds no copy of the
  // shelf's book, and the dangling link named ".fb2" is not listed.
  EXPECT_EQ(found, (Entries{(root / "linked/far.fb2").Bytes(), book}));
}

TEST(LibraryWalkTest, AFolderThatCannotBeOpenedContributesNothing) {
  LibraryWalk walk(true, false, [](const FilePath& folder) {
    // An empty FolderListing stands for a folder that cannot be opened; its siblings are still
    // walked.
    if (folder.View() == "/r/locked") return FolderListing{};  // no access, or gone during the walk
    if (folder.View() == "/r/") {
      return FolderListing{
          true, {}, {{"locked", Kind::Folder}, {"open", Kind::Folder}, {"1.fb2", Kind::File}}};
    }
    return FolderListing{true, {}, {{"2.fb2", Kind::File}}};
  });
  walk.SearchFolder(FilePath("/r/"), true);
  EXPECT_EQ(testing::Bytes(walk.FoundFiles), (Entries{"/r/open/2.fb2", "/r/1.fb2"}));
}

TEST(LibraryWalkTest, UnreadableAndMissingFoldersContributeNothing) {
  // Root ignores file permissions, so the locked folder would be readable and the test would not
  // hold.
  if (geteuid() == 0) GTEST_SKIP() << "permissions do not hold for root";
  testing::TempFolder root;
  const std::string kept = testing::Put(root, "open/a.fb2").Bytes();
  testing::Put(root, "locked/b.fb2");
  chmod((root / "locked").Bytes().c_str(), 0);
  const Entries found = Walk(root.Path().string(), false);
  // The permissions are restored so that the temporary folder can be removed afterwards.
  chmod((root / "locked").Bytes().c_str(), 0755);
  EXPECT_EQ(found, (Entries{kept}));
  EXPECT_TRUE(Walk((root / "missing").Bytes(), false).empty());
}

TEST(LibraryWalkTest, StopEndsTheWalkAtTheNextEntry) {
  std::atomic<bool> stop{false};
  int listed = 0;
  LibraryWalk walk(true, false, [&](const FilePath&) {
    ++listed;
    return FolderListing{true, {}, {{"a.fb2", Kind::File}, {"sub", Kind::Folder}, {"b.fb2", Kind::File}}};
  });
  walk.stopRequested = &stop;
  // Entering "sub" raises the stop flag. The walk checks it before each next entry, so "sub" is
  // never listed and "b.fb2" is never added.
  walk.onFolder = [&](const FilePath&) { stop = true; };
  walk.SearchFolder(FilePath("/r/"), true);
  EXPECT_EQ(testing::Bytes(walk.FoundFiles), (Entries{"/r/a.fb2"}));
  EXPECT_EQ(listed, 1);
}

TEST(SearchThreadTest, DeliversTheResultAndTheNewestFolder) {
  testing::TempFolder root;
  const std::string book = testing::Put(root, "sub/a.fb2").Bytes();
  // The thread starts the scan as soon as it is built, and RootPath is the root with a final "/".
  TSearchThread thread(true, false, FilePath(root.Path().string()));
  EXPECT_EQ(thread.RootPath(), root.Slashed());
  for (int i = 0; i < 500 && !thread.Finished(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_TRUE(thread.Finished());
  // TakeStatus hands over the newest folder reached once and then returns nullopt until another is
  // reached.
  EXPECT_EQ(thread.TakeStatus(), root / "sub");
  EXPECT_EQ(thread.TakeStatus(), std::nullopt);
  EXPECT_EQ(testing::Bytes(thread.TakeResult()), (Entries{book}));
}

TEST(SearchThreadTest, DroppingARunningScanDoesNotWaitForIt) {
  auto release = std::make_shared<std::atomic<bool>>(false);
  // The listing blocks until `release` is set. The lambda holds the flag through a shared_ptr, so
  // it stays alive for the worker after the test's own pointer is gone.
  auto thread = std::make_unique<TSearchThread>(true, false, FilePath("/r"), [release](const FilePath&) {
    while (!*release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return FolderListing{true, {}, {{"sub", Kind::Folder}}};
  });
  // The scan is dropped on another thread so that a drop that blocked could be detected by a
  // timeout.
  auto dropped = std::async(std::launch::async, [&thread] { thread.reset(); });
  // Dropping it returns although the enumeration is blocked; a drop that waited would hang, so
  // it is given a generous limit and then set free.
  const bool returned = dropped.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
  *release = true;  // the worker then sees the stop and ends on its own
  dropped.wait();
  EXPECT_TRUE(returned) << "dropping the scan waited for its blocked enumeration";
  // The short sleep gives the freed worker time to end before the test process moves on.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
}

}  // namespace
}  // namespace pellimore

#include "sources/library_folder.h"

namespace pellimore {
namespace {

// Records each yes/no question and answers it with `yes`. Folder answers and shown messages come
// from RecordingPrompt.
class AnsweringPrompt : public testing::RecordingPrompt {
 public:
  bool AskYesNo(const UserMessage& text) override {
    questions.push_back(text.Utf8());
    return yes;
  }
  std::vector<std::string> questions;
  bool yes = false;
};

TEST(SelectDirTest, AsksBeforeCreatingATypedFolder) {
  testing::TempFolder root;
  AnsweringPrompt prompt;
  prompt.folderAnswer = (root / "new/shelf").Bytes();
  UserMessage outcome;
  // The folder dialog is opened at the start folder. When the chosen folder does not exist, the
  // user is asked before it is created; declining gives no folder and leaves a "not created:
  // cancelled" outcome.
  EXPECT_EQ(ChooseLibraryFolder(prompt, FilePath("/start"), &outcome), std::nullopt);  // declined
  EXPECT_EQ(prompt.questions, (Entries{"The specified directory does not exist. Create it?"}));
  EXPECT_EQ(outcome.Utf8(), "Folder \"" + (root / "new/shelf").Bytes() + "\" not created: cancelled");
  EXPECT_FALSE(std::filesystem::exists((root / "new").Bytes()));
  prompt.yes = true;
  // Once the user agrees, the folder is created with its parents and returned with a final "/".
  EXPECT_EQ(ChooseLibraryFolder(prompt, FilePath("/start"), &outcome), root / "new/shelf/");
  EXPECT_EQ(outcome.Utf8(), "Folder \"" + (root / "new/shelf").Bytes() + "\" created");
  EXPECT_TRUE(std::filesystem::is_directory((root / "new/shelf").Bytes()));
  EXPECT_EQ(prompt.folderRequests, (Entries{"/start", "/start"}));

  prompt.folderAnswer = root.Slashed().Bytes();  // an existing folder: no question, no second "/"
  outcome = {};
  EXPECT_EQ(ChooseLibraryFolder(prompt, FilePath("/"), &outcome), root.Slashed());
  // Choosing a folder that already exists asks nothing and leaves the outcome empty.
  EXPECT_EQ(outcome, "");
  EXPECT_EQ(prompt.questions.size(), 2u);
  prompt.folderAnswer.reset();
  // With no answer from the dialog, the choice is cancelled; the outcome parameter may be left
  // out.
  EXPECT_EQ(ChooseLibraryFolder(prompt, FilePath("/")), std::nullopt);

  testing::Put(root, "file");
  prompt.folderAnswer = (root / "file/sub").Bytes();  // below a file: cannot be created
  // A path below a plain file cannot be created. The error is shown once through the prompt, and
  // the outcome begins with "not created: ".
  EXPECT_EQ(ChooseLibraryFolder(prompt, FilePath("/"), &outcome), std::nullopt);
  EXPECT_EQ(prompt.messages.size(), 1u);
  EXPECT_EQ(outcome.Utf8().rfind("Folder \"" + (root / "file/sub").Bytes() + "\" not created: ", 0), 0u)
      << outcome;
  EXPECT_TRUE(IsScannableFolder(FilePath(root.Path().string())));
  EXPECT_FALSE(IsScannableFolder(root / "file"));
  // Only an existing folder is scannable: a file or an empty path is not.
  EXPECT_FALSE(IsScannableFolder(FilePath()));
}

}  // namespace
}  // namespace pellimore

namespace pellimore {
namespace {

TEST(SearchThreadTest, AFailureOfTheWalkEndsItWithWhatWasFound) {
  TSearchThread thread(true, false, FilePath("/r"), [](const FilePath& folder) {
    // Listing the root works, but any subfolder throws.
    if (folder.View() != "/r/") throw std::runtime_error("cannot list " + folder.Bytes());
    return FolderListing{true, {}, {{"a.fb2", FolderEntry::Kind::File}, {"sub", FolderEntry::Kind::Folder}}};
  });
  for (int i = 0; i < 500 && !thread.Finished(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_TRUE(thread.Finished());
  // The exception's text becomes the thread's failure, and the result keeps the book found before
  // the walk stopped.
  EXPECT_EQ(thread.Failure(), "cannot list /r/sub");
  EXPECT_EQ(testing::Bytes(thread.TakeResult()), (std::vector<std::string>{"/r/a.fb2"}));
}

}  // namespace
}  // namespace pellimore

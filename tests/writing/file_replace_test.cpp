/*
 * Runs ReplaceFile and ReplaceFileWith against a real temporary folder. The new content is written
 * under a temporary name in the target's folder and renamed over the target. Scoped hooks
 * (ScopedWriteFailure, ScopedStepFailure) make the write, fsync, close, rename or folder sync
 * fail. Each case checks that the old content survives and that no temporary file is left, except
 * for a folder-sync failure, which comes after the new file is already in place. Further cases
 * cover links, kept permissions, unwritable targets, deferred folder syncs and temporaries left by
 * killed saves, and error texts are compared in full.
 */
#include "writing/file_replace.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <stdexcept>

#include "writing_support.h"

namespace pellimore {
namespace {

using testing::FolderEntries;
using testing::ReadFileBytes;

TEST(ReplaceFile, CreatesAndReplacesThroughARename) {
  testing::TempFolder temp;
  const FilePath path = temp / "book.fb2";
  // No file exists yet, so this first call creates the target.
  ReplaceFile(path, "first");
  EXPECT_EQ(ReadFileBytes(path), "first");
  ::chmod(path.CStr(), 0640);
  ReplaceFile(path, "second, longer");
  EXPECT_EQ(ReadFileBytes(path), "second, longer");
  // Only the target is listed, so the temporary file was renamed into place rather than left
  // beside it.
  EXPECT_EQ(FolderEntries(temp.Path()), std::vector<std::string>{"book.fb2"});
  EXPECT_EQ(std::filesystem::status(path.Bytes()).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                std::filesystem::perms::group_read);
}

TEST(ReplaceFile, AFailedWriteKeepsTheOldFileAndRemovesTheTemporaryOne) {
  testing::TempFolder temp;
  const FilePath path = temp / "book.fb2";
  testing::WriteFileBytes(path, "old book");
  // All three limits are below the 26 bytes of the new text, and each is expected to end with the
  // same out-of-space message.
  for (std::size_t limit : {std::size_t{0}, std::size_t{3}, std::size_t{9}}) {
    SCOPED_TRACE(limit);
    // The failure lasts only for this loop round, which is why the ReplaceFile after the loop
    // succeeds.
    ScopedWriteFailure failure(limit);
    try {
      ReplaceFile(path, "new book, ten bytes longer");
      // Control reaches this FAIL only when ReplaceFile returned without throwing.
      FAIL() << "the write should fail";
    } catch (const std::runtime_error& e) {
      // The message names the target path, not the temporary one, followed by the system's text
      // for ENOSPC.
      EXPECT_EQ(std::string(e.what()),
                "Cannot create file \"" + path.Bytes() + "\". No space left on device");
    }
    // The old content and the single folder entry are checked for every limit, so a failure at any
    // point leaves nothing behind.
    EXPECT_EQ(ReadFileBytes(path), "old book");
    EXPECT_EQ(FolderEntries(temp.Path()), std::vector<std::string>{"book.fb2"});
  }
  ReplaceFile(path, "written once the failure is gone");
  EXPECT_EQ(ReadFileBytes(path), "written once the failure is gone");
}

TEST(ReplaceFile, AWriterThatFailsLeavesNoTemporaryFile) {
  testing::TempFolder temp;
  const FilePath path = temp / "book.fb2";
  testing::WriteFileBytes(path, "old book");
  // A failure that is no write error reaches the caller as it is.
  EXPECT_THROW(ReplaceFileWith(path,
                               [](ByteSink& sink) {
                                 // Part of the book is written before the throw, so a partly
                                 // filled temporary file exists and must still be removed.
                                 sink.Write("half a book");
                                 throw std::logic_error("rebuild failed");
                               }),
               std::logic_error);
  EXPECT_EQ(ReadFileBytes(path), "old book");
  EXPECT_EQ(FolderEntries(temp.Path()), std::vector<std::string>{"book.fb2"});
  // Writes made through the sink the callback receives join, in order, into the new content: "new
  // " then "book".
  ReplaceFileWith(path, [](ByteSink& sink) {
    sink.Write("new ");
    sink.Write("book");
  });
  EXPECT_EQ(ReadFileBytes(path), "new book");
}

TEST(ReplaceFile, APathThatIsALinkIsWrittenThrough) {
  testing::TempFolder temp;
  std::filesystem::create_directories(temp.Path() / "real");
  testing::WriteFileBytes(temp / "real/book.fb2", "old book");
  ::chmod((temp / "real/book.fb2").Bytes().c_str(), 0640);
  // link.fb2 holds a relative target, resolved from temp. chain.fb2 points to link.fb2 by absolute
  // path, so it takes two hops to reach the real file.
  std::filesystem::create_symlink("real/book.fb2", (temp / "link.fb2").Bytes());
  std::filesystem::create_symlink((temp / "link.fb2").Bytes(), (temp / "chain.fb2").Bytes());
  // The link points at real/new.fb2, which does not exist yet.
  std::filesystem::create_symlink("real/new.fb2", (temp / "dangling.fb2").Bytes());
  for (const char* name : {"link.fb2", "chain.fb2"}) {
    SCOPED_TRACE(name);
    ReplaceFile(temp / name, name);
    // The name stays a link after the save: the content goes to the file at the end of the chain,
    // not in place of the link.
    EXPECT_TRUE(std::filesystem::is_symlink((temp / name).Bytes()));
    EXPECT_EQ(ReadFileBytes(temp / "real/book.fb2"), name);
  }
  // The real file's 0640 mode, set before both saves, is still in place after them.
  EXPECT_EQ(
      std::filesystem::status((temp / "real/book.fb2").Bytes()).permissions() & std::filesystem::perms::all,
      std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
          std::filesystem::perms::group_read);
  // For a dangling link the missing file is created where the link points, inside real.
  ReplaceFile(temp / "dangling.fb2", "created where the link points");
  EXPECT_TRUE(std::filesystem::is_symlink((temp / "dangling.fb2").Bytes()));
  EXPECT_EQ(ReadFileBytes(temp / "real/new.fb2"), "created where the link points");
  // The real folder holds only the two books, so no temporary file was left next to them.
  EXPECT_EQ(FolderEntries(temp.Path() / "real"), (std::vector<std::string>{"book.fb2", "new.fb2"}));

  // loop.fb2 points at itself and can never be resolved. The save throws and leaves the link as it
  // was.
  std::filesystem::create_symlink("loop.fb2", (temp / "loop.fb2").Bytes());
  EXPECT_THROW(ReplaceFile(temp / "loop.fb2", "x"), std::runtime_error);
  EXPECT_TRUE(std::filesystem::is_symlink((temp / "loop.fb2").Bytes()));
}

TEST(ReplaceFile, UnwritableTargets) {
  testing::TempFolder temp;
  std::filesystem::create_directories(temp.Path() / "folder");
  testing::WriteFileBytes(temp / "folder/inside.txt", "kept");
  const FilePath missing = temp / "missing/book.fb2";
  // The inner catch checks the message and rethrows, so EXPECT_THROW also confirms that a
  // runtime_error left ReplaceFile.
  EXPECT_THROW(
      {
        try {
          ReplaceFile(missing, "x");
        } catch (const std::runtime_error& e) {
          EXPECT_EQ(std::string(e.what()),
                    "Cannot create file \"" + missing.Bytes() + "\". No such file or directory");
          throw;
        }
      },
      std::runtime_error);
  const FilePath folder = temp / "folder";
  // A folder as the target is refused. Its contents and the parent's listing stay unchanged, with
  // no temporary file beside it.
  EXPECT_THROW(ReplaceFile(folder, "x"), std::runtime_error);
  EXPECT_EQ(ReadFileBytes(temp / "folder/inside.txt"), "kept");
  EXPECT_EQ(FolderEntries(temp.Path()), std::vector<std::string>{"folder"});
}

}  // namespace
}  // namespace pellimore

namespace pellimore {
namespace {

TEST(ReplaceFile, AFailureAtEachStepBeforeTheRenameKeepsTheOldFile) {
  testing::TempFolder temp;
  const FilePath path = temp / "book.fb2";
  // The steps are failed one per round, Rename included. Each gives the system's EIO text under
  // the same "Cannot create file" wording.
  for (WriteStep step : {WriteStep::Write, WriteStep::Fsync, WriteStep::Close, WriteStep::Rename}) {
    SCOPED_TRACE(static_cast<int>(step));
    // The old content is written fresh each round, so every round starts from the same file.
    testing::WriteFileBytes(path, "old book");
    ScopedStepFailure failure(step);
    try {
      ReplaceFile(path, "new book");
      FAIL() << "the step should fail";
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(std::string(e.what()), "Cannot create file \"" + path.Bytes() + "\". Input/output error");
    }
    EXPECT_EQ(ReadFileBytes(path), "old book");
    EXPECT_EQ(FolderEntries(temp.Path()), std::vector<std::string>{"book.fb2"});
  }
}

TEST(ReplaceFile, AFailedFolderSyncIsReportedAfterTheNewFileIsInPlace) {
  testing::TempFolder temp;
  const FilePath path = temp / "book.fb2";
  testing::WriteFileBytes(path, "old book");
  // Only the folder sync after the rename fails here, so the error has its own wording while the
  // new content is already readable.
  ScopedStepFailure failure(WriteStep::FolderSync);
  try {
    ReplaceFile(path, "new book");
    FAIL() << "the folder sync should fail";
  } catch (const std::runtime_error& e) {
    EXPECT_EQ(std::string(e.what()),
              "Cannot sync the folder of \"" + path.Bytes() + "\". Input/output error");
  }
  EXPECT_EQ(ReadFileBytes(path), "new book");
  EXPECT_EQ(FolderEntries(temp.Path()), std::vector<std::string>{"book.fb2"});
}

// Inside a ScopedDeferredSync, a new file's sync waits for the DeferredSync, while a replaced
// existing file is synced at once.
TEST(ReplaceFile, UnderADeferredSyncOnlyNewFilesWaitForTheOneSyncAtTheEnd) {
  testing::TempFolder temp;
  const FilePath fresh = temp / "new.fb2";
  const FilePath existing = temp / "old.fb2";
  testing::WriteFileBytes(existing, "old book");
  DeferredSync sync;
  {
    ScopedDeferredSync deferred(sync);
    const ScopedStepFailure failure(WriteStep::Fsync);  // a file that is synced at once fails
    // This succeeds despite the injected fsync failure because a new file is not synced here.
    ReplaceFile(fresh, "new book");
    EXPECT_THROW(ReplaceFile(existing, "changed"), std::runtime_error);
  }
  EXPECT_EQ(ReadFileBytes(fresh), "new book");
  EXPECT_EQ(ReadFileBytes(existing), "old book");
  // The new file's folder is now waiting in sync.
  ASSERT_TRUE(sync.Pending());
  {
    const ScopedStepFailure failure(WriteStep::FolderSync);
    try {
      // The message names the folder itself, with a trailing slash.
      sync.SyncNow();
      FAIL() << "the sync should fail";
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(std::string(e.what()),
                "Cannot sync the folder \"" + temp.Path().string() + "/\". Input/output error");
    }
  }
  // Pending is false even though the sync failed, so a failed sync is reported once and is not
  // left to run again.
  EXPECT_FALSE(sync.Pending());
  // Outside any ScopedDeferredSync, ReplaceFile does not add to sync.
  ReplaceFile(temp / "later.fb2", "synced at once");  // no scope: nothing is noted
  EXPECT_FALSE(sync.Pending());
}

TEST(ReplaceFile, AFileWithoutWritePermissionIsNotReplaced) {
  testing::TempFolder temp;
  const FilePath path = temp / "book.fb2";
  testing::WriteFileBytes(path, "old book");
  ::chmod(path.CStr(), 0444);
  try {
    ReplaceFile(path, "new book");
    FAIL() << "a read-only book must not be replaced";
  } catch (const std::runtime_error& e) {
    EXPECT_EQ(std::string(e.what()),
              "Cannot create file \"" + path.Bytes() + "\". The file is read-only (no write permission)");
  }
  EXPECT_EQ(ReadFileBytes(path), "old book");
  EXPECT_EQ(FolderEntries(temp.Path()), std::vector<std::string>{"book.fb2"});
}

// Pid 2^22 + 1 is above Linux's largest pid, so no process runs under it.
constexpr const char* kDeadPid = "4194305";

TEST(ReplaceFile, StaleTemporaryFilesOfAKilledSaveAreRemovedAndLiveOnesNeverReused) {
  testing::TempFolder temp;
  const FilePath path = temp / "book.fb2";
  // Temporary names take the form "." + target name + ".pellimore-" + pid + "-" + counter +
  // ".tmp". This one carries a pid no process can have.
  const std::string stale = std::string(".book.fb2.pellimore-") + kDeadPid + "-0.tmp";
  const std::string otherBook = std::string(".other.fb2.pellimore-") + kDeadPid + "-0.tmp";
  testing::WriteFileBytes(temp / stale, "left by a killed save");
  testing::WriteFileBytes(temp / otherBook, "another book's");
  // Temporary names this process may use next: they exist already and must not be written into.
  std::vector<std::string> taken;
  // The names with this process's pid and counters 0 to 49 already exist. The save must choose
  // another name and leave each of these holding "taken".
  for (int n = 0; n < 50; ++n) {
    taken.push_back(".book.fb2.pellimore-" + std::to_string(::getpid()) + "-" + std::to_string(n) + ".tmp");
    testing::WriteFileBytes(temp / taken.back(), "taken");
  }
  ReplaceFile(path, "new book");
  EXPECT_EQ(ReadFileBytes(path), "new book");
  // The dead-pid temporary of this target is removed by the save.
  EXPECT_FALSE(std::filesystem::exists((temp / stale).Bytes()));
  EXPECT_TRUE(std::filesystem::exists((temp / otherBook).Bytes())) << "only the target's own are removed";
  for (const std::string& name : taken) EXPECT_EQ(ReadFileBytes(temp / name), "taken") << name;
  // IsTemporaryFileName recognises the same pattern and rejects an ordinary book name.
  EXPECT_TRUE(IsTemporaryFileName(stale));
  EXPECT_FALSE(IsTemporaryFileName("book.fb2"));
}

}  // namespace
}  // namespace pellimore

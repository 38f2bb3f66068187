/*
 * Tests the batch save of many books. BatchRun works through a list one entry at a time,
 * RunBatchInParallel runs the same list on worker threads, PreviewBatch plans each target and
 * problem without writing, and BackgroundPreview delivers such plans from its own thread. Each
 * test writes books into the `sources` temporary folder and saves them into `library`. It then
 * checks the saved, skipped, replaced, failure and notProcessed parts of BatchSummary, and the
 * text SummaryText builds from them. Several tests feed one list to the preview, the one-thread
 * run and the parallel run, and expect the same skip reasons in list order.
 */
#include "sources/batch_run.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "reading/description_reader.h"
#include "sources/parallel_batch.h"
#include "sources_support.h"
#include "writing/zip_support.h"

namespace pellimore {
namespace {

using testing::Put;
using testing::ReadFileBytes;
using testing::SmallBook;

class BatchRunTest : public ::testing::Test {
 protected:
  // Attaching the recording prompt to the workspace captures any message shown during a run, so
  // tests can require that skips are only listed and never shown. By default books go flat into
  // the library folder under transliterated names.
  BatchRunTest() {
    workspace.prompt = &prompt;
    settings.mode = SaveMode::SaveToDir;
    // Slashed gives the folder with a final "/"; the preview test shows that the form without it
    // plans the same targets.
    settings.E_Dir_To_Save = library.Slashed();
    settings.ChBSubfolders = false;
    settings.nameTemplate = NameTemplate::Transliterated;
  }
  // Writes a small book with the given author's last name and title under `sources`. With the
  // fixture's settings, its library target becomes a name such as "Adams_J._One.fb2".
  FilePath Book(const std::string& name, const std::string& last, const std::string& title) {
    return Put(sources, name, SmallBook(last, title));
  }

  // Books are written into `sources` and saved into `library`; both are temporary folders.
  testing::TempFolder sources;
  testing::TempFolder library;
  testing::RecordingPrompt prompt;
  Workspace workspace = testing::TestWorkspace();
  SaveSettings settings;
};

TEST_F(BatchRunTest, SavesEveryBookWithTheNewAuthorAndEndsOnTheLast) {
  const std::vector<FilePath> entries = {Book("1.fb2", "Adams", "One"), Book("2.fb2", "Brown", "Two"),
                                         Book("3.fb2", "Clark", "Three")};
  // Setting DocAuthor to Replace puts the header's author in place of each book's own author when
  // it is saved.
  workspace.header.E_DI_LName = testing::Text("Newman");
  workspace.header.DocAuthor = DocAuthorChoice::Replace;
  BatchRun run(workspace, settings, entries);
  run.RunToEnd();
  const BatchSummary& summary = run.Summary();
  ASSERT_EQ(summary.saved.size(), 3u);
  EXPECT_TRUE(summary.skipped.empty());
  // The target name still comes from the source book's author and title, not from the replacing
  // author: Adams and One give "Adams_J._One.fb2", not a Newman name.
  EXPECT_EQ(summary.saved[0].second, library / "Adams_J._One.fb2");
  for (const auto& [source, written] : summary.saved) {
    const std::string saved = ReadFileBytes(written);
    EXPECT_NE(saved.find("<last-name>Newman</last-name>"), std::string::npos) << written;
    EXPECT_EQ(saved.find("<nickname>maker</nickname>"), std::string::npos) << written;
  }
  // The run loads each book into the shared workspace in turn, so after the run the current file
  // is the last entry.
  EXPECT_EQ(workspace.header.CurrentFileName, entries[2]);
}

TEST_F(BatchRunTest, MissingEntriesAndCollisionsAreSkippedAndListed) {
  const FilePath first = Book("a/1.fb2", "Adams", "Same");
  const FilePath twin = Book("b/1.fb2", "Adams", "Same");  // another book, the same name
  const FilePath third = Book("3.fb2", "Clark", "Three");
  const FilePath gone = sources / "gone.fb2";
  // An unrelated older file already sits at the first book's target. The first book replaces it,
  // and the twin then collides with the first book's target inside this run.
  Put(library, "Adams_J._Same.fb2", "an older book in the library");
  // Both the path that was never written and the empty FilePath count as Missing. The skipped list
  // keeps list order: gone, empty, twin.
  BatchRun run(workspace, settings, {first, gone, FilePath(), twin, third});
  run.RunToEnd();
  const BatchSummary& summary = run.Summary();
  // Skips do not make the run fail; Succeeded only looks at a failure that stops the run.
  EXPECT_TRUE(summary.Succeeded());
  ASSERT_EQ(summary.saved.size(), 2u);
  EXPECT_EQ(summary.saved[1].first, third);
  ASSERT_EQ(summary.skipped.size(), 3u);
  EXPECT_EQ(summary.skipped[0].reason, SkipReason::Missing);
  EXPECT_EQ(summary.skipped[1].reason, SkipReason::Missing);
  EXPECT_EQ(summary.skipped[2].reason, SkipReason::Collision);
  EXPECT_EQ(summary.skipped[2].path, twin);
  // The first book's file is the one in the library.
  EXPECT_NE(ReadFileBytes(library / "Adams_J._Same.fb2").find("Text of Same"), std::string::npos);
  const std::string text = SummaryText(summary).Utf8();
  // The book count covers every entry, including the two missing ones: 2 saved plus 3 skipped
  // makes 5.
  EXPECT_NE(text.find("Books: 5, saved: 2, skipped: 3"), std::string::npos) << text;
  EXPECT_NE(text.find("skipped (collision): " + twin.Bytes()), std::string::npos) << text;
  // The library's older book was another file: the run lists it as replaced.
  EXPECT_EQ(summary.replaced, std::vector<FilePath>{library / "Adams_J._Same.fb2"});
  EXPECT_NE(text.find("replaced: " + (library / "Adams_J._Same.fb2").Bytes()), std::string::npos) << text;
}

TEST_F(BatchRunTest, BooksThatCannotBeSavedWholeAreSkippedWithTheirReasonAndTheRunGoesOn) {
  // The books are saved over their own sources, so the check further down that each source keeps
  // its bytes shows that a skipped book is never half written.
  settings.mode = SaveMode::ReplaceSource;
  const std::string good = SmallBook("Adams", "Good");
  struct Case {
    std::string name;
    std::string bytes;
    SkipReason reason;
    const char* detail;
    bool knownBeforeSaving;  // the preview, which reads only the header, sees it too
  };
  // Each case damages the good book in one way. Only the entries marked knownBeforeSaving are
  // found by the header-only preview; the others come to light only when the whole book is read
  // for saving.
  const std::vector<Case> cases = {
      {"quote.fb2", std::string(good).replace(good.find("<author>"), 8, "<author id=\"x>"),
       SkipReason::NotReadWhole, "the markup opened at line 3 is never closed", true},
      {"comment.fb2", std::string(good).replace(good.find("<p>Text"), 3, "<!-- note <p>"),
       SkipReason::NotWhole, "the markup opened at line 4 is never closed", false},
      {"nobody.fb2", std::string(good).replace(good.find("<body>"), 6, "<section>"), SkipReason::NotWhole,
       "it has no body: what follows its description from line 4 would be lost", false},
      {"nul.fb2", std::string(good).insert(good.find("Text"), 1, '\0'), SkipReason::NotReadWhole, "NUL",
       true},
  };
  std::vector<FilePath> entries;
  for (const Case& c : cases) entries.push_back(Put(sources, c.name, c.bytes));
  entries.push_back(Book("last.fb2", "Brown", "Last"));

  // The plan is made once, before either run, and is compared only for the cases the preview can
  // see.
  const std::vector<BatchPlanEntry> plan = PreviewBatch(workspace, settings, entries);
  // With one job the test uses BatchRun, and with two it uses RunBatchInParallel; both must skip
  // the same entries for the same reasons and go on to save the last book.
  for (unsigned jobs : {1u, 2u}) {
    SCOPED_TRACE(jobs);
    BatchSummary summary;
    if (jobs == 1) {
      BatchRun run(workspace, settings, entries);
      run.RunToEnd();
      summary = run.Summary();
    } else {
      summary = RunBatchInParallel(workspace, settings, entries, jobs);
    }
    EXPECT_TRUE(summary.Succeeded());
    ASSERT_EQ(summary.saved.size(), 1u);
    EXPECT_EQ(summary.saved[0].first, entries.back());
    ASSERT_EQ(summary.skipped.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
      SCOPED_TRACE(cases[i].name);
      EXPECT_EQ(summary.skipped[i].reason, cases[i].reason);
      EXPECT_NE(summary.skipped[i].detail.Utf8().find(cases[i].detail), std::string::npos)
          << summary.skipped[i].detail;
      // The source file must still hold exactly the damaged bytes it was given, even though the
      // mode replaces sources.
      EXPECT_EQ(ReadFileBytes(entries[i]), cases[i].bytes);
      if (cases[i].knownBeforeSaving) {
        EXPECT_EQ(plan[i].problem, cases[i].reason);
      }
    }
  }
  EXPECT_TRUE(prompt.messages.empty()) << "a run lists what it skips instead of showing it";
}

TEST_F(BatchRunTest, EachSkipNamesItsCauseInThePreviewAndBothRuns) {
  const FilePath folder = sources / "a folder.fb2";
  // A folder whose name ends in ".fb2" must still be skipped as NotAFile.
  std::filesystem::create_directories(folder.Bytes());
  const FilePath fifo = sources / "pipe.fb2";
  // Opening a named pipe for reading waits for a writer, so this entry only passes if it is
  // classed as NotAFile and not read.
  ASSERT_EQ(::mkfifo(fifo.CStr(), 0600), 0);
  const FilePath damaged = Put(sources, "damaged.zip", "PK\x03\x04 no archive at all");
  // An empty file is a NotReadWhole skip, not Missing.
  const FilePath empty = Put(sources, "empty.fb2", "");
  const std::vector<FilePath> entries = {sources / "gone.fb2", folder, fifo, damaged, empty};
  const std::vector<SkipReason> reasons = {SkipReason::Missing, SkipReason::NotAFile, SkipReason::NotAFile,
                                           SkipReason::DamagedArchive, SkipReason::NotReadWhole};
  const std::vector<BatchPlanEntry> plan = PreviewBatch(workspace, settings, entries);
  BatchRun run(workspace, settings, entries);
  run.RunToEnd();
  const BatchSummary parallel = RunBatchInParallel(workspace, settings, entries, 2);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    SCOPED_TRACE(entries[i]);
    EXPECT_EQ(plan[i].problem, reasons[i]);
    // The size is asserted inside the loop so that indexing skipped[i] never runs past the list.
    ASSERT_EQ(run.Summary().skipped.size(), entries.size());
    EXPECT_EQ(run.Summary().skipped[i].reason, reasons[i]);
    ASSERT_EQ(parallel.skipped.size(), entries.size());
    EXPECT_EQ(parallel.skipped[i].reason, reasons[i]);
  }
}

// The callback changes three books after the run has started. The run reads each book only when it
// reaches it, so it sees the new state: C is gone, D is empty and E has new text.
TEST_F(BatchRunTest, TheParallelRunReadsEachBookAtItsTurnAndGoesOnPastThoseItCannotSave) {
  std::vector<FilePath> entries;
  for (const char* name : {"A", "B", "C", "D", "E"})
    entries.push_back(Book(std::string(name) + ".fb2", name, name));
  bool changed = false;
  // The callback is called as the run reports progress on an entry; `changed` makes sure the files
  // are altered only at the first report.
  const BatchProgress progress = [&](std::size_t, std::size_t, const FilePath&) {
    if (changed) return;
    changed = true;
    std::filesystem::remove(entries[2].Bytes());
    testing::WriteFileBytes(entries[3], "");
    testing::WriteFileBytes(entries[4], SmallBook("E", "Rewritten by another program"));
  };
  const BatchSummary summary = RunBatchInParallel(workspace, settings, entries, 2, progress);
  EXPECT_TRUE(summary.Succeeded());
  // Every entry is processed, because skips do not stop the run; notProcessed counts only entries
  // left after a stop or a failure.
  EXPECT_EQ(summary.notProcessed, 0u);
  ASSERT_EQ(summary.saved.size(), 3u);
  // The saved books are A, B and E in list order, and E's file holds the text written during the
  // run.
  EXPECT_EQ(summary.saved[2].first, entries[4]);
  EXPECT_NE(ReadFileBytes(summary.saved[2].second).find("Rewritten by another program"), std::string::npos);
  ASSERT_EQ(summary.skipped.size(), 2u);
  EXPECT_EQ(summary.skipped[0].reason, SkipReason::Missing);
  // The reason for the emptied book is taken from what the preview says about an empty file, so
  // the two must agree.
  EXPECT_EQ(summary.skipped[1].reason, PreviewBatch(workspace, settings, {entries[3]})[0].problem);  // empty
}

TEST_F(BatchRunTest, OneBookUnderTwoSpellingsAndTwoBooksForOneArchiveCollide) {
  const FilePath book = Book("dir/1.fb2", "Adams", "One");
  settings.mode = SaveMode::ReplaceSource;
  // "dir/./1.fb2" names the same file. When each book replaces its source, both entries have one
  // target, so the second is a Collision.
  const std::vector<BatchPlanEntry> plan = PreviewBatch(workspace, settings, {book, sources / "dir/./1.fb2"});
  EXPECT_EQ(plan[1].problem, SkipReason::Collision);

  // Archives named after the source archives: two books from two "x.zip" would share one.
  settings.mode = SaveMode::SaveToDir;
  settings.ChBZip = true;
  // When each book is packed into an archive named after its source archive, the two sources
  // a/x.zip and b/x.zip both target library/x.zip.
  settings.zipName = ZipNameFrom::ZipFileName;
  std::vector<FilePath> archives;
  for (const char* folder : {"a", "b"}) {
    std::filesystem::create_directories(sources.Path() / folder);
    archives.push_back(sources / (std::string(folder) + "/x.zip"));
    testing::WriteZip(archives.back(), {{"book.fb2", SmallBook(folder, std::string("Title ") + folder)}});
  }
  BatchRun run(workspace, settings, archives);
  run.RunToEnd();
  ASSERT_EQ(run.Summary().saved.size(), 1u);
  ASSERT_EQ(run.Summary().skipped.size(), 1u);
  EXPECT_EQ(run.Summary().skipped[0].reason, SkipReason::Collision);
  // The skipped entry names the target it would have shared with the book saved first.
  EXPECT_EQ(run.Summary().skipped[0].target, library / "x.zip");
  const BatchSummary parallel = RunBatchInParallel(workspace, settings, archives, 2);
  ASSERT_EQ(parallel.skipped.size(), 1u);
  EXPECT_EQ(parallel.skipped[0].target, library / "x.zip");
}

TEST_F(BatchRunTest, AFailedWriteStopsTheRunAndKeepsWhatWasWritten) {
  const FilePath one = Book("1.fb2", "Adams", "One");
  const FilePath two = Book("2.fb2", "Brown", "Two");
  const FilePath three = Book("3.fb2", "Clark", "Three");
  // A folder in place of the second book's target file makes its write fail.
  std::filesystem::create_directory(library.Path() / "Brown_J._Two.fb2");  // the target is a folder
  BatchRun run(workspace, settings, {one, two, three});
  // Before any Step, NextPath is the first entry. One Step processes it and moves Position to 1.
  EXPECT_EQ(run.NextPath(), one);
  run.Step();
  EXPECT_EQ(run.Position(), 1u);
  // RunToEnd goes on from the current position. The failure at the second book stops the run, so
  // the third book is never processed.
  run.RunToEnd();
  const BatchSummary& summary = run.Summary();
  ASSERT_TRUE(summary.failure);
  EXPECT_EQ(summary.failure->path, two);
  EXPECT_EQ(summary.saved.size(), 1u);
  EXPECT_EQ(summary.notProcessed, 1u);
  // The book written before the failure stays in the library, and the book after it was never
  // written.
  EXPECT_TRUE(std::filesystem::exists((library / "Adams_J._One.fb2").Bytes()));
  EXPECT_FALSE(std::filesystem::exists((library / "Clark_J._Three.fb2").Bytes()));
  EXPECT_NE(SummaryText(summary).Utf8().find("Stopped by a failure at " + two.Bytes()), std::string::npos);
}

TEST_F(BatchRunTest, NewFilesWaitForTheDiskOnceAndAFailedSyncIsTheRunsFailure) {
  const std::vector<FilePath> entries = {Book("1.fb2", "Adams", "One"), Book("2.fb2", "Brown", "Two")};
  // Each ScopedStepFailure makes its write step fail while it is in scope. Both books are still
  // saved, which shows that the per-file fsync is not used for new files.
  const ScopedStepFailure noFsync(WriteStep::Fsync);  // new files are not synced one by one
  const ScopedStepFailure noSync(WriteStep::FolderSync);
  // Pass 0 uses BatchRun and pass 2 uses the parallel run with two jobs. In each, the failed
  // folder sync must be reported as the run's failure after both books are saved.
  for (unsigned jobs : {0u, 2u}) {
    SCOPED_TRACE(jobs);
    // Removing the previous pass's targets makes the second pass write new files again instead of
    // replacing files.
    std::filesystem::remove_all(library.Path() / "Adams_J._One.fb2");
    std::filesystem::remove_all(library.Path() / "Brown_J._Two.fb2");
    BatchSummary summary;
    if (jobs == 0) {
      BatchRun run(workspace, settings, entries);
      run.RunToEnd();
      summary = run.Summary();
    } else {
      summary = RunBatchInParallel(workspace, settings, entries, jobs);
    }
    EXPECT_EQ(summary.saved.size(), 2u);
    ASSERT_TRUE(summary.failure);
    EXPECT_EQ(summary.failure->message.Utf8(),
              "Cannot sync the folder \"" + library.Slashed().Bytes() + "\". Input/output error");
    EXPECT_TRUE(std::filesystem::exists((library / "Adams_J._One.fb2").Bytes()));
  }
}

TEST_F(BatchRunTest, EmptyTargetsAreSkippedAfterTheirMessage) {
  // The save folder does not exist, so no entry has a target.
  settings.E_Dir_To_Save = library / "missing/";
  const FilePath one = Book("1.fb2", "Adams", "One");
  // The same book twice gives two EmptyTarget skips rather than a collision, since neither entry
  // has a target to share.
  BatchRun run(workspace, settings, {one, one});
  run.RunToEnd();
  EXPECT_EQ(run.Summary().skipped.size(), 2u);
  EXPECT_EQ(run.Summary().skipped[0].reason, SkipReason::EmptyTarget);
  // Unlike the other skips, this one is shown through the prompt once for each entry before the
  // entry is skipped.
  EXPECT_EQ(prompt.messages.size(), 2u);  // "<folder> not found", once for each entry
}

TEST_F(BatchRunTest, StopEndsAfterTheCurrentBook) {
  BatchRun run(workspace, settings, {Book("1.fb2", "Adams", "One"), Book("2.fb2", "Brown", "Two")});
  run.Step();
  // Stop after one Step ends the run at once. The book already saved is kept, and the remaining
  // entry counts as not processed.
  run.Stop();
  EXPECT_TRUE(run.Finished());
  EXPECT_TRUE(run.Summary().stoppedByUser);
  EXPECT_EQ(run.Summary().saved.size(), 1u);
  EXPECT_EQ(run.Summary().notProcessed, 1u);
  // A run over an empty list is finished as soon as it is built.
  BatchRun empty(workspace, settings, {});
  EXPECT_TRUE(empty.Finished());
}

TEST_F(BatchRunTest, ReplaceSourceRunOverDuplicatesWritesEachBookOnce) {
  settings.mode = SaveMode::ReplaceSource;
  const FilePath one = Book("1.fb2", "Adams", "One");
  // With source replacement, each entry's target is its own source, so the second copy of the path
  // collides with the first and the book is written once.
  BatchRun run(workspace, settings, {one, one});
  run.RunToEnd();
  EXPECT_EQ(run.Summary().saved.size(), 1u);
  ASSERT_EQ(run.Summary().skipped.size(), 1u);
  EXPECT_EQ(run.Summary().skipped[0].reason, SkipReason::Collision);
}

TEST_F(BatchRunTest, PreviewNamesTargetsAndProblemsWithoutWriting) {
  // With subfolders and archives on, each target goes into a subfolder path built from the sources
  // folder's name and the book's shelf folder, and gets ".zip" after the book's own name.
  settings.ChBSubfolders = true;
  settings.ChBZip = true;
  const FilePath one = Book("shelf/1.fb2", "Adams", "One");
  // A different file with the same author and title plans the same target as `one`, so the preview
  // reports it as a Collision.
  const FilePath twin = Book("shelf/2.fb2", "Adams", "One");
  const FilePath other = Book("3.fb2", "Clark", "Three");
  const FilePath text = Put(sources, "notes.txt", "plain");
  const std::vector<BatchPlanEntry> plan =
      PreviewBatch(workspace, settings, {one, sources / "gone.fb2", twin, other, text});
  ASSERT_EQ(plan.size(), 5u);
  const FilePath shelf =
      library.Slashed() + FilePath(sources.Path().filename().string()) + "/shelf/";  // below /tmp/
  EXPECT_EQ(plan[0].target, shelf + "Adams_J._One.fb2.zip");
  EXPECT_FALSE(plan[0].problem);
  EXPECT_EQ(plan[1].problem, SkipReason::Missing);
  EXPECT_EQ(plan[2].problem, SkipReason::Collision);
  EXPECT_FALSE(plan[3].problem);
  // A file that is not a book by its extension is NotABook.
  EXPECT_EQ(plan[4].problem, SkipReason::NotABook);
  // The preview writes nothing into the library and shows no message.
  EXPECT_TRUE(testing::FolderIsEmpty(library.Path()));
  EXPECT_TRUE(prompt.messages.empty());

  // A save folder without its final "/" plans the same targets inside it.
  settings.E_Dir_To_Save = FilePath(library.Path().string());
  EXPECT_EQ(PreviewBatch(workspace, settings, {one})[0].target, shelf + "Adams_J._One.fb2.zip");

  settings.E_Dir_To_Save = {};
  // An empty save folder gives EmptyTarget in the preview too.
  EXPECT_EQ(PreviewBatch(workspace, settings, {one})[0].problem, SkipReason::EmptyTarget);
}

}  // namespace
}  // namespace pellimore

#include "sources/parallel_batch.h"

namespace pellimore {
namespace {

TEST_F(BatchRunTest, ParallelRunSavesWhatTheOneThreadRunSaves) {
  std::vector<FilePath> entries;
  for (int i = 0; i < 12; ++i)
    entries.push_back(Book(std::to_string(i) + ".fb2", "Adams", "T" + std::to_string(i)));
  // A thirteenth book with the same author and title targets the same name as entry 3.
  entries.push_back(Book("twin.fb2", "Adams", "T3"));  // collides with entry 3
  entries.push_back(sources / "gone.fb2");
  std::size_t reported = 0;
  // The run uses three jobs. The progress callback must be called once for each entry, and each
  // call must carry the list's size as its total.
  const BatchSummary summary = RunBatchInParallel(workspace, settings, entries, 3,
                                                  [&](std::size_t, std::size_t total, const FilePath&) {
                                                    ++reported;
                                                    EXPECT_EQ(total, entries.size());
                                                  });
  EXPECT_EQ(reported, entries.size());
  EXPECT_TRUE(summary.Succeeded());
  ASSERT_EQ(summary.saved.size(), 12u);
  for (std::size_t i = 0; i < 12; ++i) {
    // Results are listed in list order, whatever order the workers finish in.
    EXPECT_EQ(summary.saved[i].first, entries[i]);  // list order
    EXPECT_EQ(summary.saved[i].second, library / ("Adams_J._T" + std::to_string(i) + ".fb2"));
  }
  ASSERT_EQ(summary.skipped.size(), 2u);
  EXPECT_EQ(summary.skipped[0].reason, SkipReason::Collision);
  EXPECT_EQ(summary.skipped[1].reason, SkipReason::Missing);
  // The T3 target holds a full book, written once.
  EXPECT_NE(ReadFileBytes(library / "Adams_J._T3.fb2").find("Text of T3"), std::string::npos);
}

TEST_F(BatchRunTest, PreviewAndParallelRunWorkInTheWorkingCodePage) {
  // A UTF-8 book written in the working code page, windows-1251, which has its letters.
  std::string utf8 = SmallBook("Adams", "\xD0\x9C\xD0\xB8\xD1\x80");  // "Мир"
  // The declared encoding is changed to utf-8 so that the Cyrillic bytes are read as UTF-8; ChBFix
  // then writes the book in the working code page.
  utf8.replace(utf8.find("windows-1251"), 12, "utf-8");
  const FilePath book = Put(sources, "utf8.fb2", utf8);
  workspace.codePage.ChBFix = true;
  BatchRun run(workspace, settings, {book});
  run.RunToEnd();
  ASSERT_EQ(run.Summary().saved.size(), 1u);
  const FilePath target = run.Summary().saved[0].second;
  // The preview must plan the very target the run wrote, so it has to work in the same code page
  // as the run.
  const BatchPlanEntry planned = PreviewBatch(workspace, settings, {book})[0];
  EXPECT_FALSE(planned.problem);
  EXPECT_EQ(planned.target, target);
  // Removing the written file lets the parallel run write a new file instead of replacing one.
  std::filesystem::remove(target.Bytes());
  const BatchSummary parallel = RunBatchInParallel(workspace, settings, {book}, 2);
  ASSERT_EQ(parallel.saved.size(), 1u);
  EXPECT_EQ(parallel.saved[0].second, target);
}

TEST_F(BatchRunTest, ParallelRunStopsTakingBooksAfterAFailure) {
  settings.ChBSubfolders = true;
  // With subfolders on, the book under "b" needs a folder named "b" inside the library's
  // sources-named subfolder. A plain file stands there, so the first book's write fails.
  testing::Put(library, sources.Path().filename().string() + "/b", "a file where a folder must go");
  const std::vector<FilePath> entries = {Book("b/2.fb2", "Brown", "Two"), Book("a/1.fb2", "Adams", "One")};
  // With one job, nothing is taken after the failure: the second book is counted as not processed,
  // and nothing is saved.
  const BatchSummary summary = RunBatchInParallel(workspace, settings, entries, 1);
  ASSERT_TRUE(summary.failure);
  EXPECT_EQ(summary.failure->path, entries[0]);
  EXPECT_TRUE(summary.saved.empty());
  EXPECT_EQ(summary.notProcessed, 1u);
}

}  // namespace
}  // namespace pellimore

namespace pellimore {
namespace {

TEST_F(BatchRunTest, BooksThatWouldLoseCharactersAreSkippedUnlessTheRunAllowsIt) {
  std::string utf8 = SmallBook("Adams", "Lost");
  utf8.replace(utf8.find("windows-1251"), 12, "utf-8");
  utf8.replace(utf8.find("Text of"), 7, "Text \xC5\x82 of");  // U+0142, not in windows-1251
  const FilePath lossy = Put(sources, "lossy.fb2", utf8);
  const FilePath plain = Book("plain.fb2", "Brown", "Plain");
  // Writing in the working code page is what makes the lossy book lose a character.
  workspace.codePage.ChBFix = true;  // every book written in the working code page
  EXPECT_EQ(PreviewBatch(workspace, settings, {lossy})[0].problem, SkipReason::LostCharacters);
  // The first value of RunChoices allows lost characters, and with it the preview finds no
  // problem.
  EXPECT_FALSE(PreviewBatch(workspace, settings, {lossy}, RunChoices{true})[0].problem);

  // Without that allowance the run skips the lossy book quietly, lists it under its own reason,
  // shows no message and still saves the plain book.
  BatchRun careful(workspace, settings, {lossy, plain});
  careful.RunToEnd();
  ASSERT_EQ(careful.Summary().skipped.size(), 1u);
  EXPECT_EQ(careful.Summary().skipped[0].reason, SkipReason::LostCharacters);
  EXPECT_EQ(careful.Summary().saved.size(), 1u);
  EXPECT_NE(SummaryText(careful.Summary()).Utf8().find("skipped (characters lost as ?): " + lossy.Bytes()),
            std::string::npos);
  EXPECT_TRUE(prompt.messages.empty());

  BatchRun allowing(workspace, settings, {lossy}, RunChoices{true});
  allowing.RunToEnd();
  EXPECT_EQ(allowing.Summary().saved.size(), 1u);
  // The parallel run without the allowance skips the lossy book in the same way.
  EXPECT_EQ(RunBatchInParallel(workspace, settings, {lossy}, 2).skipped.size(), 1u);
}

}  // namespace
}  // namespace pellimore

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "sources/background_preview.h"

namespace pellimore {
namespace {

TEST(PlanDeciderTest, DecidesByOwnProblemThenChoicesThenEarlierTargets) {
  // Builds a plan entry whose source is "/src/" and target "/lib/" followed by the given name. It
  // has an optional count of lost characters, a flag for an existing target and the entry's own
  // problem.
  const auto entry = [](std::string target, std::size_t lost = 0, bool exists = false,
                        std::optional<SkipReason> own = std::nullopt) {
    BatchPlanEntry planned;
    planned.path = FilePath("/src/" + target);
    planned.target = FilePath("/lib/" + target);
    planned.lostCharacters = lost;
    planned.replacesExisting = exists;
    planned.ownProblem = own;
    return planned;
  };
  using Verdicts = std::vector<std::optional<SkipReason>>;
  // The last entry's target "/lib/./a" names the same file as the first entry's "/lib/a".
  std::vector<BatchPlanEntry> plan = {entry("a"), entry("lossy", 2), entry("old", 0, true),
                                      entry("x", 0, false, SkipReason::Missing), entry("./a")};
  const struct {
    RunChoices choices;
    Verdicts verdicts;
  } cases[] = {
      {{},
       {std::nullopt, SkipReason::LostCharacters, std::nullopt, SkipReason::Missing, SkipReason::Collision}},
      {{true, true},
       {std::nullopt, std::nullopt, SkipReason::TargetExists, SkipReason::Missing, SkipReason::Collision}},
  };
  for (const auto& c : cases) {
    // The same plan is decided again under the second choices, and the earlier verdicts are
    // replaced rather than kept.
    DecidePlan(plan, c.choices);
    Verdicts verdicts;
    for (const BatchPlanEntry& planned : plan) verdicts.push_back(planned.problem);
    EXPECT_EQ(verdicts, c.verdicts);
  }
  // A book skipped for its characters leaves its target to a later entry.
  std::vector<BatchPlanEntry> twins = {entry("t", 1), entry("t")};
  // With no choices, the first twin is skipped for its characters, so the second takes "/lib/t"
  // freely. Once loss is allowed, the first keeps the target and the second collides.
  DecidePlan(twins, {});
  EXPECT_EQ(twins[1].problem, std::nullopt);
  DecidePlan(twins, {true, false});
  EXPECT_EQ(twins[1].problem, SkipReason::Collision);
}

TEST_F(BatchRunTest, AnExistingTargetIsReplacedAndListedOrSkippedAsTheRunChooses) {
  const FilePath book = Book("1.fb2", "Adams", "One");
  const FilePath target = library / "Adams_J._One.fb2";
  Put(library, "Adams_J._One.fb2", "an older file");
  // By default an existing target is planned as replaced, with no problem.
  const BatchPlanEntry planned = PreviewBatch(workspace, settings, {book})[0];
  EXPECT_TRUE(planned.replacesExisting);
  EXPECT_FALSE(planned.problem);
  // The second value of RunChoices turns an existing target into a TargetExists skip.
  EXPECT_EQ(PreviewBatch(workspace, settings, {book}, {false, true})[0].problem, SkipReason::TargetExists);

  BatchRun skipping(workspace, settings, {book}, {false, true});
  skipping.RunToEnd();
  ASSERT_EQ(skipping.Summary().skipped.size(), 1u);
  EXPECT_EQ(skipping.Summary().skipped[0].reason, SkipReason::TargetExists);
  EXPECT_EQ(skipping.Summary().skipped[0].target, target);
  const BatchSummary parallel = RunBatchInParallel(workspace, settings, {book}, 2, {}, {false, true});
  ASSERT_EQ(parallel.skipped.size(), 1u);
  EXPECT_EQ(parallel.skipped[0].reason, SkipReason::TargetExists);
  // Neither skipping run touched the older file.
  EXPECT_EQ(ReadFileBytes(target), "an older file");

  BatchRun replacing(workspace, settings, {book});
  replacing.RunToEnd();
  EXPECT_EQ(replacing.Summary().replaced, std::vector<FilePath>{target});
  // LastResult reports whether the entry saved last replaced an existing file.
  EXPECT_TRUE(replacing.LastResult().replacedExisting);
  EXPECT_NE(SummaryText(replacing.Summary()).Utf8().find("replaced: " + target.Bytes()), std::string::npos);
  // Its own source is no other file: a save over itself is not marked.
  settings.mode = SaveMode::ReplaceSource;
  EXPECT_FALSE(PreviewBatch(workspace, settings, {book}, {false, true})[0].replacesExisting);
}

TEST_F(BatchRunTest, AnExceptionInAParallelWorkerIsTheFailureOfItsEntry) {
  const std::vector<FilePath> entries = {Book("1.fb2", "Adams", "One"), Book("2.fb2", "Brown", "Two"),
                                         Book("3.fb2", "Clark", "Three")};
  // The callback throws when it reports the entry at index 1. With one job, that throw becomes the
  // failure of that entry, carrying the exception's text, and the run stops after the one saved
  // book.
  const BatchSummary summary = RunBatchInParallel(workspace, settings, entries, 1,
                                                  [](std::size_t started, std::size_t, const FilePath&) {
                                                    if (started == 1) throw std::runtime_error("injected");
                                                  });
  ASSERT_TRUE(summary.failure);
  EXPECT_EQ(summary.failure->path, entries[1]);
  EXPECT_EQ(summary.failure->message, "injected");
  EXPECT_EQ(summary.saved.size(), 1u);
  EXPECT_EQ(summary.notProcessed, 1u);
}

// Collects what a background preview delivers, and waits for its end.
struct Deliveries {
  std::mutex mutex;
  std::condition_variable changed;
  std::vector<std::size_t> firsts;
  std::vector<BatchPlanEntry> entries;
  bool finished = false;

  // Returns the callback the preview calls with the index of the first entry in each batch, the
  // planned entries and whether this is the last delivery. It appends under the mutex and wakes
  // any waiter.
  BackgroundPreview::Deliver Sink() {
    return [this](std::size_t first, std::vector<BatchPlanEntry> delivered, bool last) {
      const std::lock_guard lock(mutex);
      firsts.push_back(first);
      for (BatchPlanEntry& entry : delivered) entries.push_back(std::move(entry));
      finished = last;
      changed.notify_all();
    };
  }
  // Waits at most 20 seconds for the last delivery and returns false on timeout, so a stuck
  // preview fails the test instead of hanging it.
  bool WaitForEnd() {
    std::unique_lock lock(mutex);
    return changed.wait_for(lock, std::chrono::seconds(20), [this] { return finished; });
  }
};

TEST_F(BatchRunTest, ABackgroundPreviewDeliversEveryEntryInOrderAndTurnsAThrowIntoAFailedEntry) {
  std::vector<FilePath> entries;
  for (int i = 0; i < 30; ++i)
    entries.push_back(Book(std::to_string(i) + ".fb2", "Adams", "T" + std::to_string(i)));
  // The planner passed to the preview throws for this one path.
  entries[7] = FilePath("throw");
  Deliveries got;
  BackgroundPreview preview(workspace, settings, entries, got.Sink(),
                            [](Workspace& scratch, const SaveSettings& save, const FilePath& path) {
                              if (path.View() == "throw") throw std::runtime_error("injected");
                              return PlanEntry(scratch, save, path);
                            });
  ASSERT_TRUE(got.WaitForEnd());
  const std::lock_guard lock(got.mutex);
  ASSERT_EQ(got.entries.size(), entries.size());
  EXPECT_EQ(got.firsts.front(), 0u);
  for (std::size_t i = 0; i < entries.size(); ++i) EXPECT_EQ(got.entries[i].path, entries[i]);
  // The throw becomes the entry's own problem Failed, with the exception's text as detail, and the
  // entries after it are still planned.
  EXPECT_EQ(got.entries[7].ownProblem, SkipReason::Failed);
  EXPECT_EQ(got.entries[7].detail, "injected");
  EXPECT_EQ(got.entries[8].target, library / "Adams_J._T8.fb2");
  // Planning in the background shows no messages through the workspace's prompt.
  EXPECT_TRUE(prompt.messages.empty());
}

TEST_F(BatchRunTest, AStoppedBackgroundPreviewDeliversNothingMore) {
  std::atomic<int> planned{0};
  Deliveries got;
  {
    // A thousand entries make sure the preview is still working when it is stopped. The planner
    // sleeps on its third entry so that Stop arrives while an entry is in progress.
    BackgroundPreview preview(workspace, settings, std::vector<FilePath>(1000, FilePath("x")), got.Sink(),
                              [&](Workspace&, const SaveSettings&, const FilePath& path) {
                                if (++planned == 3)
                                  std::this_thread::sleep_for(std::chrono::milliseconds(50));
                                BatchPlanEntry entry;
                                entry.path = path;
                                return entry;
                              });
    while (planned < 3) std::this_thread::yield();
    preview.Stop();
  }  // waits for the entry being planned
  // At most one more entry may start after the third before the stop is seen. Stopping also means
  // there is no final delivery, so `finished` stays false.
  EXPECT_LE(planned.load(), 4);
  EXPECT_FALSE(got.finished);
}

}  // namespace
}  // namespace pellimore

namespace pellimore {
namespace {

TEST_F(BatchRunTest, ThePreviewReadsABookOnlyUpToItsHeader) {
  std::string big = SmallBook("Adams", "Big");
  // One MiB of text inside the body makes the whole file far larger than its header.
  big.insert(big.find("</body>"), std::string(1 << 20, 'x'));
  const FilePath book = Put(sources, "big.fb2", big);
  Deliveries got;
  bool readWhole = true;
  std::size_t bytesRead = 0;
  {
    BackgroundPreview preview(workspace, settings, {book}, got.Sink(),
                              [&](Workspace& scratch, const SaveSettings& save, const FilePath& path) {
                                BatchPlanEntry entry = PlanEntry(scratch, save, path);
                                readWhole = scratch.source.readWhole;
                                bytesRead = scratch.source.bytesRead;
                                return entry;
                              });
    ASSERT_TRUE(got.WaitForEnd());
  }
  EXPECT_FALSE(got.entries[0].ownProblem);
  EXPECT_EQ(got.entries[0].target, library / "Adams_J._Big.fb2");
  // The scratch workspace's source shows that the preview stopped reading after the header, well
  // before half the file.
  EXPECT_FALSE(readWhole);
  EXPECT_LT(bytesRead, big.size() / 2);
}

}  // namespace
}  // namespace pellimore

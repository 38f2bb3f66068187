#include "writing/save_pipeline.h"

#include <sys/stat.h>

#include <exception>

#include "reading/body.h"
#include "reading/book_loading.h"
#include "reading/encoding.h"
#include "reading/whole_markup.h"
#include "text/code_page_names.h"
#include "text/codepage.h"
#include "writing/description_writer.h"
#include "writing/document_sinks.h"
#include "writing/file_replace.h"
#include "writing/output_naming.h"
#include "writing/referencing_sink.h"
#include "writing/zip_archive_writer.h"

namespace pellimore {

namespace {

[[noreturn]] void RefuseSave(Workspace& workspace, AbandonReason reason, const UserMessage& message,
                             const UserMessage& detail) {
  workspace.statusPanels[2] = message;
  workspace.Prompt().ShowMessage(message);
  throw SaveAbandoned(reason, message, detail);
}

[[noreturn]] void RefuseNotWhole(Workspace& workspace, AbandonReason reason, const UserMessage& why) {
  RefuseSave(workspace, reason,
             "\"" + PathMessage(SourceFile(workspace.header)) + "\" was not saved: " + why + ".", why);
}

[[noreturn]] void AbandonSave(Workspace& workspace, const UserMessage& reason) {
  RefuseSave(workspace, AbandonReason::SourceUnreadable,
             "Cannot read the source \"" + PathMessage(SourceFile(workspace.header)) + "\"" +
                 (reason.Empty() ? UserMessage() : ": " + reason) + ". The book was not saved.",
             reason);
}

// Whether two paths name one file (links and other spellings followed).
bool SameFile(const FilePath& a, const FilePath& b) {
  struct stat first {};
  struct stat second {};
  return ::stat(a.CStr(), &first) == 0 && ::stat(b.CStr(), &second) == 0 && first.st_dev == second.st_dev &&
         first.st_ino == second.st_ino;
}

// Whether path names something that a save would replace: any entry, even a broken link.
bool SomethingAt(const FilePath& path) {
  struct stat info {};
  return ::lstat(path.CStr(), &info) == 0;
}

// Whether the save goes on past a concern; asks the question when the answer is to ask.
bool GoesOn(Workspace& workspace, ConcernAnswer answer, const UserMessage& question) {
  if (answer == ConcernAnswer::Ask) return workspace.Prompt().AskYesNo(question);
  return answer == ConcernAnswer::Proceed;
}

UserMessage ChangedQuestion(const HeaderRecord& header) {
  return "\"" + PathMessage(SourceFile(header)) +
         "\" changed on disk since it was opened. Save it all the same, with the fields as they "
         "stand and the book as it is on disk now?";
}

// "code page 1251", or the encoding's name for a page without a number ("koi8-r").
std::string PageName(int number, const std::string& encoding) {
  return number > 0 ? "code page " + std::to_string(number) : encoding;
}

UserMessage LostQuestion(const std::string& pageName, std::size_t count, const std::string& example) {
  return UserMessage::FromUtf8(
      std::to_string(count) + (count == 1 ? " character" : " characters") + " that " + pageName +
      " lacks will be written as \"?\" (the first: " + example + "). Save all the same?");
}

// In the Unicode mode nothing is lacked, but a source that is not well-formed UTF-8 loses its
// malformed sequences.
UserMessage MalformedQuestion(std::size_t count) {
  return UserMessage::FromUtf8(std::to_string(count) +
                               (count == 1 ? " malformed UTF-8 sequence" : " malformed UTF-8 sequences") +
                               " of the source will be written as U+FFFD. Save all the same?");
}

// The source is now the document just written: a later save reads its body in the encoding it
// was written in, and does not take its own write for a change made by someone else.
void NoteSavedOverSource(Workspace& workspace) {
  HeaderRecord& header = workspace.header;
  const bool written = workspace.platform.codePage.IsUnicode() && !header.SaveAsUtf8;
  header.SourceConvertedFrom = written ? AnsiSaveEncoding(workspace) : std::string();
  header.SourceIsUtf8 = header.SaveAsUtf8;
  workspace.source.stamp = StampOf(SourceFile(header));
  workspace.source.lostInHeader = 0;
  workspace.source.lostExample.clear();
  // A body written in UTF-8 keeps the characters the code page lacks: a later save counts them again.
  workspace.source.lostInBody.reset();
  if (BodyLosesNothing(workspace)) workspace.source.lostInBody = 0;
}

// The source read again for its body; a source that cannot be read ends the save.
BookBytes ReadSourceOrAbandon(Workspace& workspace) {
  BookBytes source = ReadBodySource(workspace);
  // A book opened as far as its header is looked at whole only now.
  if (!source.notReadWhole.Empty())
    RefuseNotWhole(workspace, AbandonReason::NotReadWhole, source.notReadWhole);
  if (!source.sourceRead) AbandonSave(workspace, source.error);
  return source;
}

// The source read for its body as the save's checks found it: when its file is not as it was then
// (another program is writing it), the changed-on-disk question is asked again and, on Yes, the
// file is read once more. Nothing when the answer is No or the file keeps changing.
std::optional<BookBytes> ReadSourceAsChecked(Workspace& workspace, ConcernAnswer answer,
                                             std::optional<FileStamp>& checked) {
  const FilePath& file = SourceFile(workspace.header);
  for (int attempt = 0; attempt < 3; ++attempt) {
    const std::optional<FileStamp> before = StampOf(file);
    BookBytes source = ReadSourceOrAbandon(workspace);
    const std::optional<FileStamp> after = StampOf(file);
    if (before == checked && after == checked) return source;
    if (!GoesOn(workspace, answer, ChangedQuestion(workspace.header))) return std::nullopt;
    checked = after;
  }
  return std::nullopt;
}

SaveResult NotSaved(Workspace& workspace, NotSavedReason reason, const UserMessage& why) {
  SaveResult result;
  result.notSaved = why;
  result.notSavedReason = reason;
  workspace.statusPanels[2] = "Not saved: " + why;
  return result;
}

SaveResult NotSavedAsChanged(Workspace& workspace) {
  return NotSaved(
      workspace, NotSavedReason::SourceChanged,
      "\"" + PathMessage(SourceFile(workspace.header)) + "\" changed on disk since it was opened");
}

// A save given up after its document was composed: characters it would write as "?" were found
// and the answer was No. Nothing is written.
struct LostCharactersRefused {
  std::size_t count;
};

// The new header and the source's body in the output encoding, streamed into file: the body's
// unchanged runs go out straight from the source's bytes. Only the header passes through the
// working code page when a UTF-8 book is saved as UTF-8; in the Unicode mode an ANSI save writes
// through character references, and keeps the body's bytes when it writes the page they are in.
void WriteComposedDocument(Workspace& workspace, const std::string& header, BookBytes& source, ByteSink& file,
                           ConcernAnswer lostAnswer) {
  const HeaderRecord& h = workspace.header;
  const bool referencing = workspace.platform.codePage.IsUnicode() && !h.SaveAsUtf8;
  const std::string ansiEncoding = referencing ? AnsiSaveEncoding(workspace) : std::string();
  const bool keepBody = (h.SourceIsUtf8 && h.SaveAsUtf8) ||
                        (referencing && !h.SourceIsUtf8 && h.SourceConvertedFrom == ansiEncoding);
  BufferedSink buffered(file);
  CrLfSink crlf(buffered);
  Utf8Sink utf8(workspace.platform.codePage, crlf);
  ReferencingSink references(referencing ? *CodePage::OfEncoding(ansiEncoding) : CodePage(1252), crlf);
  ByteSink& converted = referencing ? static_cast<ByteSink&>(references) : utf8;
  ByteSink& headerOut = h.SaveAsUtf8 || referencing ? converted : crlf;
  ByteSink& bodyOut = (h.SaveAsUtf8 || referencing) && !keepBody ? converted : crlf;
  headerOut.Write(header);
  const StreamedBody body = StreamBody(workspace, std::move(source.bytes), /*decode=*/!keepBody,
                                       [&bodyOut](std::string_view piece) { bodyOut.Write(piece); });
  if (!body.lostWithoutBody.Empty()) throw MarkupNotWhole(body.lostWithoutBody);
  // A source without a body tag gives the header only; the root element still needs its end tag.
  if (!body.found) crlf.Write("</FictionBook>\r\n");
  crlf.Finish();
  buffered.Flush();
  if (references.Lost() > 0 &&
      !GoesOn(workspace, lostAnswer,
              LostQuestion(PageName(SingleBytePageOfEncoding(ansiEncoding).value_or(0), ansiEncoding),
                           references.Lost(), references.FirstLost()))) {
    throw LostCharactersRefused{references.Lost()};
  }
}

// The document written plain through a temporary file, or zipped; returns the path written.
FilePath WriteSavedDocument(Workspace& workspace, const SaveSettings& settings, const std::string& header,
                            BookBytes& source, const FilePath& target, ConcernAnswer lostAnswer) {
  if (settings.ChBZip) {
    std::string document;
    StringSink sink(document);
    WriteComposedDocument(workspace, header, source, sink, lostAnswer);
    return WriteZippedDocument(workspace, settings, document, target);
  }
  ReplaceFileWith(
      target, [&](ByteSink& file) { WriteComposedDocument(workspace, header, source, file, lostAnswer); });
  return target;
}

}  // namespace

FilePath ZipArchivePath(const HeaderRecord& header, const SaveSettings& settings, const FilePath& target) {
  if (settings.zipName == ZipNameFrom::ZipFileName && !header.CurrentZipName.Empty()) {
    return FolderPart(target) + FileNamePart(header.CurrentZipName);
  }
  return target + ".zip";
}

FilePath ZipEntryName(const FilePath& target) {
  const FilePath fileName = FileNamePart(target);
  const std::string_view name = fileName.View();
  return FilePath(name.substr(0, name.rfind('.'))) + ".fb2";
}

FilePath WriteZippedDocument(const Workspace& workspace, const SaveSettings& settings,
                             std::string_view crlfText, const FilePath& target) {
  const FilePath archivePath = ZipArchivePath(workspace.header, settings, target);
  std::string archive;
  try {
    archive = BuildOneEntryArchive(workspace.platform.codePage, ZipEntryName(target), crlfText);
  } catch (const std::runtime_error& e) {
    throw MessageError("Cannot create file \"" + PathMessage(archivePath) + "\". " + MessageOf(e));
  }
  ReplaceFile(archivePath, archive);
  return archivePath;
}

bool ReplacesAnotherFile(const FilePath& willWrite, const FilePath& source) {
  return SomethingAt(willWrite) && !SameFile(willWrite, source);
}

SaveConcerns FindSaveConcerns(Workspace& workspace) {
  SaveConcerns concerns;
  const HeaderRecord& header = workspace.header;
  if (header.CurrentFileName.Empty()) return concerns;
  concerns.notReadWhole = workspace.source.notReadWhole;
  // A source that is gone is not "changed": reading its body fails and the save is abandoned.
  const std::optional<FileStamp> now = StampOf(SourceFile(header));
  concerns.sourceChanged = now && workspace.source.stamp != now;
  concerns.stamp = now;
  if (LostInBodyNeeded(workspace, workspace.codePage.SavesAsUtf8())) {
    try {
      if (const std::string* kept = KeptCurrentBookBytes(workspace)) {
        CountLostCharactersInBody(workspace, *kept);
      } else {
        CountLostCharactersInBody(workspace, ReloadCurrentBookBytes(header));
      }
    } catch (const std::exception&) {
      // A source that cannot be read is no concern of its characters: the save is abandoned.
    }
  }
  concerns.lostCharacters =
      LostCharactersOnSave(workspace.source, header.SourceIsUtf8, workspace.codePage.SavesAsUtf8());
  concerns.lostExample = workspace.source.lostExample;
  return concerns;
}

SaveResult SaveOpenBook(Workspace& workspace, SaveSettings& settings, const SaveTarget& target,
                        const ConcernAnswers& answers) {
  if (workspace.header.CurrentFileName.Empty()) {
    workspace.statusPanels[2] = "No book is open: nothing was saved";
    workspace.Prompt().ShowMessage("No book is open");
    return {};
  }
  SaveConcerns concerns = FindSaveConcerns(workspace);
  if (!concerns.notReadWhole.Empty())
    RefuseNotWhole(workspace, AbandonReason::NotReadWhole, concerns.notReadWhole);
  if (concerns.sourceChanged &&
      !GoesOn(workspace, answers.sourceChanged, ChangedQuestion(workspace.header))) {
    return NotSavedAsChanged(workspace);
  }
  ChooseOutputEncoding(workspace);
  // The body's characters are counted only now, and only when it is to be written in the code page.
  std::optional<BookBytes> source;
  if (LostInBodyNeeded(workspace, workspace.header.SaveAsUtf8)) {
    source = ReadSourceAsChecked(workspace, answers.sourceChanged, concerns.stamp);
    if (!source) return NotSavedAsChanged(workspace);
    CountLostCharactersInBody(workspace, source->bytes);
  }
  const std::size_t lost =
      LostCharactersOnSave(workspace.source, workspace.header.SourceIsUtf8, workspace.header.SaveAsUtf8);
  const bool unicode = workspace.platform.codePage.IsUnicode();
  const UserMessage question = unicode ? MalformedQuestion(lost)
                                       : LostQuestion(PageName(workspace.platform.codePage.Number(), {}),
                                                      lost, workspace.source.lostExample);
  if (lost > 0 && !GoesOn(workspace, answers.lostCharacters, question)) {
    return NotSaved(
        workspace, NotSavedReason::LostCharacters,
        NumberMessage(lost) + (unicode ? UserMessage(" malformed sequences would be written as U+FFFD")
                                       : UserMessage(" characters would be written as \"?\"")));
  }
  SaveResult result;
  result.targetPath = target.fromNaming ? MakeTargetPath(workspace, settings) : target.chosenPath;
  if (result.targetPath.Empty()) return NotSaved(workspace, NotSavedReason::NoTarget, "no target");
  const FilePath willWrite =
      settings.ChBZip ? ZipArchivePath(workspace.header, settings, result.targetPath) : result.targetPath;
  result.replacedExisting = ReplacesAnotherFile(willWrite, SourceFile(workspace.header));
  if (result.replacedExisting && !GoesOn(workspace, answers.replaceExisting,
                                         "\"" + PathMessage(willWrite) + "\" already exists. Replace it?")) {
    return NotSaved(workspace, NotSavedReason::TargetExists,
                    "\"" + PathMessage(willWrite) + "\" already exists");
  }
  const std::string header = BuildDescription(workspace);
  if (!source) {
    source = ReadSourceAsChecked(workspace, answers.sourceChanged, concerns.stamp);
    if (!source) return NotSavedAsChanged(workspace);
  }
  try {
    result.writtenPath =
        WriteSavedDocument(workspace, settings, header, *source, result.targetPath, answers.lostCharacters);
  } catch (const LostCharactersRefused& refused) {
    return NotSaved(workspace, NotSavedReason::LostCharacters,
                    NumberMessage(refused.count) + " characters would be written as \"?\"");
  } catch (const MarkupNotWhole& notWhole) {
    RefuseNotWhole(workspace, AbandonReason::MarkupNotWhole, notWhole.Reason());
  } catch (const std::runtime_error& failure) {
    workspace.statusPanels[2] = MessageOf(failure);
    throw;
  }
  workspace.statusPanels[2] = "Saved to " + PathMessage(result.writtenPath);
  const FilePath& archive = workspace.header.CurrentZipName;
  if (!archive.Empty() && result.writtenPath != archive && settings.mode == SaveMode::ReplaceSource)
    workspace.statusPanels[2] += "; the archive " + PathMessage(archive) + " was left as it was";
  if (result.writtenPath == SourceFile(workspace.header)) NoteSavedOverSource(workspace);
  return result;
}

SaveResult SaveBook(Workspace& workspace, SaveSettings& settings) {
  return SaveOpenBook(workspace, settings, SaveTarget::Naming());
}

SaveResult SaveBookAs(Workspace& workspace, SaveSettings& settings, const FilePath& chosenPath) {
  if (workspace.header.CurrentFileName.Empty() || chosenPath.Empty()) return {};
  return SaveOpenBook(workspace, settings, SaveTarget::Chosen(chosenPath));
}

}  // namespace pellimore

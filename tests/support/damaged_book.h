#pragma once
// One-character damage of a book and the check that a save of it either refuses or keeps the
// source's whole body: shared by the damaged-books test, the save fuzz target and the sweep tool.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "reading/book_loading.h"
#include "reading/description_reader.h"
#include "text/file_system.h"
#include "text/user_prompt.h"
#include "writing/save_pipeline.h"

namespace pellimore::testing {

// Bytes a save may write otherwise: line ends, the blanks and quotes of rebuilt tags, and the
// hyphens of an empty comment ("<!-->" comes back as "<!---->").
inline bool IsLaidOutAnew(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '"' || c == '\'' || c == '-';
}

// The bytes of text without those that a save may write otherwise.
inline std::string Significant(std::string_view text) {
  std::string kept;
  kept.reserve(text.size());
  for (char c : text) {
    if (!IsLaidOutAnew(c)) kept.push_back(c);
  }
  return kept;
}

// Where the first "<body" start tag (any case) outside comments and CDATA sections stands, found
// by a plain search; npos when there is none.
inline std::size_t FirstBodyTag(std::string_view document) {
  const auto startsWith = [&](std::size_t at, std::string_view lowerCase) {
    if (document.size() - at < lowerCase.size()) return false;
    for (std::size_t i = 0; i < lowerCase.size(); ++i) {
      if ((document[at + i] | 0x20) != lowerCase[i] && document[at + i] != lowerCase[i]) return false;
    }
    return true;
  };
  for (std::size_t at = document.find('<'); at != std::string_view::npos; at = document.find('<', at + 1)) {
    if (startsWith(at, "<!--") || startsWith(at, "<![cdata[")) {
      const std::size_t end = document.find(startsWith(at, "<!--") ? "-->" : "]]>", at + 4);
      if (end == std::string_view::npos) break;
      at = end;
      continue;
    }
    if (at + 5 < document.size() && startsWith(at, "<body")) {
      const char next = document[at + 5];
      if (next == '>' || next == ' ' || next == '\t' || next == '\r' || next == '\n') return at;
    }
  }
  return std::string_view::npos;
}

// Whether a document written by a save that converted no text keeps the source's whole body
// part: everything from the source's first body tag to its end, up to line ends and the layout of
// rebuilt tags, ends the written document (after its new header).
inline bool KeepsBody(std::string_view source, std::string_view written) {
  const std::size_t sourceBody = FirstBodyTag(source);
  if (sourceBody == std::string_view::npos) return true;
  return Significant(written).ends_with(Significant(source.substr(sourceBody)));
}

// Kinds of one-character damage: a byte taken out, or a quote or "<" put in.
enum class Damage : std::uint8_t { Remove, InsertQuote, InsertOpen };

inline std::string Damaged(std::string_view book, std::size_t at, Damage damage) {
  std::string out(book);
  switch (damage) {
    case Damage::Remove:
      out.erase(at, 1);
      break;
    case Damage::InsertQuote:
      out.insert(at, 1, '"');
      break;
    case Damage::InsertOpen:
      out.insert(at, 1, '<');
      break;
  }
  return out;
}

// The places where taking a byte out damages markup: quotes, angle brackets, the hyphens and
// slashes and equals signs of markup.
inline std::vector<std::size_t> MarkupBytes(std::string_view book) {
  std::vector<std::size_t> places;
  for (std::size_t i = 0; i < book.size(); ++i) {
    const char c = book[i];
    if (c == '"' || c == '\'' || c == '<' || c == '>' || c == '-' || c == '/' || c == '=')
      places.push_back(i);
  }
  return places;
}

enum class SaveOutcome { Refused, Kept, Lost, NotChecked };

// Opens bytes as the book path (written first) and saves it over itself in the working code
// page; tells whether the save refused, kept the whole body, or lost part of it. A save that
// converted text is not checked.
inline SaveOutcome SaveDamaged(const Platform& platform, const FilePath& path, std::string_view bytes) {
  {
    std::ofstream out(path.Bytes(), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  SilentPrompt prompt;
  Workspace workspace;
  workspace.platform = platform;
  workspace.prompt = &prompt;
  GetDescription(workspace, path);
  if (workspace.header.CurrentFileName.Empty()) return SaveOutcome::Refused;
  // UTF-8 books are saved as UTF-8, others in the working code page: their bodies pass unchanged.
  workspace.codePage.output = workspace.header.SourceIsUtf8 ? OutputEncoding::Utf8 : OutputEncoding::CodePage;
  const bool unicode = bytes.find('\0') != std::string_view::npos || bytes.starts_with("\xFF\xFE") ||
                       bytes.starts_with("\xFE\xFF");
  const bool converts =
      unicode || (!workspace.header.SourceIsUtf8 && !workspace.header.SourceConvertedFrom.empty());
  SaveSettings settings;
  settings.mode = SaveMode::ReplaceSource;
  settings.E_Dir_To_Save = FolderPart(path);
  const ConcernAnswers goOn{ConcernAnswer::Proceed, ConcernAnswer::Proceed, ConcernAnswer::Proceed};
  try {
    const SaveResult result = SaveOpenBook(workspace, settings, SaveTarget::Naming(), goOn);
    if (result.writtenPath.Empty()) return SaveOutcome::Refused;
    if (converts) return SaveOutcome::NotChecked;
    std::ifstream in(result.writtenPath.Bytes(), std::ios::binary);
    const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return KeepsBody(bytes, written) ? SaveOutcome::Kept : SaveOutcome::Lost;
  } catch (const SaveAbandoned&) {
    return SaveOutcome::Refused;
  }
}

}  // namespace pellimore::testing

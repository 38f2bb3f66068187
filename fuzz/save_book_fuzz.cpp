// Opening any bytes as a book and saving it over itself, plain or zipped, in the working code page
// or in UTF-8 (chosen by the first byte). A save either writes a document or refuses, and a plain
// document written without converting any text keeps the source's whole body.
#include <cstdint>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#include "fuzz_support.h"
#include "reading/book_loading.h"
#include "reading/description_reader.h"
#include "support/damaged_book.h"
#include "text/user_prompt.h"
#include "writing/save_pipeline.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pellimore;
  if (size == 0) return 0;
  static fuzz::WorkFolder folder;
  const std::uint8_t choice = data[0];
  SilentPrompt prompt;
  Workspace workspace;
  workspace.platform = fuzz::FuzzPlatform();
  workspace.prompt = &prompt;
  GetDescription(workspace, folder.Fresh("book.fb2", fuzz::Bytes(data + 1, size - 1)));
  workspace.codePage.output = (choice & 1) != 0 ? OutputEncoding::Utf8 : OutputEncoding::CodePage;
  SaveSettings settings;
  settings.E_Dir_To_Save = folder.Slashed();
  settings.ChBZip = (choice & 2) != 0;
  const ConcernAnswers goOn{ConcernAnswer::Proceed, ConcernAnswer::Proceed, ConcernAnswer::Proceed};
  const std::string_view source = fuzz::Bytes(data + 1, size - 1);
  const HeaderRecord& opened = workspace.header;
  // Read as UTF-8 and written as UTF-8, or read and written in the working code page unconverted.
  const bool unconverted = !opened.SourceIsUtf8 && opened.SourceConvertedFrom.empty() &&
                           source.find('\0') == std::string_view::npos;
  const bool utf8Source =
      opened.SourceIsUtf8 && !source.starts_with("\xFF\xFE") && !source.starts_with("\xFE\xFF");
  try {
    const SaveResult result = SaveOpenBook(workspace, settings, SaveTarget::Naming(), goOn);
    const bool keepsText = workspace.header.SaveAsUtf8 ? utf8Source : unconverted;
    if (!result.writtenPath.Empty() && !settings.ChBZip && keepsText) {
      std::ifstream in(result.writtenPath.Bytes(), std::ios::binary);
      const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      if (!testing::KeepsBody(source, written)) __builtin_trap();
    }
    if (!result.writtenPath.Empty()) {
      // What was written opens again as a book.
      Workspace reread;
      reread.platform = workspace.platform;
      reread.prompt = &prompt;
      GetDescription(reread, result.writtenPath);
      if (reread.header.CurrentFileName.Empty()) __builtin_trap();
    }
  } catch (const SaveAbandoned&) {
  } catch (const std::runtime_error&) {
  }
  return 0;
}

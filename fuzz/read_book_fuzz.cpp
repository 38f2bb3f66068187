// Reading a book (header and body) from any bytes, as a plain .fb2 file.
#include <cstdint>

#include "fuzz_support.h"
#include "reading/body.h"
#include "reading/description_reader.h"
#include "text/user_prompt.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pellimore;
  static fuzz::WorkFolder folder;
  SilentPrompt prompt;
  Workspace workspace;
  workspace.platform = fuzz::FuzzPlatform();
  workspace.prompt = &prompt;
  GetDescription(workspace, folder.Fresh("book.fb2", fuzz::Bytes(data, size)));
  LoadBody(workspace);
  ExtractBody(workspace, false);
  return 0;
}

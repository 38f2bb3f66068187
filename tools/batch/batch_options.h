#pragma once

#include <optional>
#include <string>
#include <vector>

#include "reading/workspace.h"
#include "writing/save_settings.h"

namespace pellimore::batch {

// The command line of pellimore-batch.
struct BatchOptions {
  std::string listFile;
  SaveSettings save;
  bool saveFolderGiven = false;
  int codePage = 0;          // 0: the system's
  std::optional<bool> utf8;  // given: every book in that encoding ("Fix"); none: each keeps its own
  bool dryRun = false;
  bool allowLostCharacters = false;  // write characters the output lacks as "?"
  unsigned jobs = 1;
};

// Parses the arguments after the program name; throws std::invalid_argument with the reason.
BatchOptions ParseBatchOptions(const std::vector<std::string>& args);
// The code-page box the options ask for.
void ApplyEncodingChoice(const BatchOptions& options, CodePageBox& box);

extern const char* const kBatchUsage;

}  // namespace pellimore::batch

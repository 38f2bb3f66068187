#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "reading/workspace.h"
#include "sources/batch_run.h"
#include "writing/save_settings.h"

namespace pellimore {

// Reports a book about to be processed: how many were started before it, the total, its path.
using BatchProgress = std::function<void(std::size_t started, std::size_t total, const FilePath& path)>;

// The batch run on several threads, for runs without a user: `jobs` workers each open a book,
// plan its target as the preview does, wait until every earlier entry's target is decided (an
// entry whose target an earlier entry has is skipped as a collision) and save the open book, so
// that each book is read once for its header and once for its body, as in the one-thread run. A failure
// lets the workers finish their current book and take no further one. The summary lists the
// entries in list order, as the one-thread run does. Questions are not asked: a book without a
// target is skipped. progress is called from the workers, one call at a time. Whatever a worker
// throws becomes the failure of its entry, which ends the run as a failed save does.
BatchSummary RunBatchInParallel(const Workspace& workspace, const SaveSettings& settings,
                                const std::vector<FilePath>& entries, unsigned jobs,
                                const BatchProgress& progress = {}, RunChoices choices = {});

}  // namespace pellimore

#include <iostream>

#include "commands.h"
#include "sources/library_walk.h"

namespace pellimore::inspect {

// scan FOLDER [--zip]: what the library walk finds, in the order it finds it, and the folders
// it reports on the way.
int RunScan(const std::vector<std::string>& args, const Platform& platform) {
  if (args.empty() || args.size() > 2 || (args.size() == 2 && args[1] != "--zip")) {
    std::cerr << "usage: pellimore-inspect scan FOLDER [--zip]\n";
    return 2;
  }
  LibraryWalk walk(true, args.size() == 2);
  nlohmann::json folders = nlohmann::json::array();
  walk.onFolder = [&folders, &platform](const std::string& folder) {
    folders.push_back(PathText(platform.codePage, folder));
  };
  const std::string root = WithTrailingBackslash(args[0]);
  walk.SearchFolder(root, true);
  nlohmann::json found = nlohmann::json::array();
  for (const std::string& path : walk.FoundFiles) found.push_back(PathText(platform.codePage, path));
  Print({{"root", PathText(platform.codePage, root)},
         {"includeZip", walk.IncludeZip},
         {"folders", folders},
         {"found", found}});
  return 0;
}

}  // namespace pellimore::inspect

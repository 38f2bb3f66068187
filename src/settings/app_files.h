#pragma once

#include <string>
#include <string_view>

#include "settings/ini_file.h"
#include "text/text_kinds.h"

namespace pellimore {

// Where the program finds its files. A build tree or a portable copy keeps everything beside the
// executable; an installed program reads its data from share/pellimore and, when it may not write
// beside itself, keeps its settings in the user's configuration folder. Folders without a final "/".
struct AppFolders {
  FilePath executableFolder;  // the folder of the running program
  FilePath dataFolder;        // the installed data, <prefix>/share/pellimore
  FilePath configFolder;      // $XDG_CONFIG_HOME/Pellimore, by default ~/.config/Pellimore
};

// The folders of the running process: /proc/self/exe, its ../share/pellimore, and the XDG rule.
AppFolders DefaultAppFolders();

// A data file (genre list, language file, help text): beside the executable when it is there,
// otherwise in the data folder when it is there, otherwise the path beside the executable (which
// does not exist; readers treat it as a missing file).
FilePath DataFilePath(const AppFolders& folders, std::string_view name);

// The settings file: "Pellimore.ini" beside the executable when that folder is writable and
// holds the program's data or a settings file already (a build tree or a portable copy),
// otherwise in the configuration folder.
FilePath SettingsFilePath(const AppFolders& folders);

// The settings file as read by a program that writes it back later. A file that is there but
// cannot be read is moved aside to "<path>.bad" (an older one is replaced) so that writing the
// settings loses nothing, and message says so: the one word the user gets, to be shown once.
// Something else standing there (a folder, a FIFO), or a file that cannot be moved, is left as
// it is: mayWrite is false and it must not be written over.
struct SettingsFileRead {
  IniFile file;
  UserMessage message;  // empty when the file was read or is not there
  bool mayWrite = true;
};
SettingsFileRead ReadSettingsFile(const FilePath& path);

}  // namespace pellimore

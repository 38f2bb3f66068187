#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "reading/workspace.h"
#include "text/file_system.h"
#include "writing/save_settings.h"

namespace pellimore {

// Where "Save", the "Save" button and each batch entry write the open book. Paths use "/";
// the save folder's text is joined to names as typed.

// The target path: over the source or into the save folder. May ask for the folder and show
// "Empty path", "<folder> not found" or "Dir <folder> not found"; empty means write nothing.
// A "Save to dir:" target never is the source itself: a missing save folder gives "<folder> not
// found", a target that names the source a message, and both an empty path.
FilePath MakeTargetPath(Workspace& workspace, SaveSettings& settings);
// The file name (without folder) for the save-folder modes, from the trimmed title and authors;
// control characters are dropped from a built name.
FilePath MakeTargetName(const Workspace& workspace, const SaveSettings& settings);
// "Last F.M." of the Cyrillic template; empty without a last name. An initial is the first
// character of the name in the working code page.
std::string AuthorWithInitials(const CodePage& page, std::string_view last, std::string_view first,
                               std::string_view middle);
// "Last F." of the transliterated template; empty without a last name.
std::string AuthorWithInitial(const CodePage& page, std::string_view last, std::string_view first);
// The path with "." and "dir/.." components and doubled "/" removed, without looking at the disk:
// "a/./b" and "a/x/../b" give "a/b". Only a relative path keeps ".." (at its start).
FilePath NormalPath(const FilePath& path);
// The leading components that the normal path shares with the save folder's normal path, each
// followed by "/".
FilePath CommonFolderPrefix(const SaveSettings& settings, const FilePath& path);
// The normal path below the first component where it and the save folder differ, without a
// leading "/". It starts with "../" for a relative path that climbs above its starting folder.
FilePath RelativeFolder(const SaveSettings& settings, const FilePath& path);
// The folder that mirrors the source's below the save folder: the save folder (SaveFolderPrefix) followed
// by the folder part of RelativeFolder. Nothing when that would lie outside the save folder (a
// relative source path that starts with "..").
std::optional<FilePath> MirroredFolder(const SaveSettings& settings, const FilePath& path);
// The save folder as the start of the paths in it, with a final "/": a folder typed into the field
// or the settings file without one must not run into the names of the books saved there.
FilePath SaveFolderPrefix(const SaveSettings& settings);
// Creates the folder with all missing parents; whether it exists afterwards.
bool EnsureFolder(const FilePath& folder);
// The "..." button: the folder dialog at the working folder; a chosen folder becomes the save
// folder followed by "/". Cancelling changes nothing.
void ChooseSaveFolder(Workspace& workspace, SaveSettings& settings);

// The source path a "Save to dir" target would write over: the book itself, or its archive when
// "From zip-filename" names the archive beside the target after the source's; empty when none.
FilePath SourceOverwrittenBy(const HeaderRecord& header, const SaveSettings& settings,
                             const FilePath& target);

}  // namespace pellimore

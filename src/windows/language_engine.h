#pragma once

#include <QString>
#include <functional>
#include <string>
#include <vector>

#include "text/codepage.h"
#include "text/text_kinds.h"

class QWidget;

namespace pellimore {

// The language files at work on the open windows: a file's texts applied to every window it has
// a section for, and the windows' current texts written into a file. The main window's title
// passes through the caller, which adds the open book's name to it.

// Applies the file at path (an existing file) to every open window the language files name.
// Texts are in the file's code page (LanguageFileCodePage of workingPage).
void ApplyLanguageFile(const FilePath& path, const CodePage& workingPage, const QWidget* mainWindow,
                       const std::function<void(const QString&)>& setMainTitle);
// Writes the current texts of every open window into the file at path, keeping its other lines;
// mainTitle stands for the main window's own title. Throws std::runtime_error when the file
// cannot be written.
void WriteLanguageFile(const FilePath& path, const CodePage& workingPage, const QWidget* mainWindow,
                       const QString& mainTitle);

// The elements of a window that a language file could hold but the table of the language files
// leaves out (empty when every one is listed).
std::vector<std::string> LocalisableElementsOutsideTheTable(QWidget* window);

}  // namespace pellimore

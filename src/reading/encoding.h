#pragma once

#include <string>
#include <string_view>

#include "markup/html_parser.h"
#include "reading/workspace.h"

namespace pellimore {

// The encoding of the open book and the code-page box.

// Before a document's declaration is read: a document without an encoding declaration is UTF-8
// when its bytes are well-formed UTF-8 holding non-ASCII characters (XML's default), otherwise
// single-byte text; the previous book's state is never carried over. Updates status panel 1 and
// the radio buttons as a declaration would.
void StartDocumentEncoding(Workspace& workspace, std::string_view document);
// Whether the tag is an "?xml" declaration with an encoding attribute, which ReadDeclaredEncoding
// decides the encoding state from whatever StartDocumentEncoding found.
bool DeclaresEncoding(const THTMLItem& tag);
// Acts on the "?xml" declaration tag only: sets the encoding state, the box and status panel 1.
// A declaration without an encoding attribute changes nothing.
void ReadDeclaredEncoding(Workspace& workspace, const THTMLItem& tag);
// A declaration of UTF-16 or UTF-32 counts as UTF-8's: such books are converted when loaded.
// A declaration naming a single-byte encoding whose charset has no entry of its own or would be
// declared under another name (KOI8-R, ISO-8859-5, CP866, windows-1258) sets SourceConvertedFrom:
// its texts are converted into the working code page like those of a UTF-8 book.
// The text converted from UTF-8 (SourceIsUtf8) or from SourceConvertedFrom to the working code
// page, else unchanged. Each malformed sequence and each character the code page lacks becomes "?".
std::string DecodeDocumentText(const Workspace& workspace, std::string_view text);
// Counts in workspace.source the characters of a document read that DecodeDocumentText turns into
// "?" in its description (up to the first body tag). Those of the body are left uncounted (so
// opening never decodes the body) unless the body keeps its single-byte bytes and so loses none.
void CountLostCharacters(Workspace& workspace, std::string_view document);
// Counts those after the description: the document is the book's text as read for a save.
void CountLostCharactersInBody(Workspace& workspace, std::string_view document);
// Whether the body's texts pass through DecodeDocumentText: a UTF-8 or a converted book.
bool BodyNeedsDecoding(const HeaderRecord& header);
// Whether no character of the body can be lost, so it need not be counted: a body kept in its own
// single-byte page, or any single-byte body in the Unicode mode.
bool BodyLosesNothing(const Workspace& workspace);
// Whether a save with this SaveAsUtf8 must count the body's first: it would write the body in the
// working code page and its count is not known yet.
bool LostInBodyNeeded(const Workspace& workspace, bool saveAsUtf8);
// How many a save with the current SaveAsUtf8 writes as "?", once counted: a UTF-8 book saved as
// UTF-8 keeps its body's bytes, so only its description counts then.
std::size_t LostCharactersOnSave(const SourceCheck& source, bool sourceIsUtf8, bool saveAsUtf8);
// In the Unicode working mode a book in any encoding is converted to UTF-8 when read (a single-byte
// one, and one without a declaration that is not UTF-8, keep its name in SourceConvertedFrom),
// and an "ANSI" save writes the single-byte page AnsiSaveEncoding names.

// The encoding name of the platform's page for ANSI saves ("windows-1251").
std::string AnsiPageEncoding(const Platform& platform);
// The single-byte page an ANSI save of the Unicode mode writes: the one the book was read from,
// else the platform's page for ANSI saves.
std::string AnsiSaveEncoding(const Workspace& workspace);
// Decides SaveAsUtf8 / SaveCharset from the box; returns the name for the encoding attribute. In
// the Unicode mode an ANSI save names AnsiSaveEncoding.
std::string ChooseOutputEncoding(Workspace& workspace);
// Selects the first ComboBox2 entry of the charset; without one the selection stays.
void SelectCharsetEntry(Workspace& workspace, CharsetId id);
// Status panel 1 and the radio buttons after a declaration was read.
void ShowDocumentEncoding(Workspace& workspace);
// The box's controls are enabled exactly when "Fix" is not ticked.
void UpdateFixState(Workspace& workspace);

enum class CharsetAsker { ComboBox2, Other };
// Applies a charset to the fonts of the header fields (recorded as FieldsCharset).
void ApplyCharset(Workspace& workspace, CharsetAsker asker, CharsetId id);

// After the user chose another ComboBox2 entry: its charset becomes the source's and the fields'.
void ApplySelectedCharset(Workspace& workspace);
// After the user chose an output encoding: the chosen radio button is a tab stop unless "Fix" is
// ticked.
void UpdateOutputTabStop(Workspace& workspace);

}  // namespace pellimore

/*
 * Turns a file-name template such as "{authors}/{series}/{number:02} {title}" into a relative path
 * from a book's header. Parse splits the template at '/' into folders of literal and field pieces,
 * and rejects unknown fields and unbalanced braces. FieldValues computes each field's text from
 * the header, cleaned of bad file characters and optionally transliterated. BuildFolder joins a
 * folder's pieces, dropping empty fields together with the separators around them. Folders that
 * come out empty or made only of dots are left out of the path.
 */
#include "writing/name_template.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <vector>

#include "reading/series.h"
#include "text/translit.h"
#include "text/trim.h"
#include "writing/output_naming.h"

namespace pellimore {

namespace {

// Names are compared after lowering, so {Title} is accepted as well.
constexpr std::array<std::string_view, 8> kFields = {"author", "authors", "title", "series",
                                                     "number", "genre",   "lang",  "year"};

struct Piece {
  bool isField = false;
  std::string text;  // a literal's text, or the field's name
  // 0 means no padding; only the number field uses it.
  int width = 0;     // of "{number:02}"
};

using Folder = std::vector<Piece>;

struct Parsed {
  std::vector<Folder> folders;  // the last one is the file name
  std::optional<std::string> problem;
};

// "name" or "name:NN".
std::optional<Piece> FieldOf(std::string_view inside) {
  Piece piece;
  piece.isField = true;
  const std::size_t colon = inside.find(':');
  piece.text = AsciiLower(inside.substr(0, colon));
  if (std::find(kFields.begin(), kFields.end(), piece.text) == kFields.end()) return std::nullopt;
  if (colon != std::string_view::npos) {
    const std::string_view width = inside.substr(colon + 1);
    const auto [end, error] = std::from_chars(width.data(), width.data() + width.size(), piece.width);
    if (width.empty() || error != std::errc() || end != width.data() + width.size() || piece.width > 9)
      return std::nullopt;
  }
  return piece;
}

// Starts with one folder, and each '/' opens another, so a leading '/' gives an empty first folder
// and "a//b" an empty middle one. Adjacent literal characters collect in one piece. Parsing stops
// at the first problem and keeps the pieces read so far.
Parsed Parse(std::string_view text) {
  Parsed parsed;
  parsed.folders.emplace_back();
  std::size_t at = 0;
  while (at < text.size()) {
    const char c = text[at];
    if (c == '/') {
      parsed.folders.emplace_back();
      ++at;
    } else if (c == '{') {
      // The first '}' closes the field, so a nested '{' lands inside the name and fails as an
      // unknown field.
      const std::size_t close = text.find('}', at);
      if (close == std::string_view::npos) {
        parsed.problem = "unclosed {";
        return parsed;
      }
      const std::string_view inside = text.substr(at + 1, close - at - 1);
      const std::optional<Piece> field = FieldOf(inside);
      if (!field) {
        parsed.problem = "unknown field {" + std::string(inside) + "}";
        return parsed;
      }
      parsed.folders.back().push_back(*field);
      at = close + 1;
    } else if (c == '}') {
      parsed.problem = "} without {";
      return parsed;
    } else {
      Folder& folder = parsed.folders.back();
      if (folder.empty() || folder.back().isField) folder.emplace_back();
      folder.back().text += c;
      ++at;
    }
  }
  return parsed;
}

// Drops bytes 0 to 31; every byte above them stays as it is.
std::string WithoutControls(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (static_cast<unsigned char>(c) > 31) out += c;
  }
  return out;
}

// "Last F.M." of each title-info author 1 to 4 who has a last name, in order.
std::vector<std::string> AuthorPieces(const HeaderRecord& r, const CodePage& page) {
  // Each row holds the last, first and middle name of one title-info author, 1 to 4.
  const HeaderText* authors[][3] = {{&r.E_TI_ALName, &r.E_TI_AFName, &r.E_TI_AMName},
                                    {&r.E_TI_ALName2, &r.E_TI_AFName2, &r.E_TI_AMName2},
                                    {&r.E_TI_ALName3, &r.E_TI_AFName3, &r.E_TI_AMName3},
                                    {&r.E_TI_ALName4, &r.E_TI_AFName4, &r.E_TI_AMName4}};
  std::vector<std::string> pieces;
  for (const auto& names : authors) {
    std::string piece =
        AuthorWithInitials(page, TrimControls(*names[0]), TrimControls(*names[1]), TrimControls(*names[2]));
    // An author whose piece comes out empty is skipped, so later authors move up.
    if (!piece.empty()) pieces.push_back(std::move(piece));
  }
  return pieces;
}

std::string Joined(const std::vector<std::string>& pieces) {
  std::string all;
  for (const std::string& piece : pieces) all += (all.empty() ? "" : " ") + piece;
  return all;
}

std::string FirstGenre(std::string_view genres) {
  std::size_t start = 0;
  // Items are separated by ';' and the first one that trims to something wins, so "; ;sf" gives
  // "sf". The loop runs until start passes the end, so the last item is checked too.
  while (start <= genres.size()) {
    const std::size_t end = std::min(genres.find(';', start), genres.size());
    std::string genre = TrimControls(genres.substr(start, end - start));
    if (!genre.empty()) return genre;
    start = end + 1;
  }
  return {};
}

// The first four digits in a row of the title-info date: its value's year, else its text's.
std::string YearOf(std::string_view dateMarkup) {
  // run counts consecutive digits, and a match needs exactly four, so "2004-05" gives "2004",
  // while "12345 1999" skips the five-digit run and gives "1999".
  std::size_t run = 0;
  for (std::size_t i = 0; i < dateMarkup.size(); ++i) {
    run = dateMarkup[i] >= '0' && dateMarkup[i] <= '9' ? run + 1 : 0;
    if (run == 4 && (i + 1 == dateMarkup.size() || dateMarkup[i + 1] < '0' || dateMarkup[i + 1] > '9'))
      return std::string(dateMarkup.substr(i - 3, 4));
  }
  return {};
}

std::string Padded(std::string number, int width) {
  // Only the leading run of digits is padded: "3" at width 2 gives "03", and "3a" gives "03a". A
  // number that starts with no digit, or is already wide enough, stays as it is.
  const auto digits = static_cast<int>(
      std::find_if(number.begin(), number.end(), [](char c) { return c < '0' || c > '9'; }) - number.begin());
  if (digits > 0 && digits < width) number.insert(0, static_cast<std::size_t>(width - digits), '0');
  return number;
}

// Every word's first letter in upper case, as the transliterated template writes names.
std::string CapitalizedWords(std::string_view text) {
  // Only ASCII lower-case letters change. A word starts at the beginning and after a space,
  // hyphen, dot or opening bracket, so "ivan-petr o.k" becomes "Ivan-Petr O.K".
  std::string out(text);
  bool wordStart = true;
  for (char& c : out) {
    if (wordStart && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    wordStart = c == ' ' || c == '-' || c == '.' || c == '(' || c == '[';
  }
  return out;
}

class FieldValues {
 public:
  FieldValues(const HeaderRecord& header, bool transliterate, const CodePage& page)
      : m_header(header), m_transliterate(transliterate), m_page(page) {
    // Series and number come from the first level-0 entry of the raw sequence markup; when there
    // is none, both stay empty.
    const std::vector<SeriesEntry> series = ParseSeries(header.TI_SequenceRaw);
    const auto first =
        std::find_if(series.begin(), series.end(), [](const SeriesEntry& s) { return s.level == 0; });
    if (first != series.end()) {
      m_series = TrimControls(first->name);
      m_number = TrimControls(first->number);
    }
  }

  std::string Value(const Piece& field) const {
    std::string value = Raw(field);
    // Bad file characters and controls go before transliteration, the result is capitalized only
    // when transliterated, and trimming comes last.
    value = WithoutControls(RemoveBadFileChars(value));
    if (m_transliterate) value = CapitalizedWords(Transliterate(m_page, value));
    return TrimControls(value);
  }

 private:
  std::string Raw(const Piece& field) const {
    const std::string& name = field.text;
    if (name == "author" || name == "authors") {
      const std::vector<std::string> authors = AuthorPieces(m_header, m_page);
      if (name == "authors") return Joined(authors);
      return authors.empty() ? std::string() : authors.front();
    }
    if (name == "title") return TrimControls(m_header.E_TI_BookTitle);
    if (name == "series") return m_series;
    if (name == "number") return Padded(m_number, field.width);
    if (name == "genre") return FirstGenre(m_header.E_TI_Genre);
    if (name == "lang") return TrimControls(m_header.E_TI_Language);
    if (name == "year") return YearOf(m_header.TI_DateRaw);
    return {};
  }

  const HeaderRecord& m_header;
  bool m_transliterate;
  // Header and page are held by reference, so both must outlive this object.
  const CodePage& m_page;
  std::string m_series;
  std::string m_number;
};

bool EndsWithOpening(std::string_view text, char closing) {
  return !text.empty() && ((closing == ')' && text.back() == '(') || (closing == ']' && text.back() == '['));
}

// One folder (or the name) with its empty fields and their separators dropped.
std::string BuildFolder(const Folder& pieces, const FieldValues& values) {
  std::vector<std::string> texts;
  std::vector<bool> dropped(pieces.size(), false);
  for (const Piece& piece : pieces)
    texts.push_back(piece.isField ? values.Value(piece) : WithoutControls(RemoveBadFileChars(piece.text)));
  // lastField stays at pieces.size() when the folder has no field.
  std::size_t lastField = pieces.size();
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    if (pieces[i].isField) lastField = i;
  }
  // An empty field is dropped along with the piece right after it. When that piece starts with ')'
  // or ']' and the literal before ends with the matching opener, the opener goes too: in "{title}
  // ({year})" with no year, " (" loses its '(' and ")" is dropped, giving "Title". An empty last
  // field also drops the literal before it, so "{authors} - {title}" with no title gives just the
  // authors.
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    if (!pieces[i].isField || !texts[i].empty()) continue;
    dropped[i] = true;
    const bool textAfter = i + 1 < pieces.size();
    const bool textBefore = i > 0 && !pieces[i - 1].isField;
    if (textAfter) {
      dropped[i + 1] = true;
      const char closing = texts[i + 1].front();
      if (textBefore && EndsWithOpening(texts[i - 1], closing)) texts[i - 1].pop_back();
    }
    if (i == lastField && textBefore) dropped[i - 1] = true;
  }
  std::string folder;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    if (!dropped[i]) folder += texts[i];
  }
  return TrimControls(folder);
}

// True for an empty text as well, so empty folders are skipped.
bool OnlyDots(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c == '.'; });
}

}  // namespace

std::optional<std::string> NameTemplateProblem(std::string_view text) {
  Parsed parsed = Parse(text);
  // A parse problem is reported before emptiness; a template that trims to nothing counts as a
  // problem only when it parses.
  if (!parsed.problem && TrimControls(text).empty()) return "the template is empty";
  return parsed.problem;
}

std::string TemplateTargetName(const HeaderRecord& header, std::string_view text, bool transliterate,
                               const CodePage& page) {
  // An invalid template yields an empty name.
  const Parsed parsed = Parse(text);
  if (parsed.problem) return {};
  const FieldValues values(header, transliterate, page);
  std::string path;
  // Every part but the last is a folder followed by '/'. Parts that build to empty or only dots
  // are skipped, so no "." or ".." reaches the path. A skipped file name leaves the path ending in
  // '/'.
  for (std::size_t i = 0; i + 1 < parsed.folders.size(); ++i) {
    const std::string folder = BuildFolder(parsed.folders[i], values);
    if (OnlyDots(folder)) continue;
    path += folder;
    path += '/';
  }
  const std::string name = BuildFolder(parsed.folders.back(), values);
  if (!OnlyDots(name)) path += name;
  return path;
}

}  // namespace pellimore

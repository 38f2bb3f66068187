#include <algorithm>
#include <cstdio>
#include <iostream>
#include <string_view>

#include "commands.h"
#include "sources/library_walk.h"
#include "text/codepage.h"

namespace pellimore::inspect {

namespace {

// text (well-formed UTF-8) as a JSON string, escaped as the JSON library escapes it: quote,
// backslash and control characters.
bool NeedsEscape(unsigned char byte) { return byte < 0x20 || byte == '"' || byte == '\\'; }

void AppendJsonString(std::string& out, std::string_view text) {
  out += '"';
  // Most paths need no escape: one pass to tell, one append.
  if (std::none_of(text.begin(), text.end(),
                   [](char c) { return NeedsEscape(static_cast<unsigned char>(c)); })) {
    out.append(text);
    out += '"';
    return;
  }
  std::size_t plain = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (!NeedsEscape(byte)) continue;
    out.append(text, plain, i - plain);
    plain = i + 1;
    switch (byte) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\f':
        out += "\\f";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default: {
        char escaped[8];
        std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
        out += escaped;
      }
    }
  }
  out.append(text, plain);
  out += '"';
}

void AppendPath(std::string& out, const CodePage& page, const FilePath& path) {
  if (IsWellFormedUtf8(path.View())) {
    AppendJsonString(out, path.View());
  } else {
    AppendJsonString(out, WorkingToUtf8(page, path.View()));
  }
}

// Hands what is appended to standard output in pieces of about 64 KiB.
void FlushWhenFull(std::string& out, bool always = false) {
  if (!always && out.size() < 64 * 1024) return;
  std::fwrite(out.data(), 1, out.size(), stdout);
  out.clear();
}

// paths as a JSON array, laid out as Print lays out an array inside the top-level object. A
// library of 100,000 books is written this way without building a JSON tree of its paths.
void WritePathArray(std::string& out, const CodePage& page, const std::vector<FilePath>& paths) {
  if (paths.empty()) {
    out += "[]";
    return;
  }
  out += "[\n";
  for (std::size_t i = 0; i < paths.size(); ++i) {
    out += "    ";
    AppendPath(out, page, paths[i]);
    out += i + 1 < paths.size() ? ",\n" : "\n";
    FlushWhenFull(out);
  }
  out += "  ]";
}

}  // namespace

// scan FOLDER [--zip]: what the library walk finds, in the order it finds it, and the folders
// it reports on the way. The books go out as the walk finds them, so a library of 100,000 books
// is never held as a list.
int RunScan(const std::vector<std::string>& args, const Platform& platform) {
  if (args.empty() || args.size() > 2 || (args.size() == 2 && args[1] != "--zip")) {
    std::cerr << "usage: pellimore-inspect scan FOLDER [--zip]\n";
    return 2;
  }
  const CodePage& page = platform.codePage;
  LibraryWalk walk(true, args.size() == 2);
  std::vector<FilePath> folders;
  walk.onFolder = [&folders](const FilePath& folder) { folders.push_back(folder); };
  std::string out = "{\n  \"found\": [";
  bool anyFound = false;
  FilePath path;
  walk.onBookFile = [&](const FilePath& folder, std::string_view name) {
    out += anyFound ? ",\n    " : "\n    ";
    anyFound = true;
    path = folder;
    path += FilePath(name);
    AppendPath(out, page, path);
    FlushWhenFull(out);
  };
  const FilePath root = WithTrailingBackslash(FilePath(args[0]));
  walk.SearchFolder(root, true);
  out += anyFound ? "\n  ]" : "]";
  out += ",\n  \"folders\": ";
  WritePathArray(out, page, folders);
  out += walk.IncludeZip ? ",\n  \"includeZip\": true" : ",\n  \"includeZip\": false";
  out += ",\n  \"root\": ";
  AppendPath(out, page, root);
  out += "\n}\n";
  FlushWhenFull(out, true);
  return 0;
}

}  // namespace pellimore::inspect

/*
 * Builds the synthetic FictionBook files the benchmarks read and save, and keeps them in one
 * temporary folder per process. MakeBook runs a fresh BookWriter whose Mersenne Twister starts
 * from a fixed seed. Make draws every picture first, then writes the header and random paragraphs
 * up to the target size, and appends the pictures after the body. Because the pictures are drawn
 * first, their count also changes the paragraph text. BookOf and BookLabel turn benchmark
 * arguments into options and a label, and WriteBook saves a book into the shared folder that
 * Scratch returns.
 */
#include "benchmark_book.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <vector>

#include "text/charset.h"
#include "text/codepage.h"

namespace pellimore::bench {

namespace {

namespace fs = std::filesystem;

// Picture writes only whole 76-character lines, so each picture goes a little past this: 2,097,152
// / 76 rounds up to 27,595 lines, which is 2,097,220 characters plus a line end after each line.
constexpr std::size_t kPictureSize = 2 * 1024 * 1024;  // base64 bytes of each picture
constexpr std::size_t kBase64Line = 76;

class BookWriter {
 public:
  explicit BookWriter(const BookOptions& options)
      : m_options(options), m_eol(options.lf ? "\n" : "\r\n"), m_random(2024) {}

  std::string Make() {
    std::vector<std::string> pictures;
    // fixed adds up the bytes that come after the paragraphs, so the paragraph loop stops once the
    // finished book would reach options.size.
    std::size_t fixed = 0;
    for (int i = 0; i < m_options.pictures; ++i) {
      pictures.push_back(Picture(i));
      fixed += pictures.back().size();
    }
    const std::string tail = "</section>" + m_eol + "</body>" + m_eol;
    const std::string end = "</FictionBook>" + m_eol;
    fixed += tail.size() + end.size();

    std::string book;
    // The book ends up past options.size by as much as one paragraph and its empty line, so the
    // reservation adds a margin to the target.
    book.reserve(m_options.size + 4096);
    book += Header();
    book += "<body>" + m_eol + "<title><p>" + Text("\xD7\xE0\xF1\xF2\xFC \xEF\xE5\xF0\xE2\xE0\xFF") +
            "</p></title>" + m_eol + "<section>" + m_eol;
    while (book.size() + fixed < m_options.size) AppendParagraph(book);
    book += tail;
    for (const std::string& picture : pictures) book += picture;
    return book + end;
  }

 private:
  // Text of windows-1251 in the book's encoding.
  std::string Text(std::string_view cp1251) const {
    // With utf8 off the bytes pass through unchanged, so every non-ASCII literal in the writer
    // goes through here to match the declared encoding.
    return m_options.utf8 ? WorkingToUtf8(CodePage(1251), cp1251) : std::string(cp1251);
  }

  // The XML declaration names the same encoding that Text produces, and the cover page points at
  // the id that Picture(0) writes.
  std::string Header() const {
    const std::vector<std::string> lines = {
        std::string("<?xml version=\"1.0\" encoding=\"") + (m_options.utf8 ? "utf-8" : "windows-1251") +
            "\"?>",
        "<FictionBook xmlns=\"http://www.gribuser.ru/xml/fictionbook/2.0\" "
        "xmlns:l=\"http://www.w3.org/1999/xlink\">",
        "<description>",
        "<title-info>",
        "<genre>prose_classic</genre>",
        Text("<author><first-name>\xCB\xE5\xE2</"
             "first-name><middle-name>\xCD\xE8\xEA\xEE\xEB\xE0\xE5\xE2\xE8\xF7"
             "</middle-name><last-name>\xD2\xEE\xEB\xF1\xF2\xEE\xE9</last-name></author>"),
        Text("<book-title>\xC0\xED\xED\xE0 \xCA\xE0\xF0\xE5\xED\xE8\xED\xE0</book-title>"),
        Text("<annotation><p>\xD0\xEE\xEC\xE0\xED \xEE \xEB\xFE\xE1\xE2\xE8.</p></annotation>"),
        "<date value=\"1878-01-01\">1878</date>",
        "<coverpage><image l:href=\"#picture0.jpg\"/></coverpage>",
        "<lang>ru</lang>",
        Text("<sequence name=\"\xD1\xEE\xE1\xF0\xE0\xED\xE8\xE5\" number=\"9\"/>"),
        "</title-info>",
        "<document-info>",
        "<author><nickname>Vitmaier</nickname></author>",
        "<program-used>FB Tools</program-used>",
        "<date value=\"2005-02-02\">2005-02-02</date>",
        "<id>BCE820CD-C703-4AC8-BBBB-89FB5BB2C040</id>",
        "<version>1.0</version>",
        "</document-info>",
        "</description>",
    };
    std::string header;
    for (const std::string& line : lines) header += line + m_eol;
    return header;
  }

  void AppendParagraph(std::string& book) {
    static const char* const kWords[] = {"\xE8",
                                         "\xE2",
                                         "\xED\xE5",
                                         "\xF7\xF2\xEE",
                                         "\xEE\xED",
                                         "\xED\xE0",
                                         "\xFF",
                                         "\xF1",
                                         "\xF1\xEA\xE0\xE7\xE0\xEB",
                                         "\xE4\xEE\xEC",
                                         "\xE3\xEE\xE4\xE0",
                                         "\xEA\xEE\xE3\xE4\xE0",
                                         "\xCC\xEE\xF1\xEA\xE2\xE0",
                                         "\xEA\xED\xFF\xE7\xFC",
                                         "\xE2\xEE\xE9\xED\xE0",
                                         "\xEC\xE8\xF0"};
    // The word list is filled on the first call and kept for the writer's lifetime, so each word
    // is converted only once.
    if (m_words.empty()) {
      for (const char* word : kWords) m_words.push_back(Text(word));
      m_emphasis = Text("<emphasis>\xF2\xE5\xEA\xF1\xF2</emphasis>");
    }
    book += "<p>";
    // Each paragraph has 20 to 80 tokens, because m_random() % 61 runs from 0 to 60.
    const int count = 20 + static_cast<int>(m_random() % 61);
    for (int i = 0; i < count; ++i) {
      if (i > 0) book += ' ';
      // Out of 40 values, 0 gives an emphasis and 1 gives a note link; the other 38 draw a second
      // number to choose the word, so the order of draws fixes the text.
      switch (m_random() % 40) {
        case 0:
          book += m_emphasis;
          break;
        case 1:
          book += "<a l:href=\"#n1\" type=\"note\">[1]</a>";
          break;
        default:
          book += m_words[m_random() % m_words.size()];
      }
    }
    book += "</p>" + m_eol;
    // About one paragraph in 25 is followed by an empty line.
    if (m_random() % 25 == 0) book += "<empty-line/>" + m_eol;
  }

  std::string Picture(int index) {
    static const char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string picture =
        "<binary id=\"picture" + std::to_string(index) + ".jpg\" content-type=\"image/jpeg\">";
    for (std::size_t written = 0; written < kPictureSize; written += kBase64Line) {
      for (std::size_t i = 0; i < kBase64Line; ++i) picture += kBase64[m_random() % 64];
      picture += m_eol;
    }
    return picture + "</binary>" + m_eol;
  }

  BookOptions m_options;
  std::string m_eol;
  std::mt19937 m_random;
  std::vector<std::string> m_words;
  std::string m_emphasis;
};

}  // namespace

// A new writer restarts the random sequence, so equal options give equal bytes on every call.
std::string MakeBook(const BookOptions& options) { return BookWriter(options).Make(); }

// Only the encoding and the line ends come from the arguments; size and pictures keep their
// defaults.
BookOptions BookOf(const benchmark::State& state) {
  BookOptions options;
  options.utf8 = state.range(0) != 0;
  options.lf = state.range(1) != 0;
  return options;
}

std::string BookLabel(const BookOptions& options) {
  // Integer division truncates: 20,480 KB shows as "20M", 20 KB as "20K" and 1,500 KB as "1M".
  const std::size_t kilobytes = options.size / 1024;
  const std::string size =
      kilobytes >= 1024 ? std::to_string(kilobytes / 1024) + "M" : std::to_string(kilobytes) + "K";
  return std::string(options.utf8 ? "utf-8" : "1251") + (options.lf ? " lf " : " crlf ") + size;
}

pellimore::Platform CyrillicPlatform() {
  pellimore::Platform platform;
  platform.codePage = pellimore::CodePage(1251);
  return platform;
}

ScratchFolder::ScratchFolder() {
  // The process id keeps overlapping runs in separate folders.
  m_path = (fs::temp_directory_path() / ("pellimore-benchmark-" + std::to_string(::getpid()))).string();
  fs::create_directories(m_path);
}

// The error_code overload stops a failed removal from throwing out of the destructor.
ScratchFolder::~ScratchFolder() {
  std::error_code error;
  fs::remove_all(m_path, error);
}

std::string ScratchFolder::Path(const std::string& name) const { return m_path + "/" + name; }

std::string ScratchFolder::WriteBook(const std::string& name, const BookOptions& options) const {
  const std::string path = Path(name);
  const std::string book = MakeBook(options);
  std::ofstream(path, std::ios::binary).write(book.data(), static_cast<std::streamsize>(book.size()));
  return path;
}

// The folder is created on the first call and removed when static objects are destroyed at exit.
const ScratchFolder& Scratch() {
  static const ScratchFolder folder;
  return folder;
}

}  // namespace pellimore::bench

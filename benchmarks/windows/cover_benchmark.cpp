// Decoding the cover of a 20 MB book whose picture stands at its end (reading the book again,
// finding the binary, base64, and the JPEG decoder scaling to the thumbnail), against opening the same book
// in the same run: the cover view does this only while the Description page is shown, after the
// book has opened.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <filesystem>
#include <fstream>

#include "../side_by_side.h"
#include "reading/book_loading.h"
#include "reading/cover.h"
#include "reading/description_reader.h"
#include "text/user_prompt.h"
#include "windows/cover_view.h"

namespace {

namespace fs = std::filesystem;

// A 1200 x 1800 picture with some detail, as JPEG.
QByteArray CoverJpeg() {
  // 30-pixel squares, 40 across and 60 down, each with a colour taken from its position, give the
  // JPEG 2,400 distinct blocks to encode rather than one flat area.
  QImage image(1200, 1800, QImage::Format_RGB32);
  QPainter painter(&image);
  for (int y = 0; y < image.height(); y += 30) {
    for (int x = 0; x < image.width(); x += 30)
      painter.fillRect(x, y, 30, 30, QColor((x * 7) % 256, (y * 3) % 256, (x + y) % 256));
  }
  painter.end();
  QByteArray jpeg;
  QBuffer buffer(&jpeg);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "JPEG", 90);
  return jpeg;
}

// Writes the book once per process: a windows-1251 header that names cover.jpg as its cover page,
// a body of one repeated paragraph, and the picture as a binary element at the very end, so
// reaching the cover means passing the whole body.
struct CoverBook {
  fs::path path =
      fs::temp_directory_path() / ("pellimore-bench-cover-" + std::to_string(::getpid()) + ".fb2");
  std::size_t coverBytes = 0;
  CoverBook() {
    const QByteArray jpeg = CoverJpeg();
    coverBytes = static_cast<std::size_t>(jpeg.size());
    std::ofstream out(path, std::ios::binary);
    out << "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n"
           "<FictionBook xmlns=\"http://www.gribuser.ru/xml/fictionbook/2.0\" "
           "xmlns:l=\"http://www.w3.org/1999/xlink\">\r\n<description><title-info><genre>sf</genre>"
           "<author><last-name>Author</last-name></author><book-title>Cover</book-title>"
           "<coverpage><image l:href=\"#cover.jpg\"/></coverpage><lang>ru</lang></title-info>"
           "<document-info><id>1</id><version>1.0</version></document-info></"
           "description>\r\n<body><section>\r\n";
    const std::string paragraph =
        "<p>\xD2\xE5\xEA\xF1\xF2 \xEA\xED\xE8\xE3\xE8, <emphasis>\xF1\xEB\xEE\xE2\xEE</emphasis>.</p>\r\n";
    // The body stops once it reaches 20 MiB minus four thirds of the JPEG's size, which is about
    // its base64 length, so the file ends up near 20 MiB; a 300,000-byte JPEG leaves 400,000 bytes
    // for base64, and the body stops near 20,571,520 bytes.
    for (std::size_t written = 0; written < 20 * 1024 * 1024 - 4 * coverBytes / 3;
         written += paragraph.size())
      out << paragraph;
    out << "</section></body>\r\n<binary id=\"cover.jpg\" content-type=\"image/jpeg\">\r\n";
    const QByteArray base64 = jpeg.toBase64();
    // The base64 text goes out in lines of 76 characters, each ending in CR LF; the last line can
    // be shorter.
    for (qsizetype at = 0; at < base64.size(); at += 76) out << base64.mid(at, 76).toStdString() << "\r\n";
    out << "</binary>\r\n</FictionBook>\r\n";
  }
  ~CoverBook() {
    std::error_code ignored;
    fs::remove(path, ignored);
  }
};

void BM_CoverDecodeVersusOpening(benchmark::State& state) {
  // Static, so the book is written on the first call and removed at process exit.
  static const CoverBook book;
  pellimore::SilentPrompt prompt;
  pellimore::Workspace workspace;
  workspace.platform.codePage = pellimore::CodePage(1251);
  workspace.prompt = &prompt;
  // Opening the book once before the timed pairs fills workspace.header; the copy supplies the
  // book to reload and the cover page reference for each decode.
  pellimore::GetDescription(workspace, pellimore::FilePath(book.path.string()));
  const pellimore::HeaderRecord header = workspace.header;
  QImage thumbnail;
  pellimore::bench::SideBySide(
      state,
      [&] {
        // Each timed turn reads the book's bytes again, finds the binary whose id comes from the
        // cover page reference, and decodes it; cover is used directly, relying on the picture the
        // book above always holds.
        const auto cover = pellimore::FindCoverPicture(pellimore::ReloadCurrentBookBytes(header),
                                                       pellimore::CoverPictureId(header.E_CoverPage));
        QSize size;
        // The thumbnail is kept outside the lambda so that its width can be reported after the
        // runs.
        thumbnail = pellimore::CoverThumbnail(
            QByteArray(cover->data.data(), static_cast<qsizetype>(cover->data.size())), 72, &size);
      },
      [&] { pellimore::GetDescription(workspace, pellimore::FilePath(book.path.string())); });
  // The size of the JPEG itself in KiB, not of its base64 text.
  state.counters["cover_kb"] = static_cast<double>(book.coverBytes) / 1024;
  state.counters["thumbnail_width"] = thumbnail.width();
}
BENCHMARK(BM_CoverDecodeVersusOpening)->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

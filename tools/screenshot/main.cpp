// Draws the program's windows offscreen and saves them as PNG pictures:
//   pellimore-screenshot OUTPUT.png [BOOK]   the main window with a book open
//   pellimore-screenshot --batch OUTPUT.png  the batch run window over the main window after a run
// With --russian first, the windows are in Russian. A small sample library is written to a
// temporary folder and used where no BOOK is given. The program's settings are kept in that
// folder too, and its data is read from the build tree.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPixmap>
#include <QTabWidget>
#include <QTemporaryDir>
#include <cstdio>
#include <string>

#include "settings/window_settings.h"
#include "text/charset.h"
#include "text/codepage.h"
#include "text/platform.h"
#include "windows/batch_run_window.h"
#include "windows/main_window.h"
#include "windows/text_bridge.h"
#include "writing/zip_archive_writer.h"

namespace {

// One book of the sample library. When zipped is set, fileName names the archive, and the book
// inside it takes the same name ending in ".fb2".
struct SampleBook {
  const char* fileName;
  const char* first;
  const char* middle;
  const char* last;
  const char* title;
  const char* genres;  // the genre elements
  bool zipped;
};

// The first entry is the book opened when no BOOK is given, so it is kept as a plain .fb2.
const SampleBook kSampleBooks[] = {
    {"Tolstoy_L._Vojna_I_Mir.fb2", "Лев", "Николаевич", "Толстой", "Война и мир",
     "<genre>prose_classic</genre><genre>prose_history</genre>", false},
    {"Chekhov_A._Rasskazy.fb2", "Антон", "Павлович", "Чехов", "Рассказы", "<genre>prose_classic</genre>",
     false},
    {"Gogol_N._Mertvye_Dushi.zip", "Николай", "Васильевич", "Гоголь", "Мёртвые души",
     "<genre>prose_classic</genre>", true},
    {"Pushkin_A._Evgenij_Onegin.fb2", "Александр", "Сергеевич", "Пушкин", "Евгений Онегин",
     "<genre>poetry</genre>", false},
};

// Builds a small FictionBook declared as UTF-8, with CRLF line ends. Only the genres, author names
// and title differ between books. The annotation, document info and body are the same for all of
// them.
std::string BookText(const SampleBook& book) {
  return std::string(
             "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
             "<FictionBook xmlns=\"http://www.gribuser.ru/xml/fictionbook/2.0\">\r\n"
             "<description>\r\n"
             "<title-info>\r\n") +
         book.genres + "\r\n<author><first-name>" + book.first + "</first-name><middle-name>" + book.middle +
         "</middle-name><last-name>" + book.last + "</last-name></author>\r\n<book-title>" + book.title +
         "</book-title>\r\n"
         "<annotation><p>Роман-эпопея о русском обществе в эпоху войн против Наполеона.</p></annotation>\r\n"
         "<lang>ru</lang>\r\n"
         "</title-info>\r\n"
         "<document-info>\r\n"
         "<author><first-name>Иван</first-name><last-name>Петров</last-name></author>\r\n"
         "<program-used>Pellimore</program-used>\r\n"
         "<date value=\"2008-02-01\">1 February 2008</date>\r\n"
         "<src-url>http://example.org/books/1</src-url>\r\n"
         "<id>B2F3C2A1-0D4E-4F7B-9C61-3A1E5D7F2B90</id>\r\n"
         "<version>1.1</version>\r\n"
         "</document-info>\r\n"
         "</description>\r\n"
         "<body><section><p>Eh bien, mon prince.</p></section></body>\r\n"
         "</FictionBook>\r\n";
}

// True only when the file opened and every byte was written.
bool WriteBytes(const QString& path, const std::string& bytes) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly) &&
         file.write(bytes.data(), static_cast<qint64>(bytes.size())) == static_cast<qint64>(bytes.size());
}

// The sample library under root; returns the path of its first book.
QString WriteSampleLibrary(const QString& root, const pellimore::CodePage& page) {
  // The books go into a "Library" folder under root, created along with any missing parents.
  const QDir folder(QDir(root).filePath(QStringLiteral("Library")));
  QDir().mkpath(folder.path());
  for (const SampleBook& book : kSampleBooks) {
    std::string bytes = BookText(book);
    if (book.zipped) {
      std::string entry = book.fileName;
      // Swaps the last four characters for ".fb2". For example, "Gogol_N._Mertvye_Dushi.zip" gets
      // the entry "Gogol_N._Mertvye_Dushi.fb2".
      entry.replace(entry.size() - 4, 4, ".fb2");
      bytes = pellimore::BuildOneEntryArchive(page, pellimore::FilePath(entry), bytes);
    }
    WriteBytes(folder.filePath(QString::fromUtf8(book.fileName)), bytes);
  }
  return folder.filePath(QString::fromUtf8(kSampleBooks[0].fileName));
}

// The run window over the main window, as the user sees them.
QPixmap DrawRunOverWindow(pellimore::TForm1& window, pellimore::BatchRunWindow& run) {
  // Centres the dialog on the window. For a 1000×700 window and a 400×300 dialog, it is placed at
  // (300, 200).
  QPixmap picture = window.grab();
  const QPixmap dialog = run.grab();
  const QPoint at((picture.width() - dialog.width()) / 2, (picture.height() - dialog.height()) / 2);
  QPainter painter(&picture);
  painter.drawPixmap(at, dialog);
  painter.setPen(window.palette().color(QPalette::Shadow));
  // The rectangle grows by one pixel at the top and left. With a one-pixel pen this draws a frame
  // just outside the dialog, in the palette's shadow colour.
  painter.drawRect(QRect(at, dialog.size()).adjusted(-1, -1, 0, 0));
  return picture;
}

bool RunBatchOverLibrary(pellimore::TForm1& window) {
  // Adds every listed book to the batch, shows the third tab of PageControl2, then starts the run.
  window.action(QStringLiteral("Act_AddAllToBatch"))->trigger();
  window.findChild<QTabWidget*>(QStringLiteral("PageControl2"))->setCurrentIndex(2);
  window.action(QStringLiteral("Act_StartBatch"))->trigger();
  pellimore::BatchRunWindow* run = window.runWindow();
  if (!run) return false;
  // Waits at most 60 seconds, handling events 50 ms at a time, then handles events once more so
  // the finished state is painted. Returns true only if the run has ended.
  QElapsedTimer clock;
  clock.start();
  while (run->running() && clock.elapsed() < 60000) QApplication::processEvents(QEventLoop::AllEvents, 50);
  QApplication::processEvents();
  return !run->running();
}

int Usage() {
  std::fprintf(stderr,
               "usage: pellimore-screenshot [--russian] OUTPUT.png [BOOK]\n"
               "       pellimore-screenshot [--russian] --batch OUTPUT.png\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  // Must be set before QApplication is constructed, because the platform plugin is chosen then.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  QApplication::setApplicationDisplayName(QStringLiteral("Pellimore"));
  QStringList arguments = QApplication::arguments().mid(1);
  // "--russian" is recognised only before "--batch". For example, "--batch --russian OUT.png"
  // leaves two arguments where batch allows one, and prints the usage.
  const bool russian = !arguments.isEmpty() && arguments.front() == QStringLiteral("--russian");
  if (russian) arguments.removeFirst();
  const bool batch = !arguments.isEmpty() && arguments.front() == QStringLiteral("--batch");
  if (batch) arguments.removeFirst();
  if (arguments.isEmpty() || arguments.size() > (batch ? 1 : 2)) return Usage();

  pellimore::Platform platform;
  // Fixed values, so the pictures come out the same on every host.
  platform.codePage = pellimore::CodePage(1251);
  platform.shortDateFormat = "dd.MM.yyyy";
  platform.decimalMark = '.';

  const QString output = QFileInfo(arguments[0]).absoluteFilePath();
  // The folder and everything written into it are removed when temporary is destroyed at the end
  // of main.
  QTemporaryDir temporary(QDir::temp().filePath(QStringLiteral("pellimore-XXXXXX")));
  const pellimore::FilePath root = pellimore::QStringToPath(temporary.path());
  // The program files sit under the temporary folder, except the data, which comes from the build
  // tree.
  const pellimore::AppFolders folders{root / "bin", pellimore::FilePath(PELLIMORE_BUILT_DATA_DIR),
                                      root / "config"};
  std::filesystem::create_directories(folders.executableFolder.Bytes());
  // With --batch no BOOK can be given, so a batch run always works on the sample library.
  const QString book = arguments.size() > 1 ? QFileInfo(arguments[1]).absoluteFilePath()
                                            : WriteSampleLibrary(temporary.path(), platform.codePage);
  pellimore::WindowSettings settings;
  // lang true selects English, as the Act_SelLangEn control shows.
  settings.lang = !russian;
  if (batch) {
    // Renamed by the Cyrillic template into a folder of their own.
    std::filesystem::create_directories((root / "Sorted").Bytes());
    // All books go into one "Sorted" folder because subfolders are turned off.
    settings.save.E_Dir_To_Save = root / "Sorted/";
    settings.save.ChBSubfolders = false;
  }
  // A settings file is written only for Russian or batch pictures. It is written before the window
  // is built with the same folders.
  if (russian || batch) {
    if (!batch) settings.save.E_Dir_To_Save = pellimore::QStringToPath(QDir::currentPath()) + "/";
    pellimore::SaveSettingsFile(pellimore::SettingsFilePath(folders), settings, platform.codePage);
  }

  pellimore::TForm1 window(platform, folders);
  // Nothing may wait for an answer offscreen: a question is answered "Cancel" and reported.
  window.dialogs().setScripted(true);
  window.show();
  // The book must appear in the Files page list. Otherwise nothing is opened, and the program
  // stops with exit code 1.
  if (!window.SelectFileInFilesPage(book)) {
    std::fprintf(stderr, "the book is not listed: %s\n", qPrintable(book));
    return 1;
  }
  // Opens the selected book, then handles events so the window shows it before it is grabbed.
  window.action(QStringLiteral("Act_GetFile"))->trigger();
  QApplication::processEvents();

  QPixmap picture;
  if (batch) {
    if (!RunBatchOverLibrary(window)) {
      std::fprintf(stderr, "the batch run did not end\n");
      return 1;
    }
    // runWindow is not null here, because RunBatchOverLibrary returns true only after finding the
    // window.
    picture = DrawRunOverWindow(window, *window.runWindow());
  } else {
    picture = window.grab();
  }
  // Questions that were answered by script are listed on standard error. They do not stop the
  // picture from being saved.
  for (const auto& question : window.dialogs().asked()) {
    std::fprintf(stderr, "asked: %s\n", qPrintable(question.text));
  }
  if (!picture.save(output, "PNG")) {
    std::fprintf(stderr, "cannot write %s\n", qPrintable(output));
    return 1;
  }
  // Prints the absolute output path in the local file-name encoding.
  std::printf("%s\n", QFile::encodeName(output).constData());
  return 0;
}

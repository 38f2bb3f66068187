#include <QApplication>
#include <QCommandLineParser>
#include <QLocale>
#include <stdexcept>
#include <string_view>

#include "pellimore_version.h"
#include "text/charset.h"
#include "text/codepage.h"
#include "text/platform.h"
#include "windows/main_window.h"
#include "windows/program_icon.h"

namespace {

// The working code page is the Unicode mode on a UTF-8 locale, else the system's ANSI page; a
// multi-byte page (932, 936, 949, 950) cannot hold the core's single-byte texts, so such a system
// works in 1252, and its documents are declared in the page their bytes are really in.
pellimore::Platform SystemPlatform() {
  pellimore::Platform platform;
  int codePage = pellimore::DefaultWorkingCodePage();
  try {
    platform.codePage = pellimore::CodePage(codePage);
  } catch (const std::invalid_argument&) {
    codePage = 1252;
    platform.codePage = pellimore::CodePage(codePage);
  }
  platform.shortDateFormat = pellimore::SystemShortDateFormat();
  const QString mark = QLocale::system().decimalPoint();
  platform.decimalMark = mark.size() == 1 ? mark.front().toLatin1() : '.';
  return platform;
}

// Reads the command line: exits after printing the help or the version, otherwise returns the
// book or folder to open (or nothing).
QString ReadCommandLine(const QCoreApplication& application) {
  QCommandLineParser parser;
  parser.setApplicationDescription(QStringLiteral("Editor for the header of FictionBook 2 e-books."));
  parser.addHelpOption();
  parser.addVersionOption();
  parser.addPositionalArgument(QStringLiteral("book"),
                               QStringLiteral("A book (.fb2, .fb2.zip, .fbz) or a folder to show."),
                               QStringLiteral("[book]"));
  parser.process(application);
  const QStringList books = parser.positionalArguments();
  return books.isEmpty() ? QString() : books.front();
}

// Help and version are answered before the window system starts, so they work without a display.
bool AsksForHelpOrVersion(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "--") break;
    if (argument == "-h" || argument == "--help" || argument == "--help-all" || argument == "-v" ||
        argument == "--version")
      return true;
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication::setApplicationName(QStringLiteral("Pellimore"));
  QCoreApplication::setApplicationVersion(QLatin1String(pellimore::kPellimoreVersion));
  if (AsksForHelpOrVersion(argc, argv)) {
    const QCoreApplication application(argc, argv);
    ReadCommandLine(application);  // prints and exits
  }
  // Fractional screen scales (125 %, 150 %) are used as they are; the icons are SVG and stay sharp.
  QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
  QApplication application(argc, argv);
  QApplication::setApplicationDisplayName(QStringLiteral("Pellimore"));
  QApplication::setDesktopFileName(QStringLiteral("org.pellimore.Pellimore"));
  QApplication::setWindowIcon(pellimore::ProgramIcon());

  const QString book = ReadCommandLine(application);

  pellimore::TForm1 window(SystemPlatform());
  window.show();
  if (!book.isEmpty()) window.OpenFromCommandLine(book);
  return QApplication::exec();
}

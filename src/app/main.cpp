#include <QApplication>
#include <QCommandLineParser>
#include <QLocale>
#include <clocale>
#include <stdexcept>

#include "text/charset.h"
#include "text/codepage.h"
#include "text/platform.h"
#include "windows/main_window.h"
#include "windows/program_icon.h"

namespace {

// The working code page is the system's ANSI page; a multi-byte page (932, 936, 949, 950)
// cannot hold the core's single-byte texts, so such a system works in 1252, and its documents
// are declared in the page their bytes are really in.
void SetUpPlatform() {
  int codePage = pellimore::SystemAnsiCodePage();
  try {
    pellimore::SetWorkingCodePage(codePage);
  } catch (const std::invalid_argument&) {
    codePage = 1252;
    pellimore::SetWorkingCodePage(codePage);
  }
  pellimore::SetSystemEncodingName(pellimore::EncodingFromCodePage(codePage).substr(0, 20));
  pellimore::SetShortDateFormat(pellimore::SystemShortDateFormat());
  const QString mark = QLocale::system().decimalPoint();
  pellimore::SetDecimalMark(mark.size() == 1 ? mark.front().toLatin1() : '.');
}

// The book or folder named on the command line, or empty.
QString BookArgument(const QApplication& application) {
  QCommandLineParser arguments;
  arguments.setApplicationDescription(QStringLiteral("Editor for the header of FictionBook 2 e-books."));
  arguments.addHelpOption();
  arguments.addVersionOption();
  arguments.addPositionalArgument(QStringLiteral("book"),
                                  QStringLiteral("A book (.fb2, .fb2.zip, .fbz) or a folder to show."),
                                  QStringLiteral("[book]"));
  arguments.process(application);
  const QStringList books = arguments.positionalArguments();
  return books.isEmpty() ? QString() : books.front();
}

}  // namespace

int main(int argc, char** argv) {
  // Fractional screen scales (125 %, 150 %) are used as they are; the icons are SVG and stay sharp.
  QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
  QApplication application(argc, argv);
  // Qt takes the whole locale from the environment; number formatting in the core must keep
  // the point, the user's decimal mark is handled explicitly.
  std::setlocale(LC_NUMERIC, "C");
  QApplication::setApplicationName(QStringLiteral("Pellimore"));
  QApplication::setApplicationDisplayName(QStringLiteral("Pellimore"));
  QApplication::setApplicationVersion(QStringLiteral(PELLIMORE_VERSION));
  QApplication::setDesktopFileName(QStringLiteral("org.pellimore.Pellimore"));
  QApplication::setWindowIcon(pellimore::ProgramIcon());
  const QString book = BookArgument(application);

  SetUpPlatform();
  pellimore::TForm1 window;
  window.show();
  if (!book.isEmpty()) window.OpenFromCommandLine(book);
  return QApplication::exec();
}

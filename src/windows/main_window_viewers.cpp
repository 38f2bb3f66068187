// The viewers of the main window: the new header, "View", the log, help and about.
#include <QAction>
#include <QFileInfo>
#include <QListWidget>
#include <QScreen>
#include <QUrl>
#include <exception>

#include "windows/about_box.h"
#include "windows/desktop_services.h"
#include "windows/header_viewer.h"
#include "windows/help_window.h"
#include "windows/log_viewer.h"
#include "windows/main_window.h"
#include "windows/text_bridge.h"
#include "writing/description_writer.h"

namespace pellimore {

namespace {

// Centres by the window's current size, so it must be sized first. An area centred at (500, 400)
// and a 200×100 window give a top-left corner of (400, 350).
void CentreOn(QWidget* window, const QRect& area) {
  window->move(area.center() - QPoint(window->width() / 2, window->height() / 2));
}

}  // namespace

// The language choice is read from the checked state of Act_SelLangRu.
bool TForm1::RussianChosen() const { return action(QStringLiteral("Act_SelLangRu"))->isChecked(); }

void TForm1::SBNewHeadClick() {
  // Building the header trims the fields and decides the output encoding, as saving would.
  ReadModel();
  QString text;
  try {
    text = WorkingToQString(m_workspace.platform.codePage, BuildDescription(m_workspace));
  } catch (const std::exception& failure) {
    // The description part is shown again before the failure message, as on success.
    ShowModel(kDescriptionPart);
    ShowFailure(MessageOf(failure));
    return;
  }
  // Building trimmed the fields.
  ShowModel(kDescriptionPart);
  // CRLF pairs become LF for the viewer.
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  TfViewHeader viewer(this);
  viewer.setHeaderText(text);
  CentreOn(&viewer, geometry());
  viewer.exec();
}

void TForm1::Act_ViewExecute() {
  const QString path = CurrentEntry(ShownPage());
  if (path.isEmpty()) return;
  // A path that is missing or is a folder counts as not found.
  if (!QFileInfo(path).isFile()) {
    m_dialogs.ShowMessage(QStringLiteral("Pellimore"), tr("File %1 not found.").arg(path));
    return;
  }
  // When the desktop has no program for the type, a hint goes to the outcome line instead of a
  // dialog.
  if (!OpenWithDesktop(QUrl::fromLocalFile(path))) {
    ShowOutcome(tr("No program is set to open %1: choose one for this file type in the desktop's settings")
                    .arg(QFileInfo(path).fileName()));
  }
}

void TForm1::mmiViewLogClick() {
  TfViewLog log(m_workspace.LogList, this);
  // The log window is placed at (0, 0) rather than centred.
  log.move(0, 0);
  log.exec();
}

void TForm1::Help2Click() {
  TForm4 help(DataFilePath(m_folders, HelpFileName(RussianChosen())), this);
  // Centred on the screen's free area; with no screen the help keeps its own position.
  if (const QScreen* screen = this->screen()) CentreOn(&help, screen->availableGeometry());
  help.exec();
}

void TForm1::About1Click() {
  TAboutBox about(this);
  CentreOn(&about, geometry());
  about.exec();
}

}  // namespace pellimore

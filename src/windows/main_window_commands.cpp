// The commands of the main window: saving, the body, the code-page box.
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <exception>

#include "reading/body.h"
#include "reading/book_loading.h"
#include "reading/cover.h"
#include "reading/description_reader.h"
#include "reading/encoding.h"
#include "ui_description_page.h"
#include "ui_main_window.h"
#include "windows/cover_view.h"
#include "windows/description_page_widget.h"
#include "windows/main_window.h"
#include "windows/schema_check_window.h"
#include "windows/settings_page_widget.h"
#include "windows/text_bridge.h"
#include "writing/output_naming.h"
#include "writing/save_pipeline.h"

namespace pellimore {

namespace {

// The target of "Save As...": a file name typed without an extension gets ".fb2". When zipping,
// the archive is the target plus ".zip", so a typed "book" or "book.zip" both give book.zip
// holding book.fb2.
QString SaveAsTarget(const QString& chosen, bool zip) {
  // Only the file-name part is tested, so dots in folder names do not count.
  const QString name = QFileInfo(chosen).fileName();
  // A dot at index 0 does not count as an extension, so a typed ".book" becomes ".book.fb2", while
  // "book.txt" is kept as it is.
  const bool hasExtension = name.lastIndexOf(QLatin1Char('.')) > 0;
  if (zip) {
    const QString zipSuffix = QStringLiteral(".zip");
    // The save appends ".zip" in this letter case, so only this case is the archive's own.
    const bool namedAsArchive = name.size() > zipSuffix.size() && name.endsWith(zipSuffix);
    return namedAsArchive ? chosen.chopped(zipSuffix.size()) : chosen;
  }
  return hasExtension ? chosen : chosen + QStringLiteral(".fb2");
}

}  // namespace

// ShowModel runs on every path, including both failure paths, because a command may change part of
// the model before it throws. Exceptions that do not derive from std::exception are not caught
// here and pass on to the caller.
void TForm1::RunCommand(const std::function<void()>& command, unsigned changes) {
  ReadModel();
  try {
    command();
  } catch (const SaveAbandoned&) {
    // Its text was shown through the prompt already.
    ShowModel(changes);
    return;
  } catch (const std::exception& failure) {
    ShowModel(changes);
    ShowFailure(MessageOf(failure));
    return;
  }
  ShowModel(changes);
}

bool TForm1::RunFileCommand(const QString& notDone, const std::function<void()>& command) {
  // Set inside the lambda, because RunCommand swallows the exception and returns nothing.
  bool failed = false;
  RunCommand([&] {
    try {
      command();
    } catch (const std::exception& failure) {
      failed = true;
      // The text becomes "notDone: message". It reaches the status bar through RunCommand's
      // ShowModel, and the rethrow still lets RunCommand show the message box.
      m_workspace.statusPanels[2] = QStringToMessage(notDone) + ": " + MessageOf(failure);
      throw;
    }
  });
  return !failed;
}

// Replaces whatever panel 2 held, which also stops a pending schema verdict from being added to
// it.
void TForm1::ShowOutcome(const QString& text) {
  m_workspace.statusPanels[2] = QStringToMessage(text);
  ShowStatusPanels();
}

void TForm1::OpenFromCommandLine(const QString& path) {
  const QFileInfo named(path);
  if (!named.exists()) {
    m_dialogs.ShowMessage(QStringLiteral("Pellimore"),
                          tr("Cannot open \"%1\": there is no such file.").arg(path));
    return;
  }
  // Switches to the Files page before either branch, so a folder or a book is shown there.
  ui->PageControl2->setCurrentIndex(0);
  if (named.isDir()) {
    ChooseFolder(named.absoluteFilePath());
    return;
  }
  // The file is selected before the question about changed fields, so it stays selected even when
  // the user cancels and the book is not opened.
  SelectFileInFilesPage(named.absoluteFilePath());
  if (!MayDropEdits()) return;
  OpenBook(QStringToPath(named.absoluteFilePath()));
  ui->PageControl1->setCurrentIndex(0);
  m_descriptionPage->controls().E_TI_BookTitle->setFocus();
}

// --- saving ------------------------------------------------------------------------------------

void TForm1::Act_SaveExecute() {
  SaveResult result;
  RunCommand([&] { result = pellimore::SaveBook(m_workspace, m_saveSettings); });
  // An empty written path means nothing was written, whether the save failed or was abandoned. The
  // fields then stay marked as changed and no schema check starts.
  if (!result.writtenPath.Empty()) RememberBookFields();
  CheckSavedBook(result);
}

void TForm1::ButSaveClick() {
  SaveResult result;
  RunCommand([&] { result = pellimore::SaveBook(m_workspace, m_saveSettings); });
  if (!result.writtenPath.Empty()) RememberBookFields();
  CheckSavedBook(result);
  // Same as Act_SaveExecute, and then focus moves to the Next button.
  ui->ButNext->setFocus();
}

void TForm1::Act_SaveAsExecute() {
  if (m_workspace.header.CurrentFileName.Empty()) {
    ShowOutcome(tr("No book is open: nothing was saved"));
    return;
  }
  const bool zip = ui->ChBZip->isChecked();
  const auto chosen = m_dialogs.ChooseSaveFile(
      tr("Save As"), PathToQString(m_workspace.header.CurrentFileName),
      zip ? tr("Zip archives (*.zip);;All files (*.*)") : tr("FictionBook files (*.fb2);;All files (*.*)"));
  // Both a closed dialog and an empty name count as cancelling.
  if (!chosen || chosen->isEmpty()) {
    ShowOutcome(tr("Not saved: cancelled"));
    return;
  }
  // With zipping on, the target has no ".zip"; otherwise it has an extension, which is ".fb2" when
  // none was typed.
  const FilePath target = QStringToPath(SaveAsTarget(*chosen, zip));
  SaveResult result;
  RunCommand([&] { result = pellimore::SaveBookAs(m_workspace, m_saveSettings, target); });
  if (!result.writtenPath.Empty()) RememberBookFields();
  CheckSavedBook(result);
}

void TForm1::SaveCoverExecute() {
  const QByteArray& picture = m_descriptionPage->coverView()->pictureBytes();
  // With no picture in the cover view, nothing is asked and nothing is reported.
  if (picture.isEmpty()) return;
  const QString id =
      WorkingToQString(m_workspace.platform.codePage, CoverPictureId(m_workspace.header.E_CoverPage));
  const QString folder = QFileInfo(PathToQString(m_workspace.header.CurrentFileName)).absolutePath();
  // The suggested name is the cover picture's id inside the open book's folder.
  const auto chosen = m_dialogs.ChooseSaveFile(tr("Save cover as"), QDir(folder).filePath(id),
                                               tr("Pictures (*.jpg *.jpeg *.png);;All files (*.*)"));
  if (!chosen || chosen->isEmpty()) return;
  QFile file(*chosen);
  // A short write or a failed flush counts as failure, as does a failed open, and Qt's error
  // string goes to the status bar.
  if (!file.open(QIODevice::WriteOnly) || file.write(picture) != picture.size() || !file.flush()) {
    ShowOutcome(tr("Cover not saved: %1").arg(file.errorString()));
    return;
  }
  ShowOutcome(tr("Cover saved to %1").arg(*chosen));
}

// --- schema check --------------------------------------------------------------------------------

void TForm1::CheckSavedBook(const SaveResult& result) {
  if (!result.writtenPath.Empty()) StartSchemaCheck(result.writtenPath, false);
}

void TForm1::Act_CheckSchemaExecute() {
  const HeaderRecord& header = m_workspace.header;
  const FilePath& path = SourceFile(header);
  if (path.Empty()) {
    ShowOutcome(tr("No book is open: nothing to check"));
    return;
  }
  ShowOutcome(tr("Checking %1 against the schema").arg(PathToQString(path)));
  StartSchemaCheck(path, true);
}

void TForm1::StartSchemaCheck(const FilePath& path, bool showWindow) {
  // Records the status text shown when the check starts. SchemaChecked matches outcomes to these
  // records front first, so the runner must report checks in the order they started.
  m_schemaRequests.emplace_back(m_workspace.statusPanels[2], showWindow);
  // A save wrote the header anew and copied the body: its check is of the header, and cheap.
  m_schemaRunner->check(path, !showWindow);
}

void TForm1::SchemaChecked(const SchemaCheckOutcome& outcome) {
  // An outcome with no pending request is ignored.
  if (m_schemaRequests.empty()) return;
  const auto [statusWhenStarted, showWindow] = m_schemaRequests.front();
  m_schemaRequests.erase(m_schemaRequests.begin());
  // A command run since then keeps its own status.
  if (m_workspace.statusPanels[2] == statusWhenStarted) {
    const QString verdict = SchemaVerdictText(outcome);
    ShowOutcome(showWindow ? tr("Schema check of %1: %2").arg(PathToQString(outcome.path), verdict)
                           : tr("%1; %2").arg(MessageToQString(statusWhenStarted), verdict));
  }
  // The window is created only by a check that asks for it. Once it exists, every outcome updates
  // it, but only such checks show and raise it.
  if (showWindow && !m_schemaWindow) m_schemaWindow = new SchemaProblemsWindow(this);
  if (!m_schemaWindow) return;
  m_schemaWindow->showOutcome(outcome);
  if (showWindow) {
    m_schemaWindow->show();
    m_schemaWindow->raise();
  }
}

void TForm1::SpeedButton5Click() {
  // Only the save settings are shown again, since choosing a folder changes nothing else.
  RunCommand([&] { pellimore::ChooseSaveFolder(m_workspace, m_saveSettings); }, kSaveSettingsPart);
}

// No core command runs here: the settings are read so that the controls depending on this choice
// can be shown again.
void TForm1::RadioButton4Click() {
  ReadSaveSettings();
  m_settingsPage->ShowSaveControls(m_saveSettings);
}

// --- body, code-page box, window ---------------------------------------------------------------

void TForm1::SpeedButton3Click() {
  // Each of these handlers passes only the part its command changes, so other fields are not
  // re-shown.
  RunCommand([&] { pellimore::LoadBody(m_workspace); }, kBodyPart);
}

void TForm1::ComboBox2Change(int) {
  RunCommand([&] { pellimore::ApplySelectedCharset(m_workspace); }, kCodePageBoxPart);
}

void TForm1::RadioButton1Click() {
  RunCommand([&] { pellimore::UpdateOutputTabStop(m_workspace); }, kCodePageBoxPart);
}

void TForm1::ChBFixClick() {
  RunCommand([&] { pellimore::UpdateFixState(m_workspace); }, kCodePageBoxPart);
}

// Toggles whether the menu's entry is shown where the menu is attached; the menu and its actions
// are kept.
void TForm1::Act_UnvisibleExecute() {
  QAction* menu = Unvisible1->menuAction();
  menu->setVisible(!menu->isVisible());
}

}  // namespace pellimore

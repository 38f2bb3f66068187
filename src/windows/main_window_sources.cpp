// The commands of the left pane: opening from a list, next and previous, the batch list.
#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QListView>

#include "reading/description_reader.h"
#include "sources/batch_list.h"
#include "ui_description_page.h"
#include "ui_main_window.h"
#include "windows/batch_list_page_widget.h"
#include "windows/batch_run_window.h"
#include "windows/common_list_page_widget.h"
#include "windows/description_page_widget.h"
#include "windows/files_page_widget.h"
#include "windows/main_window.h"
#include "windows/text_bridge.h"

namespace pellimore {

// Delegates to the Files page.
QString TForm1::currentFolder() const { return m_filesPage->currentFolder(); }

void TForm1::ChooseFolder(const QString& folder) { m_filesPage->ChooseFolder(folder); }

bool TForm1::SelectFileInFilesPage(const QString& path) { return m_filesPage->SelectFile(path); }

// Only tab indices 1 and 2 map straight onto SourcePage; any other index (0, or -1 when there is
// no current tab) gives Files. For example, index 2 gives static_cast<SourcePage>(2), and index 3
// gives Files.
SourcePage TForm1::ShownPage() const {
  const int index = ui->PageControl2->currentIndex();
  return index == 1 || index == 2 ? static_cast<SourcePage>(index) : SourcePage::Files;
}

// Pulls the shown page and all three lists into m_sources. It must run before a command that reads
// or changes m_sources, so the command acts on what the panes show. The Files list is made sure of
// only when it is the shown page.
void TForm1::ReadSourceLists() {
  m_sources.page = ShownPage();
  if (m_sources.page == SourcePage::Files) m_filesPage->EnsureListed();
  m_filesPage->ReadFiles();
  m_commonPage->ReadCommonList();
  m_batchPage->ReadBatchList();
}

// The counterpart of ReadSourceLists: it pushes m_sources back into all three panes after a
// command changed it.
void TForm1::ShowSourceLists() {
  m_filesPage->ShowFiles();
  m_commonPage->ShowCommonList();
  m_batchPage->ShowBatchList();
}

// The lists are read first, so the entry follows the current selection. ReadSourceLists makes sure
// of the Files list only when that page is shown, so it is done here again for an explicit Files
// request.
QString TForm1::CurrentEntry(SourcePage page) {
  ReadSourceLists();
  if (page == SourcePage::Files) m_filesPage->EnsureListed();
  return PathToQString(m_sources.CurrentEntry(page));
}

void TForm1::ShowStatusText(const QString& text) {
  // Only panel 0 is replaced; ShowStatusPanels redraws them all.
  m_workspace.statusPanels[0] = QStringToMessage(text);
  ShowStatusPanels();
}

// --- opening -----------------------------------------------------------------------------------

void TForm1::OpenBook(const FilePath& path) {
  // RunCommand's result is not checked, so RememberBookFields runs after every attempt.
  RunCommand([&] { GetDescription(m_workspace, path); });
  RememberBookFields();
}

void TForm1::OpenFromList(SourcePage page) {
  // When unsaved edits may not be dropped, nothing is read or opened.
  if (!MayDropEdits()) return;
  OpenBook(QStringToPath(CurrentEntry(page)));
  // The first tab is brought up before the title field takes the focus.
  if (ui->PageControl1->currentIndex() != 0) ui->PageControl1->setCurrentIndex(0);
  m_descriptionPage->controls().E_TI_BookTitle->setFocus();
}

void TForm1::Act_GetFileExecute() {
  // A selected entry opens without any dialog; a refusal from MayDropEdits then ends the command
  // without falling back to the dialog.
  const QString path = CurrentEntry(ShownPage());
  if (!path.isEmpty()) {
    if (MayDropEdits()) OpenBook(QStringToPath(path));
    return;
  }
  // Nothing selected: the book is chosen in a file dialog and shown on the "Files" page.
  const auto chosen = m_dialogs.ChooseOpenFile(
      tr("Open"), tr("FictionBook books (*.fb2 *.fb2.zip *.fbz *.zip);;All files (*)"));
  // MayDropEdits is asked only once a file was really chosen, so a cancelled dialog asks nothing.
  if (!chosen || chosen->isEmpty() || !MayDropEdits()) return;
  // Made absolute so the Files page can find and select it.
  const QString book = QFileInfo(*chosen).absoluteFilePath();
  ui->PageControl2->setCurrentIndex(0);
  // The result is ignored: the book opens even when the Files page cannot select it.
  SelectFileInFilesPage(book);
  OpenBook(QStringToPath(book));
}

void TForm1::Act_GoEditExecute() {
  ui->PageControl1->setCurrentIndex(0);
  m_descriptionPage->controls().E_TI_Genre->setFocus();
}

void TForm1::Act_BeginEditExecute() {
  if (ui->PageControl1->currentIndex() != 0) ui->PageControl1->setCurrentIndex(0);
  m_descriptionPage->controls().E_TI_BookTitle->setFocus();
}

void TForm1::Act_nextExecute() {
  if (!MayDropEdits()) return;
  // Order matters: read the lists, step in m_sources, show the moved selection, then open. The
  // focus moves only when the first tab is already shown; unlike OpenFromList, this command does
  // not switch tabs.
  ReadSourceLists();
  const FilePath path = pellimore::NextBook(m_sources);
  ShowSourceLists();
  OpenBook(path);
  if (ui->PageControl1->currentIndex() == 0) m_descriptionPage->controls().E_TI_BookTitle->setFocus();
}

void TForm1::Act_PrevExecute() {
  if (!MayDropEdits()) return;
  ReadSourceLists();
  const FilePath path = pellimore::PreviousBook(m_sources);
  ShowSourceLists();
  OpenBook(path);
  if (ui->PageControl1->currentIndex() == 0) m_descriptionPage->controls().E_TI_BookTitle->setFocus();
}

// --- the batch list ----------------------------------------------------------------------------

void TForm1::Act_AddToBatchExecute() {
  // Only the batch pane is redrawn, and only when AddCurrentToBatch reports true.
  ReadSourceLists();
  if (pellimore::AddCurrentToBatch(m_sources)) m_batchPage->ShowBatchList();
}

void TForm1::Act_AddAllToBatchExecute() {
  ReadSourceLists();
  pellimore::AddAllToBatch(m_sources);
  // All three lists are redrawn after the bulk add.
  ShowSourceLists();
}

void TForm1::Act_DelFromBatchExecute() {
  // Only the batch pane is read, because the deletion works on m_sources.batch alone.
  m_batchPage->ReadBatchList();
  if (pellimore::DeleteFromBatch(m_sources.batch)) m_batchPage->ShowBatchList();
}

void TForm1::Act_ClearBatchExecute() {
  pellimore::ClearBatch(m_sources.batch);
  m_batchPage->ShowBatchList();
}

void TForm1::Act_SaveBatchToTxtExecute() {
  const QString notSaved = tr("Batch list not saved");
  const auto chosen =
      m_dialogs.ChooseSaveFile(tr("Save to file"), QString(), tr("Text Files (*.txt);;All Files (*.*)"));
  if (!chosen || chosen->isEmpty()) {
    ShowOutcome(notSaved + tr(": cancelled"));
    return;
  }
  // The name shown in the messages is derived by BatchListFileName, while SaveBatchList gets the
  // chosen path itself.
  const QString target = PathToQString(BatchListFileName(QStringToPath(*chosen)));
  bool saved = false;
  const auto save = [&] {
    saved = pellimore::SaveBatchList(m_sources.batch, QStringToPath(*chosen), m_prompt);
  };
  // When RunFileCommand reports false, no outcome is shown here; notSaved was handed to it.
  if (!RunFileCommand(notSaved, save)) return;
  ShowOutcome(saved ? tr("Batch list saved to %1").arg(target)
                    : notSaved + tr(": \"%1\" was kept").arg(target));
}

void TForm1::Act_OpenBatchFromTxtExecute() {
  const QString notRead = tr("Batch list not read");
  const auto chosen =
      m_dialogs.ChooseOpenFile(tr("Open from file"), tr("Text Files (*.txt);;All files (*.*)"));
  if (!chosen || chosen->isEmpty()) {
    ShowOutcome(notRead + tr(": cancelled"));
    return;
  }
  const bool read =
      RunFileCommand(notRead, [&] { pellimore::OpenBatchList(m_sources.batch, QStringToPath(*chosen)); });
  // Redrawn even after a failed read, so the pane shows whatever the batch holds after the
  // attempt.
  m_batchPage->ShowBatchList();
  if (!read) return;
  const std::size_t count = m_sources.batch.entries.size();
  const int entries = static_cast<int>(count);
  // One entry has its own text; other counts go through the %n plural form.
  ShowOutcome(count == 1 ? tr("Batch list read from %1: 1 entry").arg(*chosen)
                         : tr("Batch list read from %1: %n entries", nullptr, entries).arg(*chosen));
}

BatchRunWindow* TForm1::OpenRunWindow() {
  // Only one run window at a time: a second request returns nullptr.
  if (m_runWindow) return nullptr;
  if (m_sources.batch.entries.empty()) {
    ShowOutcome(tr("The batch list is empty: nothing to run"));
    return nullptr;
  }
  // The edits are read into the workspace before the run takes it.
  ReadModel();
  m_sources.batch.selected = 0;
  m_batchPage->ShowBatchList();
  m_runWindow = new BatchRunWindow(m_workspace, m_saveSettings, m_sources.batch.entries, dialogs(), this);
  // Closing deletes the window, and the destroyed handler below clears m_runWindow so a new run
  // can open.
  m_runWindow->setAttribute(Qt::WA_DeleteOnClose);
  m_runWindow->setWindowModality(Qt::WindowModal);
  const std::vector<int>& lastSize = m_placement.batchRunSize;
  // A stored size is used only when it holds exactly two values. It grows to the size hint: a
  // stored 100×50 with a hint of 300×200 gives 300×200.
  if (lastSize.size() == 2)
    m_runWindow->resize(QSize(lastSize[0], lastSize[1]).expandedTo(m_runWindow->minimumSizeHint()));
  m_runWindow->setColumnWidths(m_placement.batchRunColumns);
  connect(m_runWindow, &BatchRunWindow::leaving, this, [this](QSize size, std::vector<int> columns) {
    // Kept in m_placement for the next run window.
    m_placement.batchRunSize = {size.width(), size.height()};
    m_placement.batchRunColumns = std::move(columns);
  });
  // The run opens and saves the books itself and asks nothing.
  connect(m_runWindow, &BatchRunWindow::bookProcessed, this, [this] {
    // Each processed book is shown and remembered at once.
    ShowModel();
    RememberBookFields();
  });
  connect(m_runWindow, &BatchRunWindow::runFinished, this,
          [this] { ShowOutcome(m_runWindow->outcomeText()); });
  connect(m_runWindow, &QObject::destroyed, this, [this] { m_runWindow = nullptr; });
  m_runWindow->show();
  return m_runWindow;
}

void TForm1::Act_PreviewBatchExecute() {
  if (BatchRunWindow* window = OpenRunWindow()) window->ShowPreview();
}

void TForm1::Act_StartBatchExecute() {
  if (BatchRunWindow* window = OpenRunWindow()) window->StartRun();
}

}  // namespace pellimore

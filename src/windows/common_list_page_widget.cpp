/*
 * Lets the user pick a library folder, scans it for books on background threads and feeds each
 * result into the shared common source list. Each "Refresh" adds one scan to m_scans and starts
 * the poll timer. On every tick PollScans reports the newest folder any scan has entered. It then
 * replaces the list's entries with each finished scan's result, shows the list and drops that
 * scan. The timer stops once no scans remain, and selection changes in the list view write the
 * selected row back into the source list.
 */
#include "windows/common_list_page_widget.h"

#include <QApplication>
#include <QDir>
#include <QItemSelectionModel>
#include <QListView>
#include <QStyle>

#include "sources/library_folder.h"
#include "ui_common_list_page.h"
#include "windows/source_list_model.h"
#include "windows/text_bridge.h"

namespace pellimore {

CommonListPageWidget::CommonListPageWidget(SourceList& common, UserPrompt& prompt, QWidget* parent)
    : QWidget(parent), m_common(common), m_prompt(prompt), m_ui(std::make_unique<Ui::CommonListPage>()) {
  m_ui->setupUi(this);
  m_model = new SourceListModel(common, this);
  AttachSourceList(m_ui->ListBox1, m_model);
  connect(m_ui->ListBox1->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          &CommonListPageWidget::ReadCommonList);
  m_ui->SpeedButton2->setIcon(QApplication::style()->standardIcon(QStyle::SP_BrowserReload));
  connect(m_ui->SpeedButton4, &QToolButton::clicked, this, &CommonListPageWidget::SpeedButton4Click);
  connect(m_ui->SpeedButton2, &QToolButton::clicked, this, &CommonListPageWidget::SpeedButton2Click);
  m_poll.setInterval(kPollMilliseconds);
  connect(&m_poll, &QTimer::timeout, this, &CommonListPageWidget::PollScans);
}

// The scans' destructors ask them to stop; their threads end on their own.
CommonListPageWidget::~CommonListPageWidget() = default;

QListView* CommonListPageWidget::commonList() const { return m_ui->ListBox1; }

void CommonListPageWidget::ShowCommonList() { m_model->ShowList(m_ui->ListBox1); }

void CommonListPageWidget::ReadCommonList() { m_common.selected = SelectedRow(m_ui->ListBox1); }

FilePath CommonListPageWidget::libraryFolder() const { return QStringToPath(m_ui->E_Path->text()); }

void CommonListPageWidget::setLibraryFolder(const FilePath& folder) {
  m_ui->E_Path->setText(PathToQString(folder));
}

void CommonListPageWidget::SpeedButton4Click() {
  UserMessage outcome;
  const auto chosen = pellimore::ChooseLibraryFolder(m_prompt, QStringToPath(QDir::currentPath()), &outcome);
  if (!outcome.Empty()) emit folderOutcome(MessageToQString(outcome));
  if (chosen) setLibraryFolder(*chosen);
}

void CommonListPageWidget::SpeedButton2Click() {
  const FilePath folder = libraryFolder();
  // A folder that cannot be scanned sends the user to choose one instead. No scan starts, even
  // when a folder gets chosen; another "Refresh" is needed.
  if (!IsScannableFolder(folder)) {
    SpeedButton4Click();
    return;
  }
  // Nothing stops a second scan while one runs. Each finished scan replaces the entries in turn,
  // so the list ends with the result of the last one to finish.
  m_scans.push_back(std::make_unique<TSearchThread>(true, m_ui->CHZip->isChecked(), folder));
  m_poll.start();
}

void CommonListPageWidget::PollScans() {
  std::optional<FilePath> newest;
  for (const auto& scan : m_scans) {
    // Only one status is shown per tick: the one from the last scan in the vector that had one.
    if (auto status = scan->TakeStatus()) newest = std::move(status);
  }
  if (newest) emit statusText(PathToQString(*newest));
  for (auto scan = m_scans.begin(); scan != m_scans.end();) {
    if (!(*scan)->Finished()) {
      ++scan;
      continue;
    }
    // The list is rebuilt before the scan is erased, so its result is used even if it ended early
    // with a failure.
    ReplaceEntries(m_common, (*scan)->TakeResult());
    ShowCommonList();
    const UserMessage failure = (*scan)->Failure();
    emit statusText(failure.Empty() ? tr("done") : tr("Scan ended early: %1").arg(MessageToQString(failure)));
    // erase returns the next scan, so the loop goes on without skipping one.
    scan = m_scans.erase(scan);
  }
  // Stopping here keeps the timer idle until the next "Refresh" starts it again.
  if (m_scans.empty()) m_poll.stop();
}

}  // namespace pellimore

/*
 * Drives the Files page over a shared FilesList: its folder, its mask, its listed names with their
 * selection, and whether they are listed yet. Choosing a folder or a filter clears the names and
 * marks them unlisted, and a shown page then lists at once through EnsureListed. showEvent and
 * changes on disk instead start a listing off the window's thread, and TakeBackgroundListing
 * accepts its result only while it still matches the folder and mask. A watcher on the current
 * folder restarts a single-shot timer, so a burst of changes yields one relisting.
 */
#include "windows/files_page_widget.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QListView>
#include <QTreeWidget>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>

#include "sources/file_listing.h"
#include "ui_files_page.h"
#include "windows/file_browser.h"
#include "windows/source_list_model.h"
#include "windows/text_bridge.h"

namespace pellimore {

namespace {

// The filter box's captions in the user's language, in the order of the core's filters.
QString FilterCaption(std::size_t index) {
  switch (index) {
    case 0:
      return FilesPageWidget::tr("All supported files (*.fb2;*.zip;*.fbz)");
    case 1:
      return FilesPageWidget::tr("Fiction Book files (*.fb2)");
    case 2:
      return FilesPageWidget::tr("Zip files (*.zip;*.fbz)");
    default:
      return FilesPageWidget::tr("All files (*.*)");
  }
}

}  // namespace

FilesPageWidget::FilesPageWidget(FilesList& files, QWidget* parent)
    : QWidget(parent), m_files(files), m_ui(std::make_unique<Ui::FilesPage>()) {
  m_ui->setupUi(this);
  m_model = new SourceListModel(files.names, this);
  AttachSourceList(m_ui->FileListBox1, m_model);
  // Every selection change copies the selected row back into the shared list, so commands read the
  // user's choice from the model.
  connect(m_ui->FileListBox1->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          &FilesPageWidget::ReadFiles);

  for (std::size_t i = 0; i < FileFilters().size(); ++i) m_ui->FilterComboBox1->addItem(FilterCaption(i));
  // The filter shows its names whole; the drive box fits its narrow column.
  m_ui->FilterComboBox1->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  m_ui->DriveComboBox1->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  m_ui->DriveComboBox1->setMinimumContentsLength(8);
  m_files.mask = FileFilters().front().mask;

  QTreeWidget* folders = m_ui->DirectoryListBox1;
  folders->setItemsExpandable(false);
  folders->setExpandsOnDoubleClick(false);
  // A folder opens on a single click as on Enter.
  const auto openFolder = [this](QTreeWidgetItem* item) {
    if (item) ChooseFolder(item->data(0, Qt::UserRole).toString());
  };
  connect(folders, &QTreeWidget::itemActivated, this, openFolder);
  connect(folders, &QTreeWidget::itemClicked, this, openFolder);
  connect(m_ui->DriveComboBox1, &QComboBox::activated, this, &FilesPageWidget::DriveComboBox1Change);
  connect(m_ui->FilterComboBox1, &QComboBox::activated, this, &FilesPageWidget::FilterComboBox1Change);
  // The drive box must be filled before RefillFolderList, which picks the current volume from its
  // entries.
  for (const QString& root : VolumeRoots()) m_ui->DriveComboBox1->addItem(root);
  m_files.folder = QStringToPath(QDir::currentPath());
  RefillFolderList({});  // its sub-folders come with the first listing
  connect(&m_listing, &QFutureWatcher<FolderContents>::finished, this,
          &FilesPageWidget::TakeBackgroundListing);
  if (!m_files.folder.Empty()) m_watcher.addPath(currentFolder());
  m_changeSettles.setSingleShot(true);
  m_changeSettles.setInterval(150);
  // Each change restarts the 150 ms timer, so only a quiet spell after the last change triggers a
  // relisting.
  connect(&m_watcher, &QFileSystemWatcher::directoryChanged, &m_changeSettles, qOverload<>(&QTimer::start));
  connect(&m_changeSettles, &QTimer::timeout, this, &FilesPageWidget::FolderChangedOnDisk);
}

FilesPageWidget::~FilesPageWidget() = default;

QListView* FilesPageWidget::fileList() const { return m_ui->FileListBox1; }

QString FilesPageWidget::currentFolder() const { return PathToQString(m_files.folder); }

void FilesPageWidget::ShowTexts() {
  for (int i = 0; i < m_ui->FilterComboBox1->count(); ++i) {
    m_ui->FilterComboBox1->setItemText(i, FilterCaption(static_cast<std::size_t>(i)));
  }
}

void FilesPageWidget::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (!m_files.listed) ListInBackground();
}

void FilesPageWidget::ListInBackground() {
  // Only one listing runs at a time; when it finishes, TakeBackgroundListing starts another if the
  // folder or mask has moved on meanwhile.
  if (m_listing.isRunning()) return;
  m_listingFolder = m_files.folder;
  m_listingMask = m_files.mask;
  // The lambda gets copies, so the worker never reads the shared FilesList; the same copies are
  // kept to test the result against.
  m_listing.setFuture(QtConcurrent::run(
      [folder = m_listingFolder, mask = m_listingMask] { return ListFolder(folder, mask); }));
}

// A listing that a command has overtaken, or one of another folder or mask, is dropped.
void FilesPageWidget::TakeBackgroundListing() {
  // A stale result restarts the listing for the current folder and mask, but only while the page
  // is shown and still unlisted.
  if (m_files.listed || m_listingFolder != m_files.folder || m_listingMask != m_files.mask) {
    if (!m_files.listed && isVisible()) ListInBackground();
    return;
  }
  TakeListing(m_listing.result());
}

void FilesPageWidget::TakeListing(FolderContents listing) {
  // The sub-folders come with every listing, but they are shown only when the tree does not
  // already hold this folder's sub-folders.
  if (!m_subFoldersShown) ShowSubFolders(listing.subFolders);
  // The selected name is saved before Replace so that the same file can be selected again, by
  // name, in the new listing.
  const FilePath selected = m_files.names.SelectedText();
  m_files.names.Replace(std::move(listing.files));
  if (!selected.Empty()) {
    const auto& names = m_files.names.entries;
    const auto found = std::find(names.begin(), names.end(), selected);
    if (found != names.end()) m_files.names.selected = static_cast<int>(found - names.begin());
  }
  m_files.listed = true;
  m_model->ShowList(m_ui->FileListBox1);
}

void FilesPageWidget::EnsureListed() {
  // Lists on the calling thread, so a command can read the entries as soon as this returns.
  if (!m_files.listed) TakeListing(ListFolder(m_files.folder, m_files.mask));
}

void FilesPageWidget::ShowFiles() {
  // A hidden page leaves the list unlisted; the listing waits for showEvent or EnsureListed.
  if (!m_files.listed && isVisible()) {
    EnsureListed();
    return;
  }
  m_model->ShowList(m_ui->FileListBox1);
}

void FilesPageWidget::ReadFiles() { m_files.names.selected = SelectedRow(m_ui->FileListBox1); }

void FilesPageWidget::ChooseFolder(const QString& folder) {
  const QString path = QDir(folder).absolutePath();
  if (!QDir(path).exists()) return;
  QDir::setCurrent(path);
  if (!m_watcher.directories().isEmpty()) m_watcher.removePaths(m_watcher.directories());
  m_watcher.addPath(QDir::currentPath());
  m_files.folder = QStringToPath(QDir::currentPath());
  m_files.names.Clear();
  m_files.listed = false;
  m_subFoldersShown = false;
  // A shown page reads the folder once for both lists; a hidden one only for its folder tree.
  if (!isVisible()) ShowSubFolders(ListSubFolders(m_files.folder));
  ShowFiles();
}

bool FilesPageWidget::SelectFile(const QString& path) {
  const QFileInfo file(path);
  ChooseFolder(file.absolutePath());
  if (SelectListed(file.fileName())) return true;
  // A file the filter hides is shown with every file.
  const int allFiles = m_ui->FilterComboBox1->count() - 1;
  m_ui->FilterComboBox1->setCurrentIndex(allFiles);
  FilterComboBox1Change(allFiles);
  return SelectListed(file.fileName());
}

bool FilesPageWidget::SelectListed(const QString& name) {
  EnsureListed();
  const auto& names = m_files.names.entries;
  const auto found = std::find(names.begin(), names.end(), QStringToPath(name));
  if (found == names.end()) return false;
  m_files.names.selected = static_cast<int>(found - names.begin());
  m_model->ShowList(m_ui->FileListBox1);
  return true;
}

void FilesPageWidget::ShowSubFolders(const std::vector<FilePath>& subFolders) {
  RefillFolderList(subFolders);
  m_subFoldersShown = true;
}

void FilesPageWidget::RefillFolderList(const std::vector<FilePath>& subFolders) {
  QTreeWidget* folders = m_ui->DirectoryListBox1;
  folders->clear();
  QStringList roots;
  for (int i = 0; i < m_ui->DriveComboBox1->count(); ++i) roots << m_ui->DriveComboBox1->itemText(i);
  const QString current = currentFolder();
  const QString volume = VolumeOf(current, roots);
  // When the volume is not among the box's entries, indexOf gives -1 and the box shows no entry.
  m_ui->DriveComboBox1->setCurrentIndex(static_cast<int>(roots.indexOf(volume)));

  const auto addItem = [folders](QTreeWidgetItem* parent, const QString& path, const QString& caption,
                                 QStyle::StandardPixmap icon) {
    auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(folders);
    item->setText(0, caption);
    item->setData(0, Qt::UserRole, path);
    item->setIcon(0, folders->style()->standardIcon(icon));
    return item;
  };
  QTreeWidgetItem* parent = nullptr;
  for (const QString& path : FolderChain(volume, current)) {
    // Example: volume / and folder /home/a give the nested items /, home and a; only the top item
    // shows its whole path.
    const QString caption = parent ? QDir(path).dirName() : path;
    parent = addItem(parent, path, caption, QStyle::SP_DirOpenIcon);
  }
  for (const FilePath& name : subFolders) {
    // Sub-folders hang under the current folder's item and carry their full path in the user role
    // that openFolder reads.
    addItem(parent, PathToQString(JoinPath(m_files.folder, name)), PathToQString(name),
            QStyle::SP_DirClosedIcon);
  }
  // Users cannot expand or collapse items, so every level is opened here; the current folder
  // becomes the current item.
  folders->expandAll();
  folders->setCurrentItem(parent);
}

void FilesPageWidget::FilterComboBox1Change(int index) {
  if (index < 0 || index >= static_cast<int>(FileFilters().size())) return;
  m_files.mask = FileFilters()[static_cast<std::size_t>(index)].mask;
  m_files.names.Clear();
  m_files.listed = false;
  ShowFiles();
}

void FilesPageWidget::FolderChangedOnDisk() {
  // The names listed stay (and stay selected) until the new listing replaces them.
  m_files.listed = false;
  // The next listing refills the tree. A hidden page refreshes only the tree now, and its files
  // wait until the page is shown.
  m_subFoldersShown = false;
  if (isVisible()) {
    ListInBackground();
  } else {
    ShowSubFolders(ListSubFolders(m_files.folder));
  }
}

void FilesPageWidget::DriveComboBox1Change(int index) { ChooseFolder(m_ui->DriveComboBox1->itemText(index)); }

}  // namespace pellimore

#pragma once

#include <QFileSystemWatcher>
#include <QFutureWatcher>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "sources/file_listing.h"
#include "sources/source_lists.h"

class QListView;

namespace Ui {
class FilesPage;
}

namespace pellimore {

class SourceListModel;

// The "Files" page: drive box, folder tree, filter box and the file list of the folder shown.
// The file list is read only when it is needed: off the window's thread once the page is shown,
// or at once when a command takes its entries. Starting in a folder of thousands of books costs
// nothing up front. A change of the folder on disk (a book saved, renamed or deleted) lists it
// again, keeping the selected file.
class FilesPageWidget : public QWidget {
  Q_OBJECT

 public:
  FilesPageWidget(FilesList& files, QWidget* parent);
  ~FilesPageWidget() override;

  Ui::FilesPage& controls() { return *m_ui; }
  QListView* fileList() const;

  // Fills the page from the model (listing the folder first when shown and not yet listed).
  void ShowFiles();
  // Takes the file list's selection into the model.
  void ReadFiles();
  // Lists the folder now unless the model holds its names already.
  void EnsureListed();

  // Shows folder (it also becomes the working folder); a folder that does not exist is ignored.
  void ChooseFolder(const QString& folder);
  QString currentFolder() const;
  // Shows the file's folder and selects the file, showing every file when the filter hides
  // it; false when it is not there.
  bool SelectFile(const QString& path);
  // The page's own texts in the language now chosen.
  void ShowTexts();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void ListInBackground();
  void TakeBackgroundListing();
  // Shows a listing of the current folder: its files, and its sub-folders unless shown already.
  void TakeListing(FolderContents listing);
  bool SelectListed(const QString& name);
  // The folder tree: the current folder's chain and its sub-folders.
  void RefillFolderList(const std::vector<FilePath>& subFolders);
  void ShowSubFolders(const std::vector<FilePath>& subFolders);
  void FilterComboBox1Change(int index);
  void FolderChangedOnDisk();
  void DriveComboBox1Change(int index);

  FilesList& m_files;
  std::unique_ptr<Ui::FilesPage> m_ui;
  SourceListModel* m_model;
  bool m_subFoldersShown = false;  // the folder tree holds the current folder's sub-folders
  // The listing running off the window's thread, and the folder and mask it lists.
  QFutureWatcher<FolderContents> m_listing;
  FilePath m_listingFolder;
  std::string m_listingMask;
  QFileSystemWatcher m_watcher;
  QTimer m_changeSettles;  // a save writes and renames: one listing after the burst of changes
};

}  // namespace pellimore

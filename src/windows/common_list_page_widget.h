#pragma once

#include <QString>
#include <QTimer>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "sources/search_thread.h"
#include "sources/source_lists.h"
#include "text/user_prompt.h"

class QListView;

namespace Ui {
class CommonListPage;
}

namespace pellimore {

class SourceListModel;

// The "Common list" page: the library folder, "Select Dir", "Zip", "Refresh" and the list of
// books the last finished scan found. Scans run on their own threads; the page polls them every
// 50 ms, shows the newest folder entered and takes each result when its scan ends. Closing the
// page asks every scan still running to stop and does not wait for it.
class CommonListPageWidget : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kPollMilliseconds = 50;

  CommonListPageWidget(SourceList& common, UserPrompt& prompt, QWidget* parent);
  ~CommonListPageWidget() override;

  Ui::CommonListPage& controls() { return *m_ui; }
  QListView* commonList() const;

  void ShowCommonList();
  void ReadCommonList();

  FilePath libraryFolder() const;
  void setLibraryFolder(const FilePath& folder);

  // "Select Dir" and "Refresh".
  void SpeedButton4Click();
  void SpeedButton2Click();
  // The scans still running.
  std::size_t runningScans() const { return m_scans.size(); }

 signals:
  // What status panel 0 shows: the folder a scan entered, or "done".
  void statusText(const QString& text);
  // What became of a folder "Select Dir" had to create.
  void folderOutcome(const QString& text);

 private:
  void PollScans();

  SourceList& m_common;
  UserPrompt& m_prompt;
  std::unique_ptr<Ui::CommonListPage> m_ui;
  SourceListModel* m_model;
  std::vector<std::unique_ptr<TSearchThread>> m_scans;
  QTimer m_poll;
};

}  // namespace pellimore

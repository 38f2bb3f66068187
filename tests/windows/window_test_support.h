#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <functional>
#include <memory>
#include <vector>

#include "support/test_platform.h"
#include "windows/main_window.h"

class QListView;
class QTemporaryDir;

namespace pellimore::test {

// Every test class registers itself; the test main runs them in turn.
using TestFactory = std::function<std::unique_ptr<QObject>()>;
std::vector<TestFactory>& TestClasses();

template <class T>
struct RegisterTest {
  RegisterTest() {
    TestClasses().push_back([] { return std::make_unique<T>(); });
  }
};

// A small book: the declaration with encoding, author John Smith, the title's bytes as given.
QByteArray BookBytes(const QByteArray& encoding, const QByteArray& titleBytes);
// Writes a book (or any bytes) to dir/name and returns its full path.
QString WriteFile(const QString& folder, const QString& name, const QByteArray& bytes);
QString WriteBook(const QString& folder, const QString& name, const QByteArray& title,
                  const QByteArray& encoding = QByteArrayLiteral("windows-1251"));
QByteArray ReadFile(const QString& path);
// Writes an archive folder/name holding one entry and returns its full path.
QString WriteZip(const QString& folder, const QString& name, const QString& entry, const QByteArray& bytes);
// The entry names of a zip archive, in order; empty when it cannot be opened.
QStringList ZipEntryNames(const QString& archive);

// The program's folders in tests: a temporary folder for the executable and the configuration,
// the project's data folder as the installed data. The real home folder is never touched.
AppFolders TestFolders();

// A shown, active main window whose dialogs are answered from a script (nothing is asked
// unless a test queues answers; an unanswered question is cancelled). It starts from a settings
// file holding settings (none for the default state) in TestFolders(), or from the given folders.
std::unique_ptr<TForm1> MakeWindow(const WindowSettings& settings = {});
std::unique_ptr<TForm1> MakeWindow(const AppFolders& folders,
                                   const Platform& platform = testing::TestPlatform());
// A window on the test folders with a platform of the test's own.
std::unique_ptr<TForm1> MakeWindow(const Platform& platform);
// The same with the settings written into the given folders (its data files read from there).
std::unique_ptr<TForm1> MakeWindow(const WindowSettings& settings, const AppFolders& folders);

// Chooses "Save to dir:" with folder (made if missing) and no sub-folders, as the user would on
// the Settings page; returns the folder.
QString ChooseFlatSaveFolder(TForm1& window, const QString& folder);

// Runs the window's action of that object name, as its menu entry or shortcut would.
void Trigger(TForm1& window, const char* action);

// Runs drive with the modal window that opens next, once it is shown; drive must close it.
void WhenModalShown(std::function<void(QWidget*)> drive);

// The list views of the left pane and their rows.
// The window's widget of that type and object name; a warning names one that is missing.
template <class T>
T* Find(const TForm1& window, const char* name) {
  T* widget = window.findChild<T*>(QLatin1String(name));
  if (!widget) qWarning("missing %s", name);
  return widget;
}

QListView* ListView(const TForm1& window, const char* name);
int RowCount(const QListView* list);
QString RowText(const QListView* list, int row);
// The selected row, or -1; SetRow selects one (-1: none).
int Row(const QListView* list);
void SetRow(QListView* list, int row);
// Selects the row showing text; false when there is none.
bool SelectText(QListView* list, const QString& text);
// Replaces a list of the left pane by paths and shows it.
void FillList(TForm1& window, SourcePage page, const QStringList& paths);

// A window showing folder on the Files page, with the first book of its file list open.
std::unique_ptr<TForm1> WindowWithFirstBook(const QString& folder);
// Types title over the book title field, as the user would.
void TypeTitle(TForm1& window, const QString& title);

// Restores the process's working folder when a test ends.
class WorkingFolderGuard {
 public:
  WorkingFolderGuard();
  ~WorkingFolderGuard();

 private:
  QString m_folder;
};

}  // namespace pellimore::test

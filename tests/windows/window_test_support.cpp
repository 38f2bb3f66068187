/*
 * Helpers for the main-window tests. They write fixture books, plain files and one-entry zip
 * archives into folders, read them back, and build TForm1 windows rooted in one process-wide
 * temporary folder. The MakeWindow overloads all end in the one taking folders and a platform.
 * Before that, the overloads that take settings or a platform create the executable folder and
 * delete any old settings file; the settings overloads may then write a new one. The list helpers
 * read and set rows of the left pane's QListView objects through each view's model and through
 * SelectedRow and SelectRow. TestClasses is the shared registry that the header's RegisterTest
 * fills and the test main walks.
 */
#include "window_test_support.h"

#include <zip.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QListView>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <filesystem>

#include "windows/source_list_model.h"
#include "windows/text_bridge.h"

namespace pellimore::test {

// ZIP_CREATE | ZIP_TRUNCATE replaces any archive already at the path. Only a failed open gives an
// empty string; the results of adding the entry and closing are not checked, so the path is
// returned either way.
QString WriteZip(const QString& folder, const QString& name, const QString& entry, const QByteArray& bytes) {
  const QString path = QDir(folder).filePath(name);
  int error = 0;
  zip_t* zip = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (!zip) return {};
  // With freep 0, libzip does not take ownership of the buffer and reads it at zip_close. That is
  // why bytes, a caller reference that lives until return, must stay unchanged until then.
  zip_source_t* source =
      zip_source_buffer(zip, bytes.constData(), static_cast<zip_uint64_t>(bytes.size()), 0);
  // The name is flagged as UTF-8 so that ZipEntryNames, which decodes with fromUtf8, gives back
  // the same text for non-ASCII names.
  zip_file_add(zip, entry.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8);
  zip_close(zip);
  return path;
}

// Opens read-only and ends with zip_discard, so the archive is never rewritten; names come back in
// index order.
QStringList ZipEntryNames(const QString& archive) {
  int error = 0;
  zip_t* zip = zip_open(QFile::encodeName(archive).constData(), ZIP_RDONLY, &error);
  if (!zip) return {};
  QStringList names;
  for (zip_int64_t i = 0; i < zip_get_num_entries(zip, 0); ++i) {
    names << QString::fromUtf8(zip_get_name(zip, static_cast<zip_uint64_t>(i), 0));
  }
  zip_discard(zip);
  return names;
}

// Returns null when no child has that name; unlike Find, it logs no warning.
QListView* ListView(const TForm1& window, const char* name) {
  return window.findChild<QListView*>(QLatin1String(name));
}

int RowCount(const QListView* list) { return list->model()->rowCount(); }

// An out-of-range row gives an invalid index, whose data converts to an empty string.
QString RowText(const QListView* list, int row) { return list->model()->index(row, 0).data().toString(); }

int Row(const QListView* list) { return SelectedRow(list); }

void SetRow(QListView* list, int row) { SelectRow(list, row); }

// Order matters: choosing the folder fills the file list, row 0 must then be selected, and only
// then can Act_GetFile open the selected book.
std::unique_ptr<TForm1> WindowWithFirstBook(const QString& folder) {
  auto window = MakeWindow();
  window->ChooseFolder(folder);
  SetRow(ListView(*window, "FileListBox1"), 0);
  window->action(QStringLiteral("Act_GetFile"))->trigger();
  return window;
}

// selectAll first, so the typed keys replace the whole current title instead of being inserted at
// the cursor.
void TypeTitle(TForm1& window, const QString& title) {
  auto* edit = Find<QLineEdit>(window, "E_TI_BookTitle");
  edit->selectAll();
  QTest::keyClicks(edit, title);
}

// Exact, case-sensitive match; with duplicate rows the first one wins and later rows are never
// looked at.
bool SelectText(QListView* list, const QString& text) {
  for (int row = 0; row < RowCount(list); ++row) {
    if (RowText(list, row) != text) continue;
    SetRow(list, row);
    return true;
  }
  return false;
}

// Replaces the page's list in the window's sources, then ShowSourceLists so the views show the new
// entries.
void FillList(TForm1& window, SourcePage page, const QStringList& paths) {
  std::vector<FilePath> entries;
  for (const QString& path : paths) entries.push_back(QStringToPath(path));
  window.sources().List(page).Replace(std::move(entries));
  window.ShowSourceLists();
}

// The function-local static is built on first use, so RegisterTest objects in other files can
// register during static initialisation in any order.
std::vector<TestFactory>& TestClasses() {
  static std::vector<TestFactory> classes;
  return classes;
}

// The title bytes are spliced in raw, without escaping or conversion, so a caller can pass bytes
// already in the declared encoding; every line ends in CRLF.
QByteArray BookBytes(const QByteArray& encoding, const QByteArray& titleBytes) {
  return QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"") + encoding +
         QByteArrayLiteral(
             "\"?>\r\n"
             "<FictionBook xmlns=\"http://www.gribuser.ru/xml/fictionbook/2.0\">\r\n"
             "<description>\r\n"
             "<title-info>\r\n"
             "<genre>sf</genre>\r\n"
             "<author><first-name>John</first-name><last-name>Smith</last-name></author>\r\n"
             "<book-title>") +
         titleBytes +
         QByteArrayLiteral(
             "</book-title>\r\n"
             "<annotation><p>One</p>\r\n<p>Two</p></annotation>\r\n"
             "<lang>en</lang>\r\n"
             "</title-info>\r\n"
             "<document-info>\r\n"
             "<author><nickname>maker</nickname></author>\r\n"
             "<date value=\"2007-03-05\">2007</date>\r\n"
             "<id>ID-1</id>\r\n"
             "<version>1.5</version>\r\n"
             "</document-info>\r\n"
             "</description>\r\n"
             "<body><section><p>Body text</p></section></body>\r\n"
             "</FictionBook>\r\n");
}

// qFatal stops the whole test run if the file cannot be created. The QFile closes when it goes out
// of scope, so the bytes are flushed before the caller uses the path.
QString WriteFile(const QString& folder, const QString& name, const QByteArray& bytes) {
  const QString path = QDir(folder).filePath(name);
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly)) qFatal("cannot write a fixture");
  file.write(bytes);
  return path;
}

QString WriteBook(const QString& folder, const QString& name, const QByteArray& title,
                  const QByteArray& encoding) {
  return WriteFile(folder, name, BookBytes(encoding, title));
}

// A missing or unreadable file gives an empty array, the same result as an empty file.
QByteArray ReadFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
}

// The static QTemporaryDir is created once and removed at process exit, so every call returns the
// same root. Windows made by different tests therefore share bin and config, which is why
// MakeWindow deletes the settings file before each window.
AppFolders TestFolders() {
  static QTemporaryDir temp;
  const FilePath root = QStringToPath(temp.path());
  return AppFolders{root / "bin", FilePath(PELLIMORE_DATA_DIR), root / "config"};
}

std::unique_ptr<TForm1> MakeWindow(const WindowSettings& settings) {
  return MakeWindow(settings, TestFolders());
}

// The executable folder must exist before a settings file can be written there. remove returns
// false without throwing when no file exists.
std::unique_ptr<TForm1> MakeWindow(const WindowSettings& settings, const AppFolders& folders) {
  const FilePath file = SettingsFilePath(folders);
  std::filesystem::create_directories(folders.executableFolder.Bytes());
  std::filesystem::remove(file.Bytes());
  // The state of a first start comes from no file at all, so the save folder is the working one.
  if (!(settings == WindowSettings{})) SaveSettingsFile(file, settings, testing::TestCodePage());
  return MakeWindow(folders);
}

// Same cleanup as the settings overload, but no settings file is ever written here.
std::unique_ptr<TForm1> MakeWindow(const Platform& platform) {
  const AppFolders folders = TestFolders();
  std::filesystem::create_directories(folders.executableFolder.Bytes());
  std::filesystem::remove(SettingsFilePath(folders).Bytes());
  return MakeWindow(folders, platform);
}

// Scripted dialogs keep questions from blocking the run. A window that fails to become active only
// logs a warning, so a test can still go on.
std::unique_ptr<TForm1> MakeWindow(const AppFolders& folders, const Platform& platform) {
  auto window = std::make_unique<TForm1>(platform, folders);
  window->dialogs().setScripted(true);
  window->show();
  QApplication::setActiveWindow(window.get());
  if (!QTest::qWaitForWindowActive(window.get())) qWarning("the main window did not become active");
  return window;
}

// The radio button gets a real click so the handlers tied to it run, as with a user; the folder
// text gets a trailing slash.
QString ChooseFlatSaveFolder(TForm1& window, const QString& folder) {
  QDir().mkpath(folder);
  QTest::mouseClick(Find<QRadioButton>(window, "RadioButton4"), Qt::LeftButton);
  Find<QLineEdit>(window, "E_Dir_To_Save")->setText(folder + QLatin1Char('/'));
  Find<QCheckBox>(window, "ChBSubfolders")->setChecked(false);
  return folder;
}

// A missing action only logs a warning and returns, so the test continues and fails on its own
// checks.
void Trigger(TForm1& window, const char* action) {
  QAction* named = window.action(QLatin1String(action));
  if (!named) {
    qWarning("no action %s", action);
    return;
  }
  named->trigger();
}

// Call this before the step that opens the modal window. The zero-delay timer fires at the next
// event processing, which the modal window's own event loop provides while it is open.
void WhenModalShown(std::function<void(QWidget*)> drive) {
  QTimer::singleShot(0, qApp, [drive = std::move(drive)] {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal) {
      qWarning("no modal window opened");
      return;
    }
    // Shortcuts reach only the active window.
    QApplication::setActiveWindow(modal);
    if (!QTest::qWaitForWindowActive(modal)) qWarning("the modal window did not become active");
    drive(modal);
  });
}

// Takes the working folder at construction and restores it in the destructor, even if the test
// changed it several times.
WorkingFolderGuard::WorkingFolderGuard() : m_folder(QDir::currentPath()) {}
WorkingFolderGuard::~WorkingFolderGuard() { QDir::setCurrent(m_folder); }

}  // namespace pellimore::test

#pragma once

#include <QDialog>
#include <QStringList>

class QAction;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace pellimore {

class GenreNames;

// The genre picker: the list of all genres (ListBox1, narrowed by the filter box E_Filter) above
// the genres chosen for the book (ListBox2). Each line of the genre list shows with its name in
// the chosen language; what is chosen is always the line's own text.
class TFGenreList : public QDialog {
  Q_OBJECT

 public:
  TFGenreList(const QStringList& genreLines, const GenreNames& names, bool russian,
              QWidget* parent = nullptr);

  void setChosen(const QStringList& entries);
  QStringList chosen() const;

  QListWidget* allGenres() const { return ListBox1; }
  QListWidget* chosenGenres() const { return ListBox2; }
  QLineEdit* filterBox() const { return E_Filter; }

  void Act_AddExecute();
  void Act_DeleteExecute();
  void Act_ClearExecute();
  void Act_OkExecute();

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildLayout();
  void CreateActions();
  void ApplyFilter(const QString& filter);
  void AddFirstMatch();
  QAction* MakeAction(const char* name, const char* caption, QKeySequence key = {});

  QLineEdit* E_Filter = nullptr;
  QListWidget* ListBox1 = nullptr;
  QListWidget* ListBox2 = nullptr;
  QPushButton* ButOk = nullptr;
  QPushButton* ButCancel = nullptr;
  QAction* Act_Add = nullptr;
  QAction* Act_Delete = nullptr;
  QAction* Act_Clear = nullptr;
  QAction* Act_Ok = nullptr;
};

}  // namespace pellimore

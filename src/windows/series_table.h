#pragma once

#include <QWidget>
#include <vector>

#include "reading/series.h"
#include "text/codepage.h"

class QTableWidget;
class QToolButton;

namespace pellimore {

// The book's series on the Description page: name and number a row, a nested series marked by
// its row label ("1.1"); add, remove, move up and down. Untouched, the book's own markup is what
// is saved; the table tells whether the user changed anything.
class SeriesTable : public QWidget {
  Q_OBJECT

 public:
  explicit SeriesTable(const CodePage& page, QWidget* parent = nullptr);

  // Shows the series; the table counts as untouched afterwards.
  void setSeries(const std::vector<SeriesEntry>& series);
  std::vector<SeriesEntry> series() const;
  bool isModified() const { return m_modified; }

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void ShowTexts();
  void AddRow();
  void RemoveRow();
  void MoveRow(int step);
  void PutRow(int row, const SeriesEntry& entry);
  SeriesEntry RowEntry(int row) const;
  void LabelRows();
  void Touch();

  const CodePage& m_page;
  QTableWidget* m_table = nullptr;
  QToolButton* m_add = nullptr;
  QToolButton* m_remove = nullptr;
  QToolButton* m_up = nullptr;
  QToolButton* m_down = nullptr;
  bool m_filling = false;
  bool m_modified = false;
};

}  // namespace pellimore

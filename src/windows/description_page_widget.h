#pragma once

#include <QWidget>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "reading/workspace.h"
#include "settings/app_files.h"

class QLineEdit;

namespace Ui {
class DescriptionPage;
}

namespace pellimore {

class CoverView;
class FieldRules;
class ModalDialogs;
class SeriesTable;

// The "description" page: the title-info and document-info fields of the open book, its series
// and cover, the recorded and the new document author and the Add/Replace/Ignore choice, with
// the keyboard rules of its fields.
class DescriptionPageWidget : public QWidget {
  Q_OBJECT

 public:
  // platform: the working code page of the record's texts and the user's date separator and
  // decimal mark, which may change while the page lives. dialogs ask the field rules' questions;
  // folders hold the genre lists.
  DescriptionPageWidget(const Platform& platform, ModalDialogs& dialogs, const AppFolders& folders,
                        QWidget* parent);
  ~DescriptionPageWidget() override;

  Ui::DescriptionPage& controls() { return *m_ui; }
  SeriesTable* seriesTable() const { return m_seriesTable; }
  CoverView* coverView() const { return m_coverView; }
  FieldRules* rules() const { return m_rules; }

  void ShowHeader(const HeaderRecord& header, DateColour dateColour);
  // Takes back only what the user changed, so the bytes of untouched fields stay exact.
  void ReadHeader(HeaderRecord& header) const;
  // The page's own texts in the chosen language: the tooltips that say in plain words what the
  // terse controls do (the language files give them their caption as hint).
  void ShowTexts();
  // The font of the fields whose texts follow the charset of the code-page box.
  void SetFieldsFont(const QFont& font, CharsetId charset);
  // The fields that belong to the open book, whose changes mark it edited: all but the new
  // document author's, which are the user's and kept from book to book.
  std::vector<QWidget*> BookFields() const;

 private:
  // The date field's mask, with the separator of the user's date format.
  void ShowDateMask();

  const Platform& m_platform;
  std::unique_ptr<Ui::DescriptionPage> m_ui;
  SeriesTable* m_seriesTable = nullptr;
  CoverView* m_coverView = nullptr;
  FieldRules* m_rules = nullptr;
  // The plain text fields and the record's field each shows.
  std::vector<std::pair<QLineEdit*, HeaderText HeaderRecord::*>> m_textFields;
};

}  // namespace pellimore

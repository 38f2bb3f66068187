/*
 * Shows a header record in the description page's controls and reads the user's edits back into
 * it. The constructor builds the generated form, places the series table and the cover view in its
 * grid, pairs each plain line edit with the record member it shows, and creates the field rules.
 * ShowHeader fills every control and clears each modified flag; ReadHeader writes back only the
 * fields flagged since then, so ShowHeader must run for a book before its edits are read. The date
 * and the version are converted in both directions rather than copied.
 */
#include "windows/description_page_widget.h"

#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>

#include "reading/series.h"
#include "text/document_version.h"
#include "ui_description_page.h"
#include "windows/cover_view.h"
#include "windows/field_rules.h"
#include "windows/series_table.h"
#include "windows/text_bridge.h"

namespace pellimore {

namespace {

const QColor kDateFromFileColour{192, 220, 192};

// The group separator is whichever of comma and space the decimal mark is not: with ',' groups are
// split by ' ', and with '.' they are split by ','.
char GroupSeparator(char decimalMark) { return decimalMark == ',' ? ' ' : ','; }

// The record keeps its version with '.' as the decimal mark, so it is parsed that way and then
// displayed with the user's mark and separator.
QString VersionText(const Platform& platform, std::string_view version) {
  const char decimalMark = platform.decimalMark;
  return WorkingToQString(
      platform.codePage,
      DocumentVersion::ParseOrDefault(version, '.').Display(decimalMark, GroupSeparator(decimalMark)));
}

// This is the inverse of VersionText: the group separators are stripped first, so with ',' as the
// mark "1 234,5" is parsed as "1234,5", and its canonical form is what the record keeps.
HeaderText VersionBytes(const Platform& platform, const QString& text) {
  const char decimalMark = platform.decimalMark;
  QString plain = text;
  plain.remove(QLatin1Char(GroupSeparator(decimalMark)));
  return HeaderText(
      DocumentVersion::ParseOrDefault(QStringToWorking(platform.codePage, plain), decimalMark).Canonical());
}

// The masked date: empty when no digit was typed, a missing digit as a blank.
HeaderText DateBytes(const CodePage& page, const QLineEdit* edit) {
  // displayText keeps every mask position, '_' included, so the separators stay in place: with '.'
  // as the separator, an untouched day reads "__.05.2020" and is stored as "  .05.2020".
  QString text = edit->displayText();
  bool anyDigit = false;
  for (QChar c : text) anyDigit = anyDigit || c.isDigit();
  // When only separators and placeholders are present, the date is cleared rather than stored as
  // blanks.
  if (!anyDigit) return {};
  text.replace(QLatin1Char('_'), QLatin1Char(' '));
  return QStringToHeaderText(page, text);
}

bool IsNewAuthorField(const QLineEdit* field, const Ui::DescriptionPage& page) {
  for (const QLineEdit* newAuthor : {page.E_DI_LName, page.E_DI_FName, page.E_DI_MName, page.E_DI_NickName,
                                     page.E_DI_HomePage, page.E_DI_EMail}) {
    if (field == newAuthor) return true;
  }
  return false;
}

}  // namespace

DescriptionPageWidget::DescriptionPageWidget(const Platform& platform, ModalDialogs& dialogs,
                                             const AppFolders& folders, QWidget* parent)
    : QWidget(parent), m_platform(platform), m_ui(std::make_unique<Ui::DescriptionPage>()) {
  m_ui->setupUi(this);
  // The series table spans columns 1 and 2 of row 10 in the group box's grid, and the cover view
  // sits beside it in column 3.
  m_seriesTable = new SeriesTable(platform.codePage, m_ui->GroupBox1);
  m_ui->layout16->addWidget(m_seriesTable, 10, 1, 1, 2);
  m_coverView = new CoverView(m_ui->GroupBox1);
  m_ui->layout16->addWidget(m_coverView, 10, 3);
  m_ui->PageControl3->tintedTabBar()->setFixedTabWidth(150);
  // Captions over neighbouring fields keep apart whatever their language's length.
  m_ui->layout21->setHorizontalSpacing(8);

  // The date and the version show the record's text in the user's own form.
  for (const auto& [name, member] : HeaderTextFields()) {
    // The date and the version are converted in ShowHeader and ReadHeader, so they stay out of the
    // plain pairs; a name with no line-edit child is skipped.
    const QString objectName = QLatin1String(name);
    if (objectName == QLatin1String("ME_Date") || objectName == QLatin1String("E_DI_Version")) continue;
    if (auto* edit = findChild<QLineEdit*>(objectName)) m_textFields.emplace_back(edit, member);
  }
  ShowDateMask();
  m_rules = new FieldRules(*m_ui, dialogs, platform, folders, this);
}

DescriptionPageWidget::~DescriptionPageWidget() = default;

void DescriptionPageWidget::ShowDateMask() {
  // Two-digit day and month (digits may be left out), a four-digit year.
  const QChar separator = QLatin1Char(m_platform.DateSeparator());
  // In a Qt mask '0' allows a digit and '9' requires one, and ";_" makes '_' the blank character
  // that DateBytes and the field rules turn into spaces; with '.' as the separator the mask reads
  // "00.00.9999;_".
  m_ui->ME_Date->setInputMask(QStringLiteral("00") + separator + QStringLiteral("00") + separator +
                              QStringLiteral("9999;_"));
}

void DescriptionPageWidget::ShowHeader(const HeaderRecord& header, DateColour dateColour) {
  const CodePage& page = m_platform.codePage;
  for (const auto& [edit, member] : m_textFields) {
    edit->setText(WorkingToQString(page, header.*member));
    // The cursor goes to the start so a long text shows its beginning; the cleared flag keeps
    // ReadHeader from writing the field back until the user edits it.
    edit->setCursorPosition(0);
    edit->setModified(false);
  }
  QLineEdit* date = m_ui->ME_Date;
  date->setText(WorkingToQString(page, header.ME_Date));
  date->setModified(false);
  // The colour is set in both cases, so a green left by a previous book's file date is replaced by
  // the page's Base colour.
  QPalette palette = date->palette();
  palette.setColor(QPalette::Base, dateColour == DateColour::FromFile
                                       ? kDateFromFileColour
                                       : this->palette().color(QPalette::Base));
  date->setPalette(palette);
  m_ui->E_DI_Version->setText(VersionText(m_platform, header.E_DI_Version));
  m_ui->E_DI_Version->setModified(false);

  m_ui->RB3->setChecked(header.DocAuthor == DocAuthorChoice::Add);
  m_ui->RB4->setChecked(header.DocAuthor == DocAuthorChoice::Replace);
  m_ui->RB5->setChecked(header.DocAuthor == DocAuthorChoice::Ignore);

  m_seriesTable->setSeries(ParseSeries(header.TI_SequenceRaw));
  m_coverView->setBook(header.CurrentFileName, header.CurrentZipName, header.E_CoverPage,
                       m_platform.codePage);
}

void DescriptionPageWidget::ReadHeader(HeaderRecord& header) const {
  const CodePage& page = m_platform.codePage;
  for (const auto& [edit, member] : m_textFields) {
    if (edit->isModified()) header.*member = QStringToHeaderText(page, edit->text());
  }
  if (m_ui->ME_Date->isModified()) header.ME_Date = DateBytes(page, m_ui->ME_Date);
  if (m_ui->E_DI_Version->isModified())
    header.E_DI_Version = VersionBytes(m_platform, m_ui->E_DI_Version->text());

  if (m_ui->RB3->isChecked()) header.DocAuthor = DocAuthorChoice::Add;
  if (m_ui->RB4->isChecked()) header.DocAuthor = DocAuthorChoice::Replace;
  if (m_ui->RB5->isChecked()) header.DocAuthor = DocAuthorChoice::Ignore;
  // The book's own series markup stays until the table is edited.
  if (m_seriesTable->isModified()) header.TI_SequenceRaw = SeriesMarkup(m_seriesTable->series());
}

void DescriptionPageWidget::ShowTexts() {
  QTabWidget* authors = m_ui->PageControl3;
  authors->setTabToolTip(0, tr("The document author recorded in the book"));
  authors->setTabToolTip(1, tr("You as document author: added to the book's document authors or put in their "
                               "place when saving, as Add, Replace or Ignore says"));
  m_ui->RB3->setToolTip(tr("On saving, add the new author to the document authors"));
  m_ui->RB4->setToolTip(tr("On saving, put the new author in place of the document authors"));
  m_ui->RB5->setToolTip(tr("Leave the document authors as they are"));
  m_ui->ME_Date->setToolTip(tr("The document's date as day, month and year"));
  m_ui->E_DI_Date->setToolTip(tr("The document's date as the book shows it, in words or numbers"));
}

void DescriptionPageWidget::SetFieldsFont(const QFont& font, CharsetId charset) {
  const Ui::DescriptionPage& ui = *m_ui;
  for (QLineEdit* field :
       {ui.E_TI_BookTitle, ui.E_TI_AFName,  ui.E_TI_ALName,  ui.E_TI_AMName,  ui.E_TI_AFName2,
        ui.E_TI_ALName2,   ui.E_TI_AMName2, ui.E_TI_AFName3, ui.E_TI_ALName3, ui.E_TI_AMName3,
        ui.E_TI_AFName4,   ui.E_TI_ALName4, ui.E_TI_AMName4, ui.E_TI_Genre,   ui.E_CoverPage,
        ui.E_TI_Language,  ui.E_DI_Date,    ui.E_DI_ID,      ui.E_DI_Version, ui.E_DI_FName,
        ui.E_DI_LName,     ui.E_DI_MName}) {
    field->setFont(font);
    // The charset travels with the field as the dynamic property "fontCharset", stored as an int
    // beside the font.
    field->setProperty("fontCharset", static_cast<int>(charset));
  }
}

std::vector<QWidget*> DescriptionPageWidget::BookFields() const {
  std::vector<QWidget*> fields;
  for (const auto& [edit, member] : m_textFields) {
    // The date and the version are not among the plain pairs, so they are appended after them.
    if (!IsNewAuthorField(edit, *m_ui)) fields.push_back(edit);
  }
  fields.push_back(m_ui->ME_Date);
  fields.push_back(m_ui->E_DI_Version);
  return fields;
}

}  // namespace pellimore

// The model meets the widgets here, in ShowModel and ReadModel: the header record through the
// pages that bind their parts of it, the code-page box, the save settings and the status bar.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include "text/platform.h"
#include "ui_main_window.h"
#include "windows/body_page_widget.h"
#include "windows/charset_font.h"
#include "windows/core_texts.h"
#include "windows/description_page_widget.h"
#include "windows/field_widths.h"
#include "windows/main_window.h"
#include "windows/name_template_field.h"
#include "windows/settings_page_widget.h"
#include "windows/status_panel.h"
#include "windows/text_bridge.h"
#include "writing/name_template.h"
#include "writing/output_naming.h"

namespace pellimore {

namespace {

// Click focus keeps the control usable by mouse but takes it out of the Tab order; strong focus
// puts it back in.
void SetTabStop(QWidget* widget, bool tabStop) {
  widget->setFocusPolicy(tabStop ? Qt::StrongFocus : Qt::ClickFocus);
}

}  // namespace

// Each page writes only its own fields into the one header record, so both reads are needed for
// the record to carry every edit.
void TForm1::WidgetsToHeader() {
  m_descriptionPage->ReadHeader(m_workspace.header);
  m_bodyPage->ReadBody(m_workspace.header);
}

// Of the two radio buttons, only the checked one can be a tab stop, and only while the box allows
// tab stops; both buttons share the box's enabled state.
void TForm1::ShowCodePageBox() {
  const CodePageBox& box = m_workspace.codePage;
  const bool utf8 = box.SavesAsUtf8();
  ui->RadioButton1->setChecked(!utf8);
  ui->RadioButton2->setChecked(utf8);
  SetTabStop(ui->RadioButton1, box.outputTabStop && !utf8);
  SetTabStop(ui->RadioButton2, box.outputTabStop && utf8);
  ui->RadioButton1->setEnabled(box.outputEnabled);
  ui->RadioButton2->setEnabled(box.outputEnabled);
  ui->ComboBox2->setEnabled(box.ComboBox2Enabled);
  ui->ComboBox2->setCurrentIndex(box.ComboBox2Index);
  ui->ChBFix->setChecked(box.ChBFix);
}

// Only the user's choices are read back: the output encoding, the combo index and the fix flag.
// Enabled and tab-stop states belong to the model and are set by its commands.
void TForm1::ReadCodePageBox() {
  CodePageBox& box = m_workspace.codePage;
  box.output = ui->RadioButton2->isChecked() ? OutputEncoding::Utf8 : OutputEncoding::CodePage;
  box.ComboBox2Index = ui->ComboBox2->currentIndex();
  box.ChBFix = ui->ChBFix->isChecked();
}

void TForm1::ShowSaveSettings() {
  m_settingsPage->ShowSaveSettings(m_saveSettings);
  ui->ChBZip->setChecked(m_saveSettings.ChBZip);
}

void TForm1::ReadSaveSettings() {
  m_settingsPage->ReadSaveSettings(m_saveSettings);
  m_saveSettings.ChBZip = ui->ChBZip->isChecked();
}

// Works on a copy of the save settings with the template forced to Custom and the typed text, so
// the user's real settings stay untouched. A template problem is reported first, then a missing
// open book, and only then is a name made.
QString TForm1::TemplateExample(const QString& text, bool latin) const {
  const CodePage& page = m_workspace.platform.codePage;
  pellimore::SaveSettings settings = m_saveSettings;
  settings.nameTemplate = NameTemplate::Custom;
  settings.nameTemplateText = QStringToHeaderText(page, text);
  settings.nameTemplateLatin = latin;
  if (const std::optional<std::string> problem = NameTemplateProblem(settings.nameTemplateText))
    return tr("Cannot be used: %1").arg(WorkingToQString(page, *problem));
  if (m_workspace.header.CurrentFileName.Empty()) return tr("Example: open a book to see its name");
  return tr("Example: %1").arg(PathToQString(MakeTargetName(m_workspace, settings)));
}

// Only panel 2's text goes through CoreText; panels 0 and 1 are shown as the workspace holds them.
// The tooltip repeats the text so a cut-off panel can still be read in full.
void TForm1::ShowStatusPanels() {
  const QString texts[3] = {MessageToQString(m_workspace.statusPanels[0]),
                            MessageToQString(m_workspace.statusPanels[1]),
                            CoreText(MessageToQString(m_workspace.statusPanels[2]))};
  for (int i = 0; i < 3; ++i) {
    m_statusPanels[i]->setText(texts[i]);
    m_statusPanels[i]->setToolTip(texts[i]);
  }
}

// The fonts are rebuilt only when the charset differs from the one last applied. Because
// m_fontCharset starts at DEFAULT_CHARSET, a first call with that charset changes nothing.
void TForm1::ApplyFieldsFont() {
  const CharsetId charset = m_workspace.codePage.FieldsCharset;
  if (charset == m_fontCharset) return;
  m_fontCharset = charset;
  const QFont font = FontForCharset(this->font(), charset);
  m_descriptionPage->SetFieldsFont(font, charset);
  m_bodyPage->SetFieldsFont(font, charset);
  FitFieldsToUsualContent(ui->TabSheet1);
}

// Each bit of parts shows one part of the model. The template example depends on both the header
// and the save settings, so it is refreshed when either is shown.
void TForm1::ShowModel(unsigned parts) {
  if (parts & kDescriptionPart) m_descriptionPage->ShowHeader(m_workspace.header, m_workspace.meDateColour);
  if (parts & kBodyPart) m_bodyPage->ShowBody(m_workspace.header);
  if (parts & kCodePageBoxPart) {
    ShowCodePageBox();
    ApplyFieldsFont();
  }
  if (parts & kSaveSettingsPart) ShowSaveSettings();
  // The example names the open book by the template.
  if (parts & (kDescriptionPart | kSaveSettingsPart)) m_settingsPage->templateField()->refreshExample();
  ShowStatusPanels();
}

// This is the reverse of ShowModel. RunCommand calls it before every command so the core sees the
// user's latest edits.
void TForm1::ReadModel() {
  WidgetsToHeader();
  ReadCodePageBox();
  ReadSaveSettings();
}

void TForm1::ShowFailure(const UserMessage& what) {
  m_dialogs.ShowMessage(QStringLiteral("Pellimore"), MessageToQString(what));
}

}  // namespace pellimore

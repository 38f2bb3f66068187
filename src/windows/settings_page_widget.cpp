/*
 * Builds the Settings page from its form and moves save settings between the controls and a
 * SaveSettings value: ShowSaveSettings fills the controls, ReadSaveSettings reads them back and
 * ShowSaveControls enables or disables the folder controls. The two code-page lists hold page
 * numbers as item data and get their names from ShowTexts, so a language change can rename them
 * while the choice stays. User actions leave as signals, and the page changes no settings of its
 * own. The template text passes through the working code page held in m_page, both when shown and
 * when read.
 */
#include "windows/settings_page_widget.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>

#include "text/code_page_names.h"
#include "ui_settings_page.h"
#include "windows/name_template_field.h"
#include "windows/text_bridge.h"

namespace pellimore {

namespace {

// The base colour of the folder field while it is disabled.
const QColor kScrollBarColour{200, 200, 200};

}  // namespace

SettingsPageWidget::SettingsPageWidget(const CodePage& page, QWidget* parent)
    : QWidget(parent), m_page(page), m_ui(std::make_unique<Ui::SettingsPage>()) {
  m_ui->setupUi(this);
  m_templateField = new NameTemplateField(m_ui->GroupBox7);
  m_ui->layout28->addWidget(m_templateField);
  // The four name choices are one group, though the template's button lives in its own widget.
  auto* nameChoices = new QButtonGroup(m_ui->GroupBox7);
  for (QAbstractButton* button :
       {static_cast<QAbstractButton*>(m_ui->RadioButton5), static_cast<QAbstractButton*>(m_ui->RadioButton6),
        static_cast<QAbstractButton*>(m_ui->RadioButton7),
        static_cast<QAbstractButton*>(m_templateField->choice())})
    nameChoices->addButton(button);
  // Both lists get the same single-byte pages with empty texts that ShowTexts fills; only the
  // working-page list also gets UTF-8.
  for (const CodePageName& name : WindowsSingleBytePages()) {
    m_ui->ComboBox3->addItem(QString(), name.number);
    m_ui->ComboBoxAnsiPage->addItem(QString(), name.number);
  }
  m_ui->ComboBox3->addItem(QString(), CodePage::kUtf8);
  ShowTexts();

  connect(m_ui->SpeedButton5, &QToolButton::clicked, this, &SettingsPageWidget::chooseFolderRequested);
  connect(m_ui->RadioButton3, &QRadioButton::clicked, this, &SettingsPageWidget::saveModeClicked);
  connect(m_ui->RadioButton4, &QRadioButton::clicked, this, &SettingsPageWidget::saveModeClicked);
  // activated fires only on the user's choice, never on setCurrentIndex, so ShowWorkingCodePage
  // emits nothing.
  connect(m_ui->ComboBox3, &QComboBox::activated, this,
          [this](int index) { emit workingCodePageChosen(m_ui->ComboBox3->itemData(index).toInt()); });
  connect(m_ui->ComboBoxAnsiPage, &QComboBox::activated, this,
          [this](int index) { emit ansiSavePageChosen(m_ui->ComboBoxAnsiPage->itemData(index).toInt()); });
}

SettingsPageWidget::~SettingsPageWidget() = default;

void SettingsPageWidget::ShowSaveSettings(const SaveSettings& settings) {
  m_ui->RadioButton3->setChecked(settings.mode == SaveMode::ReplaceSource);
  m_ui->RadioButton4->setChecked(settings.mode == SaveMode::SaveToDir);
  m_ui->E_Dir_To_Save->setText(PathToQString(settings.E_Dir_To_Save));
  m_ui->ChBSubfolders->setChecked(settings.ChBSubfolders);
  m_ui->RadioButton5->setChecked(settings.nameTemplate == NameTemplate::Cyrillic);
  m_ui->RadioButton6->setChecked(settings.nameTemplate == NameTemplate::Transliterated);
  m_ui->RadioButton7->setChecked(settings.nameTemplate == NameTemplate::NoRename);
  m_templateField->choice()->setChecked(settings.nameTemplate == NameTemplate::Custom);
  m_templateField->setTemplate(WorkingToQString(m_page, settings.nameTemplateText),
                               settings.nameTemplateLatin);
  m_ui->RadioButton8->setChecked(settings.zipName == ZipNameFrom::Fb2FileName);
  m_ui->RadioButton9->setChecked(settings.zipName == ZipNameFrom::ZipFileName);
  ShowSaveControls(settings);
}

void SettingsPageWidget::ReadSaveSettings(SaveSettings& settings) const {
  // Any state other than "Replace source" checked reads as SaveToDir.
  settings.mode = m_ui->RadioButton3->isChecked() ? SaveMode::ReplaceSource : SaveMode::SaveToDir;
  settings.E_Dir_To_Save = QStringToPath(m_ui->E_Dir_To_Save->text());
  settings.ChBSubfolders = m_ui->ChBSubfolders->isChecked();
  // The choices are tested in turn and the last checked one wins; with none checked,
  // settings.nameTemplate keeps the value it came in with.
  if (m_ui->RadioButton5->isChecked()) settings.nameTemplate = NameTemplate::Cyrillic;
  if (m_ui->RadioButton6->isChecked()) settings.nameTemplate = NameTemplate::Transliterated;
  if (m_ui->RadioButton7->isChecked()) settings.nameTemplate = NameTemplate::NoRename;
  if (m_templateField->choice()->isChecked()) settings.nameTemplate = NameTemplate::Custom;
  settings.nameTemplateText = QStringToHeaderText(m_page, m_templateField->templateText());
  settings.nameTemplateLatin = m_templateField->latin();
  // Only "Zip file name" checked gives ZipFileName; anything else gives Fb2FileName.
  settings.zipName = m_ui->RadioButton9->isChecked() ? ZipNameFrom::ZipFileName : ZipNameFrom::Fb2FileName;
}

void SettingsPageWidget::ShowSaveControls(const SaveSettings& settings) {
  // UpdateSaveControls decides which controls are on; this method only applies its state.
  const SaveControlsState state = UpdateSaveControls(settings);
  QLineEdit* folder = m_ui->E_Dir_To_Save;
  folder->setEnabled(state.E_Dir_To_Save);
  QPalette palette = folder->palette();
  palette.setColor(QPalette::Base,
                   state.E_Dir_To_Save ? window()->palette().color(QPalette::Base) : kScrollBarColour);
  folder->setPalette(palette);
  m_ui->SpeedButton5->setEnabled(state.SpeedButton5);
  m_ui->ChBSubfolders->setEnabled(state.ChBSubfolders);
  m_ui->GroupBox7->setEnabled(state.GroupBox7);
  // The three form buttons follow the group box's state one by one as well.
  for (QRadioButton* button : {m_ui->RadioButton5, m_ui->RadioButton6, m_ui->RadioButton7})
    button->setEnabled(state.GroupBox7);
}

void SettingsPageWidget::ShowWorkingCodePage(int number, int ansiSavePage) {
  // findData gives -1 for a number not in the list, and index -1 leaves the list showing no
  // choice.
  m_ui->ComboBox3->setCurrentIndex(m_ui->ComboBox3->findData(number));
  m_ui->ComboBoxAnsiPage->setCurrentIndex(m_ui->ComboBoxAnsiPage->findData(ansiSavePage));
}

void SettingsPageWidget::ShowTexts() {
  m_ui->LabelAnsiPage->setText(tr("Single-byte page for ANSI saves"));
  for (QComboBox* pages : {m_ui->ComboBox3, m_ui->ComboBoxAnsiPage}) {
    for (int i = 0; i < pages->count(); ++i) {
      const int number = pages->itemData(i).toInt();
      // A page shows as its number and caption, such as "1251 Cyrillic"; a number without a
      // caption shows as the number and a space.
      pages->setItemText(i, number == CodePage::kUtf8
                                ? tr("UTF-8 (Unicode)")
                                : QStringLiteral("%1 %2").arg(number).arg(CodePageCaption(number)));
    }
  }
}

QString SettingsPageWidget::CodePageCaption(int number) {
  switch (number) {
    case 874:
      return tr("Thai");
    case 1250:
      return tr("Central European");
    case 1251:
      return tr("Cyrillic");
    case 1252:
      return tr("Western European");
    case 1253:
      return tr("Greek");
    case 1254:
      return tr("Turkish");
    case 1255:
      return tr("Hebrew");
    case 1256:
      return tr("Arabic");
    case 1257:
      return tr("Baltic");
    case 1258:
      return tr("Vietnamese");
    default:
      // Numbers outside the cases above have no caption.
      return {};
  }
}

}  // namespace pellimore

// The settings file, the language files and the working code page of the main window.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <map>
#include <optional>
#include <stdexcept>

#include "reading/description_reader.h"
#include "reading/encoding.h"
#include "settings/language_file.h"
#include "text/code_page_names.h"
#include "text/codepage.h"
#include "ui_common_list_page.h"
#include "ui_description_page.h"
#include "ui_main_window.h"
#include "ui_settings_page.h"
#include "windows/common_list_page_widget.h"
#include "windows/main_window.h"
#include "windows/text_bridge.h"

namespace pellimore {

namespace {

QTabWidget* TabsHolding(QObject* object) {
  auto* page = qobject_cast<QWidget*>(object);
  if (!page || !qobject_cast<QStackedWidget*>(page->parentWidget())) return nullptr;
  auto* tabs = qobject_cast<QTabWidget*>(page->parentWidget()->parentWidget());
  return tabs && tabs->indexOf(page) >= 0 ? tabs : nullptr;
}

// The kind of an element that takes part in language files; only these exact classes do.
std::optional<ElementKind> KindOf(QObject* object) {
  const QString name = object->objectName();
  if (name.isEmpty() || name.startsWith(QLatin1String("qt_")) || object->property("notLocalised").toBool()) {
    return std::nullopt;
  }
  const QLatin1String type(object->metaObject()->className());
  if (type == QLatin1String("QCheckBox")) return ElementKind::CheckBox;
  if (type == QLatin1String("QPushButton")) return ElementKind::ColorButton;
  if (type == QLatin1String("QRadioButton")) return ElementKind::RadioButton;
  if (type == QLatin1String("QGroupBox")) return ElementKind::GroupBox;
  if (type == QLatin1String("QLabel")) return ElementKind::Label;
  if (type == QLatin1String("QMenu")) return ElementKind::MenuItem;
  if (type == QLatin1String("QToolButton")) {
    // A tool button that shows an action takes its texts from the action; a tab bar's scroll
    // buttons belong to the toolkit.
    if (static_cast<QToolButton*>(object)->defaultAction() || qobject_cast<QTabBar*>(object->parent())) {
      return std::nullopt;
    }
    return ElementKind::SpeedButton;
  }
  if (type == QLatin1String("QAction")) {
    const QString list = object->parent() ? object->parent()->objectName() : QString();
    if (list == QLatin1String("ActionList1") || list == QLatin1String("ActionList2"))
      return ElementKind::Action;
    if (qobject_cast<QMenu*>(object->parent())) return ElementKind::MenuItem;
    return std::nullopt;
  }
  if (TabsHolding(object)) return ElementKind::TabSheet;
  return std::nullopt;
}

QString CaptionOf(QObject* object) {
  if (auto* tabs = TabsHolding(object)) return tabs->tabText(tabs->indexOf(static_cast<QWidget*>(object)));
  if (auto* button = qobject_cast<QAbstractButton*>(object)) return button->text();
  if (auto* group = qobject_cast<QGroupBox*>(object)) return group->title();
  if (auto* label = qobject_cast<QLabel*>(object)) return label->text();
  if (auto* menu = qobject_cast<QMenu*>(object)) return menu->title();
  if (auto* action = qobject_cast<QAction*>(object))
    return action->isSeparator() ? QStringLiteral("-") : action->text();
  return {};
}

void SetCaption(QObject* object, const QString& caption) {
  if (auto* tabs = TabsHolding(object)) {
    tabs->setTabText(tabs->indexOf(static_cast<QWidget*>(object)), caption);
  } else if (auto* button = qobject_cast<QAbstractButton*>(object)) {
    button->setText(caption);
  } else if (auto* group = qobject_cast<QGroupBox*>(object)) {
    group->setTitle(caption);
  } else if (auto* label = qobject_cast<QLabel*>(object)) {
    label->setText(caption);
  } else if (auto* menu = qobject_cast<QMenu*>(object)) {
    menu->setTitle(caption);
  } else if (auto* action = qobject_cast<QAction*>(object); action && !action->isSeparator()) {
    action->setText(caption);
  }
}

QString HintOf(QObject* object) {
  if (auto* tabs = TabsHolding(object)) return tabs->tabToolTip(tabs->indexOf(static_cast<QWidget*>(object)));
  if (auto* widget = qobject_cast<QWidget*>(object)) return widget->toolTip();
  if (auto* action = qobject_cast<QAction*>(object)) return action->toolTip();
  return {};
}

void SetHint(QObject* object, const QString& hint) {
  if (auto* tabs = TabsHolding(object)) {
    tabs->setTabToolTip(tabs->indexOf(static_cast<QWidget*>(object)), hint);
  } else if (auto* widget = qobject_cast<QWidget*>(object)) {
    widget->setToolTip(hint);
  } else if (auto* action = qobject_cast<QAction*>(object)) {
    action->setToolTip(hint);
    action->setStatusTip(hint);
  }
}

// The text a language file holds for an element: its hint or its caption.
QString LanguageTextOf(QObject* object, ElementKind kind) {
  return RuleFor(kind).holdsHint ? HintOf(object) : CaptionOf(object);
}

void ApplyLanguageText(QObject* object, ElementKind kind, const QString& text) {
  const LanguageRule rule = RuleFor(kind);
  if (rule.holdsHint) {
    SetHint(object, text);
    return;
  }
  SetCaption(object, text);
  if (rule.hintFollowsCaption) SetHint(object, text);
}

// The open window of that name (hidden ones too), or null.
QWidget* OpenWindow(std::string_view name) {
  const QString wanted = QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    const Qt::WindowType type = widget->windowType();
    if ((type == Qt::Window || type == Qt::Dialog) && widget->objectName() == wanted) return widget;
  }
  return nullptr;
}

// The elements of a window that a language file holds, by name; a window's own element and
// the toolkit's parts are not among them.
std::map<std::string, std::pair<QObject*, ElementKind>, std::less<>> LanguageElements(QWidget* window) {
  std::map<std::string, std::pair<QObject*, ElementKind>, std::less<>> elements;
  for (QObject* element : window->findChildren<QObject*>()) {
    if (const std::optional<ElementKind> kind = KindOf(element)) {
      elements.emplace(element->objectName().toLatin1().toStdString(), std::pair{element, *kind});
    }
  }
  return elements;
}

}  // namespace

std::vector<std::string> LocalisableElementsOutsideTheTable(QWidget* window) {
  std::vector<std::string> outside;
  for (const auto& [name, element] : LanguageElements(window)) {
    bool listed = false;
    for (const LanguageWindow& table : LanguageWindows()) {
      if (table.name != window->objectName().toLatin1().toStdString()) continue;
      for (std::string_view listedName : table.elements) listed = listed || listedName == name;
    }
    if (!listed) outside.push_back(name);
  }
  return outside;
}

namespace {}  // namespace

// --- the settings file ---------------------------------------------------------------------------

std::string TForm1::LoadSettings() {
  const SettingsFileRead read = ReadSettingsFile(SettingsFilePath(m_folders));
  const IniFile& file = read.file;
  // The texts of the file are read into the code page chosen in it.
  m_chosenCodePage = ReadCodePageSetting(file);
  const int page = m_chosenCodePage.value_or(m_localeCodePage);
  CodePage& working = m_workspace.platform.codePage;
  try {
    working = CodePage(page);
  } catch (const std::invalid_argument&) {
    working = CodePage(m_localeCodePage);
  }
  ApplySettings(ReadSettings(file, QStringToPath(QDir::currentPath()), working));
  ShowWorkingCodePage();
  return read.message;
}

void TForm1::ApplySettings(const WindowSettings& settings) {
  m_commonPage->setLibraryFolder(settings.LibPath);
  ui->PageControl2->setCurrentIndex(settings.tabIndex);

  HeaderRecord& header = m_workspace.header;
  PutNewAuthor(settings, header);

  action(QLatin1String(settings.lang ? "Act_SelLangEn" : "Act_SelLangRu"))->setChecked(true);
  m_translations.Use(RussianChosen());
  ApplyLanguage(LanguageFilePath());

  m_saveSettings = settings.save;
  CodePageBox& box = m_workspace.codePage;
  box.RadioButton1 = settings.RBCode;
  box.RadioButton2 = !settings.RBCode;
  box.RadioButton1TabStop = box.RadioButton1;
  box.RadioButton2TabStop = box.RadioButton2;
  box.ChBFix = settings.FixCodePage;
  m_commonPage->controls().CHZip->setChecked(settings.CommZip);
  UpdateFixState(m_workspace);
  m_placement = settings.placement;
  m_workspace.platform.ansiSavePage = CodePage(settings.AnsiSavePage);
}

WindowSettings TForm1::SettingsFromControls() {
  ReadModel();
  WindowSettings settings;
  const HeaderRecord& header = m_workspace.header;
  settings.LibPath = m_commonPage->libraryFolder();
  settings.tabIndex = ui->PageControl2->currentIndex();
  TakeNewAuthor(header, settings);
  settings.lang = action(QStringLiteral("Act_SelLangEn"))->isChecked();
  settings.save = m_saveSettings;
  settings.RBCode = m_workspace.codePage.RadioButton1;
  settings.FixCodePage = m_workspace.codePage.ChBFix;
  settings.CommZip = m_commonPage->controls().CHZip->isChecked();
  // A page once chosen is kept whatever locale the next start runs under.
  settings.CodePage = m_chosenCodePage;
  settings.AnsiSavePage = m_workspace.platform.ansiSavePage.Number();
  settings.placement = m_placement;
  if (m_shown) TakePlacement(settings.placement);
  return settings;
}

void TForm1::SaveSettings() {
  const std::string path = SettingsFilePath(m_folders).string();
  try {
    const std::string message = SaveSettingsFile(path, SettingsFromControls(), m_workspace.platform.codePage);
    if (!message.empty()) ShowFailure(message.c_str());
  } catch (const std::exception& failure) {
    ShowFailure(failure.what());
  }
}

// --- language files ------------------------------------------------------------------------------

std::filesystem::path TForm1::LanguageFilePath() const {
  return pellimore::LanguageFilePath(m_folders, action(QStringLiteral("Act_SelLangEn"))->isChecked(),
                                     action(QStringLiteral("Act_SelLangRu"))->isChecked());
}

void TForm1::ApplyLanguage(const std::filesystem::path& path) {
  std::error_code error;
  if (path.empty() || !std::filesystem::is_regular_file(path, error)) {
    descriptionPage->Label1->setText(QString());
    return;
  }
  const IniFile file = ReadIniFile(path.string());
  const CodePage codePage = LanguageFileCodePage(path, m_workspace.platform.codePage);
  for (const LanguageWindow& table : LanguageWindows()) {
    QWidget* window = OpenWindow(table.name);
    if (!window) continue;
    if (const auto title = LanguageText(file, table.name, table.name)) {
      const QString text = WorkingToQString(codePage, *title);
      if (window == this) {
        SetBaseTitle(text);
      } else {
        window->setWindowTitle(text);
      }
    }
    const auto elements = LanguageElements(window);
    for (std::string_view name : table.elements) {
      const auto element = elements.find(name);
      if (element == elements.end()) continue;
      if (const auto text = LanguageText(file, table.name, name)) {
        ApplyLanguageText(element->second.first, element->second.second, WorkingToQString(codePage, *text));
      }
    }
  }
}

void TForm1::Act_SelLangEnExecute() {
  action(QStringLiteral("Act_SelLangEn"))->setChecked(true);
  UseChosenLanguage();
}

void TForm1::Act_SelLangRuExecute() {
  action(QStringLiteral("Act_SelLangRu"))->setChecked(true);
  UseChosenLanguage();
}

void TForm1::CreatePellimoreenlng1Click() {
  // Always the English file beside the executable, whichever language is on.
  const std::string path = (m_folders.executableFolder / kEnglishLanguageFile).string();
  IniFile file = ReadIniFile(path);
  const CodePage& page = m_workspace.platform.codePage;
  for (const LanguageWindow& table : LanguageWindows()) {
    QWidget* window = OpenWindow(table.name);
    if (!window) continue;
    const std::string section(table.name);
    file.WriteString(section, section,
                     QStringToWorking(page, window == this ? m_baseTitle : window->windowTitle()));
    const auto elements = LanguageElements(window);
    for (std::string_view name : table.elements) {
      const auto element = elements.find(name);
      if (element == elements.end()) continue;
      file.WriteString(section, std::string(name),
                       QStringToWorking(page, LanguageTextOf(element->second.first, element->second.second)));
    }
  }
  try {
    WriteIniFile(path, file);
  } catch (const std::exception& failure) {
    ShowOutcome(tr("Language file not written: ") + MessageToQString(failure.what()));
    ShowFailure(failure.what());
    return;
  }
  ShowOutcome(tr("Language file written to ") + PathToQString(path));
}

// --- the working code page -----------------------------------------------------------------------

void TForm1::FillCodePageList() {
  for (const CodePageName& page : WindowsSingleBytePages()) {
    settingsPage->ComboBox3->addItem(QString(), page.number);
    settingsPage->ComboBoxAnsiPage->addItem(QString(), page.number);
  }
  settingsPage->ComboBox3->addItem(QString(), CodePage::kUtf8);
  ShowCodePageNames();
}

void TForm1::ShowCodePageNames() {
  for (QComboBox* pages : {settingsPage->ComboBox3, settingsPage->ComboBoxAnsiPage}) {
    for (int i = 0; i < pages->count(); ++i) {
      const int number = pages->itemData(i).toInt();
      pages->setItemText(i, number == CodePage::kUtf8
                                ? tr("UTF-8 (Unicode)")
                                : QStringLiteral("%1 %2").arg(number).arg(CodePageCaption(number)));
    }
  }
}

QString TForm1::CodePageCaption(int number) {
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
      return {};
  }
}

void TForm1::ShowWorkingCodePage() {
  const int page = m_workspace.platform.codePage.Number();
  m_codePagePanel->setText(page == CodePage::kUtf8 ? QStringLiteral("UTF-8")
                                                   : QStringLiteral("CP%1").arg(page));
  settingsPage->ComboBox3->setCurrentIndex(settingsPage->ComboBox3->findData(page));
  const int ansiPage = m_workspace.platform.ansiSavePage.Number();
  settingsPage->ComboBoxAnsiPage->setCurrentIndex(settingsPage->ComboBoxAnsiPage->findData(ansiPage));
}

void TForm1::ComboBox3Change(int index) {
  UseWorkingCodePage(settingsPage->ComboBox3->itemData(index).toInt());
}

void TForm1::ComboBoxAnsiPageChange(int index) {
  m_workspace.platform.ansiSavePage = CodePage(settingsPage->ComboBoxAnsiPage->itemData(index).toInt());
}

void TForm1::UseWorkingCodePage(int codePage) {
  CodePage& working = m_workspace.platform.codePage;
  if (codePage == working.Number()) return;
  // The open book is read again, so its changed fields would be dropped.
  if (!MayDropEdits()) {
    ShowWorkingCodePage();
    return;
  }
  ReadModel();
  // The texts held in the old page cross into the new one (characters it lacks become "?").
  HeaderRecord& header = m_workspace.header;
  std::vector<std::pair<std::string HeaderRecord::*, std::string>> texts;
  for (const auto& [name, member] : HeaderTextFields()) {
    const std::string_view field(name);
    if (field != "CurrentFileName" && field != "CurrentZipName")
      texts.emplace_back(member, WorkingToUtf8(working, header.*member));
  }
  try {
    working = CodePage(codePage);
  } catch (const std::invalid_argument& failure) {
    ShowWorkingCodePage();
    ShowFailure(failure.what());
    return;
  }
  m_chosenCodePage = codePage;
  for (const auto& [member, utf8] : texts) header.*member = Utf8ToWorking(working, utf8);
  ShowWorkingCodePage();
  const std::string source = header.CurrentZipName.empty() ? header.CurrentFileName : header.CurrentZipName;
  if (source.empty()) {
    ShowModel();
    return;
  }
  try {
    GetDescription(m_workspace, source);
  } catch (const std::exception& failure) {
    ShowModel();
    RememberBookFields();
    ShowFailure(failure.what());
    return;
  }
  ShowModel();
  RememberBookFields();
}

}  // namespace pellimore

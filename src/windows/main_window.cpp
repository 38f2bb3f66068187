/*
 * Sets up and runs the main window. The constructor builds it in a fixed order: pages in tab
 * sheets, named actions, then the menus and tool bars that look those actions up, status panels,
 * signal wiring, field rules, settings, and finally size and placement. Every named action and
 * menu entry goes into one map, m_actions, which action(), IsWindowShortcut and the key filter all
 * read. Placement moves between the window and a WindowPlacement. Enter on the three book lists
 * and window-wide shortcuts are handled by eventFilter, which is installed on the lists and on the
 * whole application.
 */
#include "windows/main_window.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenuBar>
#include <QSplitter>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>

#include "reading/encoding.h"
#include "reading/header_record.h"
#include "text/codepage.h"
#include "text/platform.h"
#include "ui_batch_list_page.h"
#include "ui_common_list_page.h"
#include "ui_description_page.h"
#include "ui_main_window.h"
#include "ui_settings_page.h"
#include "windows/batch_list_page_widget.h"
#include "windows/batch_run_window.h"
#include "windows/body_page_widget.h"
#include "windows/common_list_page_widget.h"
#include "windows/cover_view.h"
#include "windows/description_page_widget.h"
#include "windows/field_rules.h"
#include "windows/field_widths.h"
#include "windows/files_page_widget.h"
#include "windows/log_viewer.h"
#include "windows/modern_look.h"
#include "windows/name_template_field.h"
#include "windows/program_icon.h"
#include "windows/schema_check_window.h"
#include "windows/settings_page_widget.h"
#include "windows/status_panel.h"
#include "windows/text_bridge.h"
#include "windows/tinted_tab_widget.h"
#include "windows/window_actions.h"

namespace pellimore {

namespace {

// Fixed width of the middle status panel, which shows the encoding.
constexpr int kEncodingPanelWidth = 100;
// The client area below the menu at design size; the window grows beyond it where its panes need.
constexpr int kDesignWidth = 840;
constexpr int kDesignHeight = 672;
constexpr int kDesignLeftPaneWidth = 334;

}  // namespace

TForm1::TForm1(const Platform& platform, const AppFolders& folders, QWidget* parent)
    : QMainWindow(parent),
      ui(std::make_unique<Ui::TForm1>()),
      m_folders(folders),
      m_dialogs(this),
      m_prompt(m_dialogs, m_workspace.platform.codePage),
      m_localeCodePage(platform.codePage.Number()) {
  // The workspace reaches the prompt through this pointer; the destructor clears it again.
  m_workspace.platform = platform;
  m_workspace.prompt = &m_prompt;
  // setupUi comes first because every SetUp step reaches ui members.
  ui->setupUi(this);
  setWindowIcon(ProgramIcon());
  // Pages come before SetUpToolBars, which puts ToolBar4 in the batch page's panel. Actions come
  // before the menus, tool bars and ConnectControls, which dereference action(name).
  SetUpPages();
  SetUpActions();
  SetUpMenus();
  SetUpToolBars();
  SetUpStatusBar();
  ConnectControls();
  SetUpFieldRules();
  SetUpBookFields();
  FormCreate();
  // The hidden log window lives as long as the main window, so language files reach it.
  auto* hiddenLog = new TfViewLog({}, this);
  hiddenLog->hide();
  ShowOwnTexts();
  // Fitting sets the design size and the minimum size before ApplyPlacement, which expands a
  // stored size to that minimum.
  FitToUsualContent();
  ApplyPlacement();
}

TForm1::~TForm1() {
  // A batch run window still open goes first, while the place it leaves its size in exists.
  delete m_runWindow;
  // FormDestroy: the settings are stored; the log goes with the workspace.
  SaveSettings();
  m_workspace.prompt = nullptr;
}

// Returns null for an unknown name. Callers in this file use the result directly, so every name
// they pass must already be registered.
QAction* TForm1::action(const QString& name) const {
  const auto found = m_actions.find(name);
  return found == m_actions.end() ? nullptr : found->second;
}

void TForm1::SetUpPages() {
  QFont font;
  font.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans")});
  font.setPixelSize(11);
  setFont(font);

  // Each page widget fills its tab sheet edge to edge.
  const auto placePage = [](QWidget* sheet, QWidget* page) {
    auto* layout = new QVBoxLayout(sheet);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(page);
  };
  m_filesPage = new FilesPageWidget(m_sources.files, ui->TabSheet3);
  placePage(ui->TabSheet3, m_filesPage);
  m_commonPage = new CommonListPageWidget(m_sources.common, m_prompt, ui->TabSheet4);
  placePage(ui->TabSheet4, m_commonPage);
  m_batchPage = new BatchListPageWidget(m_sources.batch, ui->TabSheet7);
  placePage(ui->TabSheet7, m_batchPage);
  m_descriptionPage = new DescriptionPageWidget(m_workspace.platform, m_dialogs, m_folders, ui->TabSheet1);
  placePage(ui->TabSheet1, m_descriptionPage);
  m_bodyPage = new BodyPageWidget(m_workspace.platform.codePage, ui->TabSheet5);
  placePage(ui->TabSheet5, m_bodyPage);
  m_settingsPage = new SettingsPageWidget(m_workspace.platform.codePage, ui->TabSheet6);
  placePage(ui->TabSheet6, m_settingsPage);
  connect(m_descriptionPage->coverView(), &CoverView::saveRequested, this, &TForm1::SaveCoverExecute);
  // The schema file is looked for in the executable and data folders, and results come back
  // through the checked signal.
  m_schemaRunner =
      new SchemaCheckRunner(FindSchemaFile(m_folders.executableFolder, m_folders.dataFolder), this);
  connect(m_schemaRunner, &SchemaCheckRunner::checked, this, &TForm1::SchemaChecked);
  m_settingsPage->templateField()->setExampleMaker(
      [this](const QString& text, bool latin) { return TemplateExample(text, latin); });

  ui->PageControl1->tintedTabBar()->setFixedTabWidth(150);
  ui->PageControl2->tintedTabBar()->setFixedTabWidth(110);
  ui->SBNewHead->setIcon(WindowIcon("new-header"));

  // Charset entries are in the working code page and are converted for display.
  for (const std::string& entry : CharsetEntries())
    ui->ComboBox2->addItem(WorkingToQString(m_workspace.platform.codePage, entry));

  // Read-only fields look it and are left out of the Tab order; the genre field keeps its place,
  // as F3 and Enter open the genre picker from it.
  for (QLineEdit* field : findChildren<QLineEdit*>()) {
    if (!field->isReadOnly()) continue;
    ShowAsReadOnly(field);
    if (field != m_descriptionPage->controls().E_TI_Genre) field->setFocusPolicy(Qt::ClickFocus);
  }
}

// Sets the opening size from the design size, grown wherever the layout needs more.
void TForm1::FitToUsualContent() {
  FitFieldsToUsualContent(ui->TabSheet1);
  // Extra width is shared: the file names get room as well as the header fields.
  ui->SplitterPanes->setStretchFactor(0, 1);
  ui->SplitterPanes->setStretchFactor(1, 2);
  // The menu bar's height is added to the design height. For example, a 22-pixel bar gives
  // 840×694, which expandedTo then raises in each dimension up to minimumSizeHint.
  const QSize design(kDesignWidth, kDesignHeight + menuBar()->sizeHint().height());
  const QSize size = design.expandedTo(minimumSizeHint());
  resize(size);
  // The left pane gets at least 334 pixels and the right pane the rest less the handle. For
  // example, a width of 840 and a 5-pixel handle give 334 and 501.
  const int left = std::max(kDesignLeftPaneWidth, ui->PanelLeft->minimumSizeHint().width());
  ui->SplitterPanes->setSizes({left, size.width() - left - ui->SplitterPanes->handleWidth()});
  // The window's minimum size follows its layout; settled now, it need not change once shown.
  layout()->activate();
}

void TForm1::ApplyPlacement() {
  const std::vector<int>& geometry = m_placement.mainGeometry;
  // Geometry is used only with exactly four values (x, y, width, height); otherwise the design
  // size stays. The maximised state is restored only together with it.
  if (geometry.size() == 4) {
    const QSize size = QSize(geometry[2], geometry[3]).expandedTo(minimumSize());
    setGeometry(QRect(QPoint(geometry[0], geometry[1]), size));
    if (m_placement.mainMaximised) setWindowState(windowState() | Qt::WindowMaximized);
  }
  // Pane widths are applied only when exactly two are stored.
  if (m_placement.paneWidths.size() == 2) {
    ui->SplitterPanes->setSizes({m_placement.paneWidths[0], m_placement.paneWidths[1]});
  }
}

void TForm1::TakePlacement(WindowPlacement& placement) const {
  // normalGeometry is the rectangle before maximising, so a maximised window stores its restored
  // size. When it is invalid, the current geometry is used.
  const QRect normal = normalGeometry().isValid() ? normalGeometry() : geometry();
  placement.mainGeometry = {normal.x(), normal.y(), normal.width(), normal.height()};
  placement.mainMaximised = isMaximized();
  const QList<int> panes = ui->SplitterPanes->sizes();
  placement.paneWidths.assign(panes.begin(), panes.end());
}

void TForm1::SetUpActions() {
  // These holder names are what the language engine checks to count an action as an Action
  // element.
  ActionList1 = new QObject(this);
  ActionList1->setObjectName(QStringLiteral("ActionList1"));
  ActionList2 = new QObject(this);
  ActionList2->setObjectName(QStringLiteral("ActionList2"));
  std::vector<QAction*> actions = CreateActions(ActionList1, ActionList1Entries());
  const std::vector<QAction*> second = CreateActions(ActionList2, ActionList2Entries());
  actions.insert(actions.end(), second.begin(), second.end());

  // Actions are added to the window so their shortcuts work in any focus within it.
  for (QAction* action : actions) {
    m_actions[action->objectName()] = action;
    // Act_BeginEdit bears F2 too, but the key always reaches Act_GoEdit: it is bound to no
    // widget, so its shortcut never competes.
    if (action->objectName() == QLatin1String("Act_BeginEdit")) {
      action->setShortcutContext(Qt::WidgetShortcut);
      continue;
    }
    addAction(action);
  }

  const std::pair<const char*, const char*> icons[] = {
      {"Act_GetFile", "open"},
      {"Act_View", "view"},
      {"Act_AddToBatch", "add-to-batch"},
      {"Act_AddAllToBatch", "add-all-to-batch"},
      {"Act_OpenBatchFromTxt", "open-list"},
      {"Act_SaveBatchToTxt", "save-list"},
      {"Act_DelFromBatch", "delete-from-batch"},
      {"Act_ClearBatch", "clear-batch"},
      {"Act_PreviewBatch", "view"},
      {"Act_StartBatch", "start-batch"},
  };
  // Each of these names must exist in the action lists, since the result is used unchecked.
  for (const auto& [name, icon] : icons) action(QLatin1String(name))->setIcon(WindowIcon(icon));

  // The group makes the two language actions exclusive; English starts checked.
  m_languageGroup = new QActionGroup(this);
  for (const char* name : {"Act_SelLangEn", "Act_SelLangRu"}) {
    QAction* language = action(QLatin1String(name));
    language->setCheckable(true);
    m_languageGroup->addAction(language);
  }
  action(QStringLiteral("Act_SelLangEn"))->setChecked(true);
  // The language menu's entries in the language files.
  action(QStringLiteral("Act_SelLangEn"))->setProperty("menuItemName", QStringLiteral("ru1"));
  action(QStringLiteral("Act_SelLangRu"))->setProperty("menuItemName", QStringLiteral("en1"));
}

void TForm1::SetUpMenus() {
  QMenuBar* bar = menuBar();
  bar->setObjectName(QStringLiteral("MainMenu1"));
  // Creates a named entry with an optional shortcut and registers it in m_actions, so it can be
  // looked up, wired and checked for shortcuts like any action.
  const auto menuItem = [this](QMenu* menu, const char* name, const char* caption, QKeySequence key = {}) {
    QAction* item = menu->addAction(QString::fromUtf8(caption));
    item->setObjectName(QLatin1String(name));
    item->setShortcut(key);
    m_actions[item->objectName()] = item;
    return item;
  };

  QMenu* file = bar->addMenu(QStringLiteral("&File"));
  file->setObjectName(QStringLiteral("File1"));
  // Separators are named entries too: language files hold them as "-".
  const char* const separators[] = {"N4", "N6", "N5", "N3"};
  // Each empty name in the list takes the next separator name, so the four empty entries use the
  // four names in order.
  int separator = 0;
  for (const char* name : {"Act_GetFile", "Act_Save", "Act_SaveAs", "", "Act_Prev", "Act_next", "",
                           "Act_AddToBatch", "Act_AddAllToBatch", "", "Act_View", ""}) {
    if (*name == '\0') {
      file->addSeparator()->setObjectName(QLatin1String(separators[separator++]));
    } else {
      file->addAction(action(QLatin1String(name)));
    }
  }
  // Translated through tr(); the language files of the older commands leave it alone.
  QAction* checkSchema = file->addAction(tr("Check against schema"));
  checkSchema->setObjectName(QStringLiteral("Act_CheckSchema"));
  checkSchema->setProperty("notLocalised", true);
  m_actions[checkSchema->objectName()] = checkSchema;
  connect(checkSchema, &QAction::triggered, this, &TForm1::Act_CheckSchemaExecute);
  // The separator after it is left unnamed and unlocalised as well.
  file->addSeparator()->setProperty("notLocalised", true);
  connect(menuItem(file, "Quit1", "Quit", QKeySequence(Qt::CTRL | Qt::Key_Q)), &QAction::triggered, this,
          &QWidget::close);

  QMenu* settings = bar->addMenu(QStringLiteral("&Settings"));
  settings->setObjectName(QStringLiteral("Settings1"));
  QMenu* language = settings->addMenu(QStringLiteral("Language"));
  language->setObjectName(QStringLiteral("Language1"));
  language->addAction(action(QStringLiteral("Act_SelLangEn")));
  language->addAction(action(QStringLiteral("Act_SelLangRu")));

  QMenu* help = bar->addMenu(QStringLiteral("&Help"));
  help->setObjectName(QStringLiteral("Help1"));
  menuItem(help, "Help2", "&Help", QKeySequence(Qt::Key_F1));
  menuItem(help, "About1", "&About...");

  // The menu stays in the bar but hidden; its entries still exist in m_actions and are wired like
  // any other.
  Unvisible1 = bar->addMenu(QStringLiteral("Unvisible"));
  Unvisible1->setObjectName(QStringLiteral("Unvisible1"));
  menuItem(Unvisible1, "CreatePellimoreenlng1", "Create Pellimore_en.lng");
  menuItem(Unvisible1, "mmiViewLog", "View Log");
  Unvisible1->menuAction()->setVisible(false);
}

void TForm1::SetUpToolBars() {
  // An empty name stands for a separator; every other name must be a registered action.
  const auto makeToolBar = [this](const char* name, QWidget* holder,
                                  std::initializer_list<const char*> names) {
    auto* bar = new QToolBar(holder);
    bar->setObjectName(QLatin1String(name));
    bar->setIconSize(QSize(20, 20));
    bar->setMovable(false);
    for (const char* actionName : names) {
      if (*actionName == '\0') {
        bar->addSeparator();
      } else {
        bar->addAction(action(QLatin1String(actionName)));
      }
    }
    holder->layout()->addWidget(bar);
    return bar;
  };
  ToolBar1 = makeToolBar("ToolBar1", ui->PanelToolBar1,
                         {"Act_GetFile", "Act_View", "", "Act_AddToBatch", "Act_AddAllToBatch"});
  ToolBar4 = makeToolBar("ToolBar4", m_batchPage->controls().PanelToolBar4,
                         {"Act_OpenBatchFromTxt", "Act_SaveBatchToTxt", "", "Act_DelFromBatch",
                          "Act_ClearBatch", "", "Act_PreviewBatch", "Act_StartBatch"});
}

void TForm1::SetUpStatusBar() {
  // The first and third panels stretch equally; the middle one stays fixed at kEncodingPanelWidth.
  for (int i = 0; i < 3; ++i) {
    auto* panel = new StatusPanel(ui->StatusBar1);
    panel->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
    panel->setProperty("notLocalised", true);
    // The book's path and the outcome of the last command share the room; the encoding is short.
    if (i == 1) {
      panel->setFixedWidth(kEncodingPanelWidth);
      panel->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    }
    ui->StatusBar1->addWidget(panel, i == 1 ? 0 : 1);
    m_statusPanels[i] = panel;
  }
  // The code page label sits permanently at the right end, after the stretching panels.
  m_codePagePanel = new QLabel(ui->StatusBar1);
  m_codePagePanel->setObjectName(QStringLiteral("StatusCodePage"));
  m_codePagePanel->setProperty("notLocalised", true);
  ui->StatusBar1->addPermanentWidget(m_codePagePanel);
}

void TForm1::ConnectControls() {
  const auto onTriggered = [this](const char* name, void (TForm1::*handler)()) {
    connect(action(QLatin1String(name)), &QAction::triggered, this, handler);
  };
  onTriggered("Act_GoEdit", &TForm1::Act_GoEditExecute);
  onTriggered("Act_BeginEdit", &TForm1::Act_BeginEditExecute);
  onTriggered("Act_GetFile", &TForm1::Act_GetFileExecute);
  onTriggered("Act_next", &TForm1::Act_nextExecute);
  onTriggered("Act_Prev", &TForm1::Act_PrevExecute);
  onTriggered("Act_Save", &TForm1::Act_SaveExecute);
  onTriggered("Act_SaveAs", &TForm1::Act_SaveAsExecute);
  onTriggered("Act_Unvisible", &TForm1::Act_UnvisibleExecute);
  onTriggered("Act_SelLangEn", &TForm1::Act_SelLangEnExecute);
  onTriggered("Act_SelLangRu", &TForm1::Act_SelLangRuExecute);
  onTriggered("CreatePellimoreenlng1", &TForm1::CreatePellimoreenlng1Click);
  connect(m_settingsPage, &SettingsPageWidget::workingCodePageChosen, this, &TForm1::UseWorkingCodePage);
  connect(m_settingsPage, &SettingsPageWidget::ansiSavePageChosen, this, &TForm1::UseAnsiSavePage);
  onTriggered("Act_View", &TForm1::Act_ViewExecute);
  onTriggered("mmiViewLog", &TForm1::mmiViewLogClick);
  onTriggered("Help2", &TForm1::Help2Click);
  onTriggered("About1", &TForm1::About1Click);
  connect(ui->SBNewHead, &QToolButton::clicked, this, &TForm1::SBNewHeadClick);

  connect(ui->ButSave, &QPushButton::clicked, this, &TForm1::ButSaveClick);
  // Next and Previous buttons trigger the actions, so button, menu and shortcut all run the same
  // handler.
  connect(ui->ButNext, &QPushButton::clicked, action(QStringLiteral("Act_next")), &QAction::trigger);
  connect(ui->ButPrev, &QPushButton::clicked, action(QStringLiteral("Act_Prev")), &QAction::trigger);
  connect(m_bodyPage, &BodyPageWidget::loadBodyRequested, this, &TForm1::SpeedButton3Click);
  connect(m_settingsPage, &SettingsPageWidget::chooseFolderRequested, this, &TForm1::SpeedButton5Click);
  connect(m_settingsPage, &SettingsPageWidget::saveModeClicked, this, &TForm1::RadioButton4Click);
  connect(ui->ComboBox2, &QComboBox::activated, this, &TForm1::ComboBox2Change);
  // Both radio buttons share one handler.
  connect(ui->RadioButton1, &QRadioButton::clicked, this, &TForm1::RadioButton1Click);
  connect(ui->RadioButton2, &QRadioButton::clicked, this, &TForm1::RadioButton1Click);
  connect(ui->ChBFix, &QCheckBox::clicked, this, &TForm1::ChBFixClick);

  onTriggered("Act_AddToBatch", &TForm1::Act_AddToBatchExecute);
  onTriggered("Act_AddAllToBatch", &TForm1::Act_AddAllToBatchExecute);
  onTriggered("Act_DelFromBatch", &TForm1::Act_DelFromBatchExecute);
  onTriggered("Act_ClearBatch", &TForm1::Act_ClearBatchExecute);
  onTriggered("Act_SaveBatchToTxt", &TForm1::Act_SaveBatchToTxtExecute);
  onTriggered("Act_OpenBatchFromTxt", &TForm1::Act_OpenBatchFromTxtExecute);
  onTriggered("Act_StartBatch", &TForm1::Act_StartBatchExecute);
  onTriggered("Act_PreviewBatch", &TForm1::Act_PreviewBatchExecute);
  connect(m_batchPage, &BatchListPageWidget::deletePressed, this, &TForm1::Act_DelFromBatchExecute);
  connect(m_commonPage, &CommonListPageWidget::statusText, this, &TForm1::ShowStatusText);
  connect(m_commonPage, &CommonListPageWidget::folderOutcome, this, &TForm1::ShowOutcome);

  const std::pair<QListView*, SourcePage> lists[] = {{m_filesPage->fileList(), SourcePage::Files},
                                                     {m_commonPage->commonList(), SourcePage::CommonList},
                                                     {m_batchPage->batchList(), SourcePage::BatchList}};
  for (const auto& [list, page] : lists) {
    list->installEventFilter(this);
    // page is copied by an init-capture, since C++17 cannot capture a structured binding by name.
    // A double click opens the book from that list.
    connect(list, &QListView::doubleClicked, this, [this, page = page] { OpenFromList(page); });
  }
  // The application-wide filter sees ShortcutOverride for every widget, including fields that
  // would otherwise keep the keys for themselves.
  qApp->installEventFilter(this);
}

void TForm1::SetUpFieldRules() {
  FieldRules* rules = m_descriptionPage->rules();
  // The required fields' pink stands over the read-only look of the genre field.
  rules->ShowRequiredFields();
  for (QWidget* control : std::initializer_list<QWidget*>{
           ui->RadioButton1, ui->RadioButton2, ui->ComboBox2, m_settingsPage->controls().RadioButton3,
           m_settingsPage->controls().RadioButton4, m_settingsPage->controls().E_Dir_To_Save,
           m_settingsPage->controls().RadioButton5, m_settingsPage->controls().RadioButton6, ui->ChBZip})
    rules->AddEnterMovesOn(control);
  // Shift on the charset combo box opens books, like the book fields.
  rules->AddShiftOpensBooks(ui->ComboBox2);
  // Arrow keys on these buttons are handled by the field rules.
  for (QWidget* button : {ui->ButSave, ui->ButNext, ui->ButPrev}) rules->AddArrowButton(button);
  // The lambda asks RussianChosen each time, so genre names follow the current language choice.
  rules->SetRussianGenreNames([this] { return RussianChosen(); });
  // Previous and next requests from the field rules go through the actions as well.
  connect(rules, &FieldRules::previousBookRequested, action(QStringLiteral("Act_Prev")), &QAction::trigger);
  connect(rules, &FieldRules::nextBookRequested, action(QStringLiteral("Act_next")), &QAction::trigger);
}

void TForm1::FormCreate() {
  ModernLook = IsModernWindows();
  if (ModernLook) {
    TintApplication();
    Tint(ui->StatusBar1);
  }
  // The size grip is shown only without the modern look.
  ui->StatusBar1->setSizeGripEnabled(!ModernLook);
  for (TintedTabWidget* pages :
       {ui->PageControl1, ui->PageControl2, m_descriptionPage->controls().PageControl3}) {
    // Each tab set opens on its first page, and its tabs are owner-drawn only with the modern
    // look.
    pages->setCurrentIndex(0);
    pages->tintedTabBar()->setOwnerDrawn(ModernLook);
  }
  m_workspace.codePage.CharsetApplying = false;
  // Settings are loaded before the log is cleared. Their message is kept and added after the
  // clear, so it survives as the log's first line.
  const UserMessage settingsMessage = LoadSettings();
  SetBaseTitle(QStringLiteral("Pellimore"));
  ClearHeader(m_workspace.header);
  m_workspace.LogList.clear();
  if (!settingsMessage.Empty()) {
    m_workspace.AddToLog("LoadSettings : " + settingsMessage);
    // The third status panel shows the settings message as the last command's outcome.
    m_workspace.statusPanels[2] = settingsMessage;
  }
  ShowModel();
  RememberBookFields();
  // ApplyPlacement later overrides this position when a stored geometry exists.
  move(0, 0);
}

void TForm1::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // The tinting below runs only on the first show.
  if (m_shown) return;
  m_shown = true;
  // FormShow: windows created after the main window get the tint too.
  if (ModernLook) TintApplication();
}

// Compares the key against every registered shortcut except Act_BeginEdit's; an action without a
// shortcut never matches.
bool TForm1::IsWindowShortcut(const QKeySequence& key) const {
  for (const auto& [name, action] : m_actions) {
    if (name == QLatin1String("Act_BeginEdit")) continue;
    if (!action->shortcut().isEmpty() && action->shortcut() == key) return true;
  }
  return false;
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::ShortcutOverride) {
    // The window's commands come before a field's own use of a key (Ctrl+Left and Ctrl+Right
    // move by words in an edit), in every focus.
    auto* widget = qobject_cast<QWidget*>(watched);
    auto* key = static_cast<QKeyEvent*>(event);
    // The keypad modifier is dropped, so a keypad key matches the same shortcut as its
    // main-keyboard twin.
    const QKeySequence sequence(QKeyCombination(key->modifiers() & ~Qt::KeypadModifier, Qt::Key(key->key())));
    // Only widgets in this window are affected; other windows keep their keys. Ignoring the
    // override and consuming it stops the widget from claiming the key, so Qt delivers it as the
    // window's shortcut.
    if (widget && widget->window() == this && IsWindowShortcut(sequence)) {
      event->ignore();
      return true;
    }
    return false;
  }
  if (event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    // Return or Enter in one of the three book lists opens the selected book from that list.
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      const std::pair<QObject*, SourcePage> lists[] = {{m_filesPage->fileList(), SourcePage::Files},
                                                       {m_commonPage->commonList(), SourcePage::CommonList},
                                                       {m_batchPage->batchList(), SourcePage::BatchList}};
      for (const auto& [list, page] : lists) {
        if (watched != list) continue;
        OpenFromList(page);
        return true;  // swallowed: no beep, no further handling
      }
    }
  }
  // All other events continue to their normal handling.
  return QMainWindow::eventFilter(watched, event);
}

}  // namespace pellimore

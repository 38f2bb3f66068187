/*
 * Binds language files to the open windows. Each window is found by its object name, and its
 * children are collected when their exact class (and, for actions, their parent) marks them as
 * localisable. For each such element, either its caption or its hint is read or written, depending
 * on the rule for its kind. ApplyLanguageFile and WriteLanguageFile both walk the table from
 * LanguageWindows and skip closed windows and listed names a window lacks. Texts pass through a
 * code page each way, and the main window's title goes to and from the caller instead of being set
 * here.
 */
#include "windows/language_engine.h"

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <map>
#include <optional>

#include "settings/ini_file.h"
#include "settings/language_file.h"
#include "windows/text_bridge.h"

namespace pellimore {

namespace {

// A tab page is a widget whose parent is the QStackedWidget inside a QTabWidget. The tab widget is
// returned only when indexOf finds the page among its tabs, so a widget that merely sits in some
// other stacked widget is not taken for a tab sheet.
QTabWidget* TabsHolding(QObject* object) {
  auto* page = qobject_cast<QWidget*>(object);
  if (!page || !qobject_cast<QStackedWidget*>(page->parentWidget())) return nullptr;
  auto* tabs = qobject_cast<QTabWidget*>(page->parentWidget()->parentWidget());
  return tabs && tabs->indexOf(page) >= 0 ? tabs : nullptr;
}

// The kind of an element that takes part in language files; only these exact classes do.
std::optional<ElementKind> KindOf(QObject* object) {
  // Unnamed objects, the toolkit's internal "qt_" children and objects flagged with the
  // notLocalised property are left out, whatever their class.
  const QString name = object->objectName();
  if (name.isEmpty() || name.startsWith(QLatin1String("qt_")) || object->property("notLocalised").toBool()) {
    return std::nullopt;
  }
  // className() is the most derived class, so a subclass of QLabel or QCheckBox matches none of
  // these and is left out.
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
  // An action counts when its parent is one of the two action-list holders, or a menu (separators
  // included); an action owned by anything else, such as the window, is skipped.
  if (type == QLatin1String("QAction")) {
    const QString list = object->parent() ? object->parent()->objectName() : QString();
    if (list == QLatin1String("ActionList1") || list == QLatin1String("ActionList2"))
      return ElementKind::Action;
    if (qobject_cast<QMenu*>(object->parent())) return ElementKind::MenuItem;
    return std::nullopt;
  }
  // Tested last, so a tab page of any class counts as a tab sheet.
  if (TabsHolding(object)) return ElementKind::TabSheet;
  return std::nullopt;
}

QString CaptionOf(QObject* object) {
  // The tab test comes first because a tab page's caption is the tab text held by its tab widget,
  // not a property of the page itself.
  if (auto* tabs = TabsHolding(object)) return tabs->tabText(tabs->indexOf(static_cast<QWidget*>(object)));
  if (auto* button = qobject_cast<QAbstractButton*>(object)) return button->text();
  if (auto* group = qobject_cast<QGroupBox*>(object)) return group->title();
  if (auto* label = qobject_cast<QLabel*>(object)) return label->text();
  if (auto* menu = qobject_cast<QMenu*>(object)) return menu->title();
  if (auto* action = qobject_cast<QAction*>(object))
    return action->isSeparator() ? QStringLiteral("-") : action->text();
  return {};
}

// Follows the same branch order as CaptionOf. A separator action keeps no text, so a "-" read back
// from a file changes nothing.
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
    // The status tip is set to the same text as the tooltip, so the hint also shows in the status
    // bar when the action is hovered in a menu.
    action->setStatusTip(hint);
  }
}

// The text a language file holds for an element: its hint or its caption.
QString LanguageTextOf(QObject* object, ElementKind kind) {
  return RuleFor(kind).holdsHint ? HintOf(object) : CaptionOf(object);
}

// Kinds whose rule holds a hint get only the hint. Other kinds get the caption, and when
// hintFollowsCaption is set the same text becomes the hint as well.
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
  // Hidden windows match too. The first top-level widget of Window or Dialog type with that object
  // name wins.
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
  // std::less<> lets find take a string_view without building a std::string. emplace keeps the
  // first child when two share a name.
  std::map<std::string, std::pair<QObject*, ElementKind>, std::less<>> elements;
  // findChildren searches recursively, so elements in nested panels, menus and tab pages are all
  // reached.
  for (QObject* element : window->findChildren<QObject*>()) {
    if (const std::optional<ElementKind> kind = KindOf(element)) {
      elements.emplace(element->objectName().toLatin1().toStdString(), std::pair{element, *kind});
    }
  }
  return elements;
}

}  // namespace

void ApplyLanguageFile(const FilePath& path, const CodePage& workingPage, const QWidget* mainWindow,
                       const std::function<void(const QString&)>& setMainTitle) {
  const IniFile file = ReadIniFile(path);
  // Texts are decoded with the file's own code page, derived from the path and workingPage.
  const CodePage codePage = LanguageFileCodePage(path, workingPage);
  for (const LanguageWindow& table : LanguageWindows()) {
    QWidget* window = OpenWindow(table.name);
    if (!window) continue;
    // A window's title is stored under a key with the same name as its section.
    if (const auto title = LanguageText(file, table.name, table.name)) {
      const QString text = WorkingToQString(codePage, *title);
      if (window == mainWindow) {
        setMainTitle(text);
      } else {
        window->setWindowTitle(text);
      }
    }
    const auto elements = LanguageElements(window);
    // Only names in the table are applied; elements absent from the table, and names without text
    // in the file, keep what they show.
    for (std::string_view name : table.elements) {
      const auto element = elements.find(name);
      if (element == elements.end()) continue;
      if (const auto text = LanguageText(file, table.name, name)) {
        ApplyLanguageText(element->second.first, element->second.second, WorkingToQString(codePage, *text));
      }
    }
  }
}

void WriteLanguageFile(const FilePath& path, const CodePage& workingPage, const QWidget* mainWindow,
                       const QString& mainTitle) {
  // The existing file is read first, so sections of windows that are not open are written back
  // unchanged.
  IniFile file = ReadIniFile(path);
  for (const LanguageWindow& table : LanguageWindows()) {
    QWidget* window = OpenWindow(table.name);
    if (!window) continue;
    const std::string section(table.name);
    // Texts are encoded with workingPage itself, not with LanguageFileCodePage.
    file.WriteString(section, section,
                     QStringToWorking(workingPage, window == mainWindow ? mainTitle : window->windowTitle()));
    const auto elements = LanguageElements(window);
    for (std::string_view name : table.elements) {
      const auto element = elements.find(name);
      if (element == elements.end()) continue;
      file.WriteString(
          section, std::string(name),
          QStringToWorking(workingPage, LanguageTextOf(element->second.first, element->second.second)));
    }
  }
  // Nothing is written until every open window has been gathered into the file.
  WriteIniFile(path, file);
}

// The result follows the map's name order. listed stays true once any table entry with the
// window's name lists the element.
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

}  // namespace pellimore

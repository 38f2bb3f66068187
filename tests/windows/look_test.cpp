/*
 * Covers the tinted look of the main window: how an OS version record is classified and judged
 * modern, where tab captions are centred, which containers take the panel tint, how the selected
 * tab is painted, that icons render at each size asked, and how read-only fields look and are
 * skipped by Tab. Colours are compared with the look's named colour constants, read back through
 * palettes or from grabbed images.
 */
#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QImage>
#include <QLineEdit>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>

#include "window_test_support.h"
#include "windows/modern_look.h"
#include "windows/program_icon.h"
#include "windows/tinted_tab_widget.h"

namespace pellimore::test {

using Platform = OsVersionRecord::Platform;

class LookTest : public QObject {
  Q_OBJECT

 private slots:
  void classifiesVersionRecords_data() {
    QTest::addColumn<int>("platform");
    QTest::addColumn<int>("major");
    QTest::addColumn<int>("minor");
    QTest::addColumn<QString>("servicePack");
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("modern");
    // The platform goes in as an int so the data column needs no registered enum type; each row
    // gives the expected code and modern flag.
    const auto row = [](const char* name, Platform p, int major, int minor, const char* sp, int code,
                        bool modern) {
      QTest::newRow(name) << static_cast<int>(p) << major << minor << QString::fromLatin1(sp) << code
                          << modern;
    };
    row("unreadable", Platform::Unreadable, 6, 1, "", 0, false);
    row("95", Platform::Win9x, 4, 0, "", 3, false);
    row("98", Platform::Win9x, 4, 10, "", 4, false);
    // The same 4.10 version with a " A" service pack yields 5 instead of 4, so the service pack
    // text takes part in the code.
    row("98 SE", Platform::Win9x, 4, 10, " A", 5, false);
    row("Me", Platform::Win9x, 4, 90, "", 6, false);
    // Versions the table does not name fall to a catch-all: 1 under Win9x, 2 under NT, as the
    // 2003, 10.0 and 3.51 rows also show.
    row("9x other minor", Platform::Win9x, 4, 3, "", 1, false);
    row("9x other major", Platform::Win9x, 5, 0, "", 1, false);
    row("NT 4", Platform::WinNT, 4, 0, "", 7, false);
    row("2000", Platform::WinNT, 5, 0, "", 8, false);
    row("XP", Platform::WinNT, 5, 1, "Service Pack 3", 9, false);
    row("2003", Platform::WinNT, 5, 2, "", 2, false);
    row("Vista", Platform::WinNT, 6, 0, "", 10, true);
    row("7", Platform::WinNT, 6, 1, "", 11, true);
    row("8", Platform::WinNT, 6, 2, "", 12, true);
    row("NT 10 counts as old", Platform::WinNT, 10, 0, "", 2, false);
    row("NT 3", Platform::WinNT, 3, 51, "", 2, false);
    // Among these rows only NT 6.0 to 6.2 and Posix are modern; Posix gets code 0, like an
    // unreadable record.
    row("Linux", Platform::Posix, 0, 0, "", 0, true);
  }

  void classifiesVersionRecords() {
    QFETCH(int, platform);
    QFETCH(int, major);
    QFETCH(int, minor);
    QFETCH(QString, servicePack);
    QFETCH(int, code);
    QFETCH(bool, modern);
    const OsVersionRecord record{static_cast<Platform>(platform), major, minor, servicePack.toStdString()};
    QCOMPARE(ClassifyOsVersion(record), code);
    QCOMPARE(IsModernWindows(record), modern);
  }

  // Called with no record, the check uses the machine running the tests and expects the tinted
  // look there.
  void runningSystemGetsTheTintedLook() { QVERIFY(IsModernWindows()); }

  void centresTabCaptionsRoundingTowardZero() {
    // Rectangle 10..160 x 2..22 (right and bottom exclusive): centre (85, 12).
    QCOMPARE(TabCaptionOrigin(QRect(10, 2, 150, 20), QSize(41, 13)), QPoint(65, 6));
    // Here the centre is (55, 10) as 111/2 and 21/2 truncate; less half the caption, 20 and 6,
    // that gives (35, 4).
    QCOMPARE(TabCaptionOrigin(QRect(0, 0, 111, 21), QSize(40, 12)), QPoint(35, 4));
  }

  void tintsContainersAndDrawsTabFaces() {
    WorkingFolderGuard guard;
    auto window = MakeWindow();
    QVERIFY(window->modernLook());
    QCOMPARE(window->palette().color(QPalette::Window), PanelTint);
    for (const char* name : {"GroupBox1", "GroupBox3", "GroupBox6"}) {
      auto* group = window->findChild<QGroupBox*>(QLatin1String(name));
      QVERIFY(group);
      QCOMPARE(group->palette().color(QPalette::Window), PanelTint);
      // autoFillBackground makes the group paint its tinted palette instead of showing the parent
      // through.
      QVERIFY(group->autoFillBackground());
    }
    auto* toolBar = window->findChild<QToolBar*>(QStringLiteral("ToolBar1"));
    QVERIFY(toolBar && toolBar->autoFillBackground());
    // Edits keep their own white face.
    auto* title = window->findChild<QLineEdit*>(QStringLiteral("E_TI_BookTitle"));
    QVERIFY(!title->autoFillBackground());

    auto* status = window->findChild<QStatusBar*>(QStringLiteral("StatusBar1"));
    QCOMPARE(status->palette().color(QPalette::Window), PanelTint);
    QVERIFY(!status->isSizeGripEnabled());
    for (const char* name : {"PageControl1", "PageControl2", "PageControl3"}) {
      auto* pages = window->findChild<TintedTabWidget*>(QLatin1String(name));
      QVERIFY(pages);
      // Each of the three tab widgets draws its own tab faces; the fixed tab widths checked next
      // differ per widget.
      QVERIFY(pages->tintedTabBar()->ownerDrawn());
    }
    QCOMPARE(
        window->findChild<TintedTabWidget*>(QStringLiteral("PageControl2"))->tintedTabBar()->fixedTabWidth(),
        110);
    QCOMPARE(
        window->findChild<TintedTabWidget*>(QStringLiteral("PageControl1"))->tintedTabBar()->fixedTabWidth(),
        150);
  }

  void theSelectedTabStandsOut() {
    WorkingFolderGuard guard;
    auto window = MakeWindow();
    auto* pages = window->findChild<TintedTabWidget*>(QStringLiteral("PageControl3"));
    TintedTabBar* bar = pages->tintedTabBar();
    // The face under the accent strip, and the strip itself, sampled left of the caption.
    const auto face = [bar](const QImage& image, int tab) {
      const QRect rect = bar->tabRect(tab);
      return image.pixelColor(rect.left() + 4, rect.center().y());
    };
    const auto strip = [bar](const QImage& image, int tab) {
      const QRect rect = bar->tabRect(tab);
      return image.pixelColor(rect.left() + 4, rect.top() + 1);
    };
    // Both tabs are selected in turn, so the colours are shown to follow the selection rather than
    // the tab's position.
    for (int selected : {0, 1}) {
      pages->setCurrentIndex(selected);
      const QImage image = bar->grab().toImage();
      const int other = 1 - selected;
      QCOMPARE(face(image, selected), PanelTint);
      QCOMPARE(strip(image, selected), SelectedTabAccent);
      QCOMPARE(face(image, other), UnselectedTabFace);
      QCOMPARE(strip(image, other), UnselectedTabFace);
    }
  }

  void iconsAreDrawnSharpAtEverySize() {
    WorkingFolderGuard guard;
    auto window = MakeWindow();
    QList<QIcon> icons{window->windowIcon(), ProgramIcon()};
    for (QToolBar* bar : window->findChildren<QToolBar*>()) {
      for (QAction* action : bar->actions()) {
        if (!action->isSeparator()) icons << action->icon();
      }
    }
    // The window icon, the program icon and the ten non-separator toolbar actions.
    QCOMPARE(icons.size(), 2 + 4 + 6);
    for (const QIcon& icon : icons) {
      for (int size : {16, 48, 128}) {
        // Drawn from the SVG at the size asked, not scaled from a small bitmap.
        const QImage image = icon.pixmap(QSize(size, size)).toImage();
        QCOMPARE(image.size(), QSize(size, size));
        int opaque = 0;  // pixels drawn on
        for (int y = 0; y < size; ++y) {
          for (int x = 0; x < size; ++x) opaque += image.pixelColor(x, y).alpha() > 0 ? 1 : 0;
        }
        // More drawn pixels than the side length rules out a blank or near-blank rendering.
        QVERIFY2(opaque > size, qPrintable(QStringLiteral("an empty icon at %1 px").arg(size)));
      }
    }
  }

  void readOnlyFieldsLookItAndTabPassesThem() {
    WorkingFolderGuard guard;
    auto window = MakeWindow();
    const auto field = [&window](const char* name) {
      return window->findChild<QLineEdit*>(QLatin1String(name));
    };
    QCOMPARE(field("E_DI_LName_Orig")->palette().color(QPalette::Base), ReadOnlyFieldFace);
    // The editable surname field has a different face, so the colour marks read-only state and not
    // the whole panel.
    QVERIFY(field("E_DI_LName")->palette().color(QPalette::Base) != ReadOnlyFieldFace);
    // The genre field is read-only but required: while empty, the required field's pink wins.
    QCOMPARE(field("E_TI_Genre")->palette().color(QPalette::Base), QColor(255, 213, 213));

    // Walking the whole Tab chain from the title: no read-only field but the genre field.
    QLineEdit* title = field("E_TI_BookTitle");
    title->setFocus();
    QStringList reached;
    // Eighty steps bounds the walk in case the chain never returns to the title; removeDuplicates
    // then tolerates a field reached more than once.
    for (int step = 0; step < 80; ++step) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      auto* edit = qobject_cast<QLineEdit*>(QApplication::focusWidget());
      if (edit && edit->isReadOnly()) reached << edit->objectName();
      if (QApplication::focusWidget() == title) break;
    }
    reached.removeDuplicates();
    QCOMPARE(reached, QStringList{QStringLiteral("E_TI_Genre")});
  }
};

static RegisterTest<LookTest> registration;

}  // namespace pellimore::test

#include "look_test.moc"

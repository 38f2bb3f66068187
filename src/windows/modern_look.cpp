/*
 * Decides from an OS version record whether the tinted look applies, and paints it.
 * ClassifyOsVersion turns a record into a generation code, and IsModernWindows accepts codes 10 to
 * 12 or a Posix platform. CurrentOsVersion fills the record from Qt: on Windows as WinNT with its
 * major and minor, elsewhere as Posix. The tint functions set the palette's Window colour with
 * auto-fill while they walk the object tree.
 */
#include "windows/modern_look.h"

#include <QApplication>
#include <QFrame>
#include <QGroupBox>
#include <QOperatingSystemVersion>
#include <QPalette>
#include <QToolBar>
#include <QWidget>

namespace pellimore {

namespace {

int ClassifyWin9x(const OsVersionRecord& record) {
  // Any major other than 4 is 1. For minor 10, a service string whose second character is 'A'
  // gives 5, so " A" gives 5 and "" gives 4.
  if (record.major != 4) return 1;
  switch (record.minor) {
    case 0:
      return 3;
    case 10:
      return record.servicePack.size() >= 2 && record.servicePack[1] == 'A' ? 5 : 4;
    case 90:
      return 6;
    default:
      return 1;
  }
}

int ClassifyWinNT(const OsVersionRecord& record) {
  // NT 4 gives 7. 5.0 gives 8, 5.1 gives 9, any other 5.x gives 2. 6.0 gives 10, 6.1 gives 11, any
  // other 6.x gives 12. Any other major gives 2, so a major of 10 gives 2.
  switch (record.major) {
    case 4:
      return 7;
    case 5:
      return record.minor == 0 ? 8 : record.minor == 1 ? 9 : 2;
    case 6:
      return record.minor == 0 ? 10 : record.minor == 1 ? 11 : 12;
    default:
      return 2;
  }
}

// Plain frames stand for the original's panels; labels and scroll areas derive from QFrame
// too but are no containers.
bool IsPanel(const QWidget* widget) { return widget->metaObject() == &QFrame::staticMetaObject; }

bool IsTintedKind(const QWidget* widget) {
  // Windows, tool bars, group boxes and plain QFrames; IsPanel matches the exact meta-object, so
  // QFrame subclasses are left out.
  return widget->isWindow() || qobject_cast<const QToolBar*>(widget) ||
         qobject_cast<const QGroupBox*>(widget) || IsPanel(widget);
}

}  // namespace

int ClassifyOsVersion(const OsVersionRecord& record) {
  switch (record.platform) {
    case OsVersionRecord::Platform::Win9x:
      return ClassifyWin9x(record);
    case OsVersionRecord::Platform::WinNT:
      return ClassifyWinNT(record);
    default:
      return 0;
  }
}

bool IsModernWindows(const OsVersionRecord& record) {
  // Posix is accepted without classifying.
  if (record.platform == OsVersionRecord::Platform::Posix) return true;
  const int code = ClassifyOsVersion(record);
  return code >= 10 && code <= 12;
}

OsVersionRecord CurrentOsVersion() {
  OsVersionRecord record;
#if defined(Q_OS_WIN)
  record.platform = OsVersionRecord::Platform::WinNT;
  const QOperatingSystemVersion version = QOperatingSystemVersion::current();
  record.major = version.majorVersion();
  record.minor = version.minorVersion();
#else
  // Major and minor stay 0 here; only the platform decides.
  record.platform = OsVersionRecord::Platform::Posix;
#endif
  return record;
}

bool IsModernWindows() { return IsModernWindows(CurrentOsVersion()); }

void Tint(QWidget* widget) {
  QPalette palette = widget->palette();
  palette.setColor(QPalette::Window, PanelTint);
  widget->setPalette(palette);
  // Without auto-fill, most child widgets do not paint the Window colour behind themselves.
  widget->setAutoFillBackground(true);
}

void TintContainers(QObject* owner) {
  for (QObject* child : owner->children()) {
    if (auto* widget = qobject_cast<QWidget*>(child); widget && IsTintedKind(widget)) Tint(widget);
    // The walk enters every child whether or not it was tinted, so containers nested in untinted
    // widgets are reached too.
    TintContainers(child);
  }
}

void TintApplication() {
  for (QWidget* window : QApplication::topLevelWidgets()) {
    // The window itself is tinted here, because TintContainers looks only at children.
    Tint(window);
    TintContainers(window);
  }
}

void ShowAsReadOnly(QWidget* field) {
  QPalette palette = field->palette();
  // Base is the background of text entry widgets.
  palette.setColor(QPalette::Base, ReadOnlyFieldFace);
  field->setPalette(palette);
}

QPoint TabCaptionOrigin(const QRect& rect, const QSize& textSize) {
  // QRect's right() is inclusive; the original's rectangles end one pixel further.
  const int left = rect.left();
  // With rect (10, 20) 101×50 and text 40×10: right is 111 and bottom 70. The centre is (60, 45),
  // so the origin is (40, 40).
  const int right = rect.left() + rect.width();
  const int top = rect.top();
  const int bottom = rect.top() + rect.height();
  const int centreX = left + (right - left) / 2;
  const int centreY = top + (bottom - top) / 2;
  return {centreX - textSize.width() / 2, centreY - textSize.height() / 2};
}

}  // namespace pellimore

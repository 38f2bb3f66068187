/*
 * Hands URLs to QDesktopServices unless SetUrlOpener has installed a non-empty function; that
 * function is then called instead and its result is returned.
 */
#include "windows/desktop_services.h"

#include <QDesktopServices>

namespace pellimore {

namespace {

UrlOpener& Opener() {
  static UrlOpener opener;
  return opener;
}

}  // namespace

bool OpenWithDesktop(const QUrl& url) {
  if (Opener()) return Opener()(url);
  return QDesktopServices::openUrl(url);
}

void SetUrlOpener(UrlOpener opener) { Opener() = std::move(opener); }

}  // namespace pellimore

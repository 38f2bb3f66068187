#pragma once

#include <QUrl>
#include <functional>

namespace pellimore {

// Hands a file or a web address to the desktop, which opens it with its default application.
// Tests put a recorder in place of the desktop.
using UrlOpener = std::function<bool(const QUrl&)>;

bool OpenWithDesktop(const QUrl& url);
// Replaces the desktop; an empty function puts the desktop back.
void SetUrlOpener(UrlOpener opener);

}  // namespace pellimore

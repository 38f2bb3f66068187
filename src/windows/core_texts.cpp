#include "windows/core_texts.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <vector>

namespace pellimore {

namespace {

QString Translate(const char* text) { return QCoreApplication::translate("pellimore::CoreText", text); }

// Each pattern's groups fill the translation's %1, %2 in order.
struct CoreMessage {
  const char* pattern;
  const char* text;
};

// clang-format off
constexpr CoreMessage kMessages[] = {
    {"^Saved to (.+); the archive (.+) was left as it was$",
     QT_TRANSLATE_NOOP("pellimore::CoreText", "Saved to %1; the archive %2 was left as it was")},
    {"^Saved to (.+)$", QT_TRANSLATE_NOOP("pellimore::CoreText", "Saved to %1")},
    {"^Not saved: cancelled$", QT_TRANSLATE_NOOP("pellimore::CoreText", "Not saved: cancelled")},
    {"^Not saved: (\\d+) characters would be written as \"\\?\"$",
     QT_TRANSLATE_NOOP("pellimore::CoreText", "Not saved: %1 characters would be written as \"?\"")},
    {"^Not saved: (.+)$", QT_TRANSLATE_NOOP("pellimore::CoreText", "Not saved: %1")},
    {"^No book is open: nothing was saved$",
     QT_TRANSLATE_NOOP("pellimore::CoreText", "No book is open: nothing was saved")},
    {"^No book is open$", QT_TRANSLATE_NOOP("pellimore::CoreText", "No book is open")},
    {"^done$", QT_TRANSLATE_NOOP("pellimore::CoreText", "done")},
    {"^Empty path$", QT_TRANSLATE_NOOP("pellimore::CoreText", "Empty path")},
    {"^Dir (.+) not found$", QT_TRANSLATE_NOOP("pellimore::CoreText", "Dir %1 not found")},
    {"^(.+) not found$", QT_TRANSLATE_NOOP("pellimore::CoreText", "%1 not found")},
};
// clang-format on

}  // namespace

QString CoreText(const QString& text) {
  static const std::vector<QRegularExpression> patterns = [] {
    std::vector<QRegularExpression> compiled;
    for (const CoreMessage& message : kMessages) compiled.emplace_back(QString::fromLatin1(message.pattern));
    return compiled;
  }();
  if (text.isEmpty()) return text;
  for (std::size_t i = 0; i < patterns.size(); ++i) {
    const CoreMessage& message = kMessages[i];
    const QRegularExpression& pattern = patterns[i];
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch()) continue;
    // One arg() call for all groups, so a path holding "%2" is never filled in itself.
    const QString translated = Translate(message.text);
    switch (pattern.captureCount()) {
      case 0:
        return translated;
      case 1:
        return translated.arg(match.captured(1));
      default:
        return translated.arg(match.captured(1), match.captured(2));
    }
  }
  return text;
}

}  // namespace pellimore

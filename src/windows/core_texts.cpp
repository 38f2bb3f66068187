/*
 * Turns English core messages into the user's language by matching each line against a fixed table
 * of anchored patterns and filling the translation with the captured groups. Text with line breaks
 * is split, and each line is translated on its own. A single line is tried against the patterns in
 * table order, and the first match is used, so a specific pattern must sit before a general one
 * that would also match. The compiled patterns are built once, in the same order as kMessages, and
 * indexed alongside it. Empty or unmatched text comes back unchanged.
 */
#include "windows/core_texts.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QStringList>
#include <vector>

namespace pellimore {

namespace {

// The context must equal the one given to QT_TRANSLATE_NOOP in the table, or lookups find none of
// the extracted strings and return the English.
QString Translate(const char* text) { return QCoreApplication::translate("pellimore::CoreText", text); }

// Each pattern's groups fill the translation's %1, %2 in order.
struct CoreMessage {
  // A regular expression anchored at both ends, so it must match the whole line.
  const char* pattern;
  // The English source of the translation, holding one %n placeholder per captured group.
  const char* text;
  bool firstIsCoreText = false;  // the first group is itself a message (a skip reason)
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
    // The batch run's summary, line by line, its skip reasons and its notes.
    {"^Books: (\\d+), saved: (\\d+), skipped: (\\d+), not processed: (\\d+)$",
     QT_TRANSLATE_NOOP("pellimore::CoreText", "Books: %1, saved: %2, skipped: %3, not processed: %4")},
    {"^Books: (\\d+), saved: (\\d+), skipped: (\\d+)$",
     QT_TRANSLATE_NOOP("pellimore::CoreText", "Books: %1, saved: %2, skipped: %3")},
    {"^saved: (.+) -> (.+)$", QT_TRANSLATE_NOOP("pellimore::CoreText", "saved: %1 -> %2")},
    {"^skipped \\((.+)\\): (.+) -> (.+)$", QT_TRANSLATE_NOOP("pellimore::CoreText", "skipped (%1): %2 -> %3"), true},
    {"^skipped \\((.+)\\): (.+)$", QT_TRANSLATE_NOOP("pellimore::CoreText", "skipped (%1): %2"), true},
    {"^Stopped by a failure at (.+): (.+)$", QT_TRANSLATE_NOOP("pellimore::CoreText", "Stopped by a failure at %1: %2")},
    {"^Stopped by the user\\.$", QT_TRANSLATE_NOOP("pellimore::CoreText", "Stopped by the user.")},
    {"^saved$", QT_TRANSLATE_NOOP("pellimore::CoreText", "saved")},
    {"^missing$", QT_TRANSLATE_NOOP("pellimore::CoreText", "missing")},
    {"^not a book$", QT_TRANSLATE_NOOP("pellimore::CoreText", "not a book")},
    {"^empty target$", QT_TRANSLATE_NOOP("pellimore::CoreText", "empty target")},
    {"^collision$", QT_TRANSLATE_NOOP("pellimore::CoreText", "collision")},
    {"^not read whole$", QT_TRANSLATE_NOOP("pellimore::CoreText", "not read whole")},
    {"^changed on disk$", QT_TRANSLATE_NOOP("pellimore::CoreText", "changed on disk")},
    {"^characters lost as \\?$", QT_TRANSLATE_NOOP("pellimore::CoreText", "characters lost as ?")},
    {"^not a file$", QT_TRANSLATE_NOOP("pellimore::CoreText", "not a file")},
    {"^no permission$", QT_TRANSLATE_NOOP("pellimore::CoreText", "no permission")},
    {"^damaged archive$", QT_TRANSLATE_NOOP("pellimore::CoreText", "damaged archive")},
    {"^too large$", QT_TRANSLATE_NOOP("pellimore::CoreText", "too large")},
    {"^read error$", QT_TRANSLATE_NOOP("pellimore::CoreText", "read error")},
    {"^cannot be written whole$", QT_TRANSLATE_NOOP("pellimore::CoreText", "cannot be written whole")},
    {"^target exists$", QT_TRANSLATE_NOOP("pellimore::CoreText", "target exists")},
    {"^failed$", QT_TRANSLATE_NOOP("pellimore::CoreText", "failed")},
    {"^replaces an existing file$", QT_TRANSLATE_NOOP("pellimore::CoreText", "replaces an existing file")},
    {"^replaced: (.+)$", QT_TRANSLATE_NOOP("pellimore::CoreText", "replaced: %1")},
    // Why a book is not saved whole.
    {"^\"(.+)\" was not saved: the markup opened at line (\\d+) is never closed\\.$",
     QT_TRANSLATE_NOOP("pellimore::CoreText", "\"%1\" was not saved: the markup opened at line %2 is never closed.")},
    {"^\"(.+)\" was not saved: it has no body: what follows its description from line (\\d+) would be lost\\.$",
     QT_TRANSLATE_NOOP("pellimore::CoreText",
                       "\"%1\" was not saved: it has no body: what follows its description from line %2 would be lost.")},
    {"^Header not read whole, the book will not be saved: the markup opened at line (\\d+) is never closed$",
     QT_TRANSLATE_NOOP("pellimore::CoreText",
                       "Header not read whole, the book will not be saved: the markup opened at line %1 is never closed")},
    {"^\"(.+)\" already exists\\. Replace it\\?$",
     QT_TRANSLATE_NOOP("pellimore::CoreText", "\"%1\" already exists. Replace it?")},
    // Last: these match any text that ends so.
    {"^Dir (.+) not found$", QT_TRANSLATE_NOOP("pellimore::CoreText", "Dir %1 not found")},
    {"^(.+) not found$", QT_TRANSLATE_NOOP("pellimore::CoreText", "%1 not found")},
};
// clang-format on

}  // namespace

QString CoreText(const QString& text) {
  if (text.contains(QLatin1Char('\n'))) {
    QStringList lines = text.split(QLatin1Char('\n'));
    // Each piece has no line break, so each recursive call takes the single-line path. For
    // example, "saved: a -> b\nStopped by the user." comes back as two lines, each translated on
    // its own.
    for (QString& line : lines) line = CoreText(line);
    return lines.join(QLatin1Char('\n'));
  }
  // Compiled on the first call only; a function-local static is initialised once, even with
  // concurrent callers.
  static const std::vector<QRegularExpression> patterns = [] {
    std::vector<QRegularExpression> compiled;
    for (const CoreMessage& message : kMessages) compiled.emplace_back(QString::fromLatin1(message.pattern));
    return compiled;
  }();
  // No pattern can match empty text, so it is returned at once.
  if (text.isEmpty()) return text;
  // The first match wins. "Not saved: cancelled" meets its own entry before the general "Not
  // saved: (.+)". "Dir x not found" meets the Dir entry before "(.+) not found", which would
  // otherwise take it.
  for (std::size_t i = 0; i < patterns.size(); ++i) {
    const CoreMessage& message = kMessages[i];
    const QRegularExpression& pattern = patterns[i];
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch()) continue;
    // One arg() call for all groups, so a path holding "%2" is never filled in itself.
    const QString translated = Translate(message.text);
    // Capture 0 is the whole match; dropping it makes groups[0] fill %1.
    QStringList groups = match.capturedTexts().mid(1);
    // For "skipped (collision): a -> b", the reason "collision" is translated first and then fills
    // %1. The paths in the other groups are left as they are.
    if (message.firstIsCoreText && !groups.isEmpty()) groups[0] = CoreText(groups[0]);
    // No pattern in the table has more than four groups. The default case fills those four, as
    // with "Books: 5, saved: 3, skipped: 1, not processed: 1", which gives %1 to %4 the values 5,
    // 3, 1 and 1.
    switch (groups.size()) {
      case 0:
        return translated;
      case 1:
        return translated.arg(groups[0]);
      case 2:
        return translated.arg(groups[0], groups[1]);
      case 3:
        return translated.arg(groups[0], groups[1], groups[2]);
      default:
        return translated.arg(groups[0], groups[1], groups[2], groups[3]);
    }
  }
  // A message with no entry in the table is shown in English, as the core wrote it.
  return text;
}

}  // namespace pellimore

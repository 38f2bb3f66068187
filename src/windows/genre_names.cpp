/*
 * Reads the genre name table into a hash keyed by the lower-cased code and answers lookups in the
 * same form, so codes match regardless of case or surrounding spaces.
 */
#include "windows/genre_names.h"

#include <QFile>
#include <QStringList>

#include "windows/text_bridge.h"

namespace pellimore {

GenreNames GenreNames::Load(const FilePath& path) {
  QFile file(PathToQString(path));
  if (!file.open(QIODevice::ReadOnly)) return {};
  return Parse(QString::fromUtf8(file.readAll()));
}

GenreNames GenreNames::Parse(const QString& table) {
  GenreNames names;
  for (const QString& line : table.split(QLatin1Char('\n'))) {
    const QString trimmed = line.trimmed();
    if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char('#'))) continue;
    // Fields come from the untrimmed line and are trimmed one by one, so a trailing carriage
    // return does not stick to the last name. A later line for the same code replaces an earlier
    // one.
    const QStringList fields = line.split(QLatin1Char('\t'));
    if (fields.size() < 2) continue;
    const QString russian = fields.size() > 2 ? fields[2].trimmed() : QString();
    names.m_names.insert(fields[0].trimmed().toLower(), {fields[1].trimmed(), russian});
  }
  return names;
}

QString GenreNames::Name(const QString& code, bool russian) const {
  const auto found = m_names.constFind(code.trimmed().toLower());
  if (found == m_names.constEnd()) return {};
  return russian && !found->second.isEmpty() ? found->second : found->first;
}

}  // namespace pellimore

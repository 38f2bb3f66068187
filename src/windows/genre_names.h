#pragma once

#include <QHash>
#include <QString>

#include "text/text_kinds.h"

namespace pellimore {

// The names of genre codes in English and Russian, from the table shipped with the program:
// one code a line, then its English and its Russian name, separated by tabs, in UTF-8; lines that
// begin with "#" are comments.
class GenreNames {
 public:
  static GenreNames Load(const FilePath& path);  // empty when the file is missing
  static GenreNames Parse(const QString& table);

  // The name of code in the chosen language (the English one when no Russian name is given);
  // empty when the code is not in the table.
  QString Name(const QString& code, bool russian) const;

 private:
  QHash<QString, std::pair<QString, QString>> m_names;
};

}  // namespace pellimore

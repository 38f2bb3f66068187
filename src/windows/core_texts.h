#pragma once

#include <QString>

namespace pellimore {

// A message of the core (status texts, message boxes) in the user's language: the core writes
// them in English, and the known ones are translated here with their paths and numbers kept.
// Anything else is shown as it is.
QString CoreText(const QString& text);

}  // namespace pellimore

#pragma once

#include "text/platform.h"

namespace pellimore::testing {

// The platform every test starts from, whatever the machine's locale: a Cyrillic working code
// page, the day-first short date format and a point as decimal mark.
inline const CodePage& TestCodePage() {
  static const CodePage page(1251);
  return page;
}

inline Platform TestPlatform() {
  Platform platform;
  platform.codePage = TestCodePage();
  platform.shortDateFormat = "dd.MM.yyyy";
  platform.decimalMark = '.';
  return platform;
}

}  // namespace pellimore::testing

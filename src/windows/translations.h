#pragma once

#include <QTranslator>

#include "settings/app_files.h"

namespace pellimore {

// The program's own texts and Qt's in the chosen language, the Qt way: pellimore_ru.qm from the
// program's data files and Qt's qtbase_ru.qm from Qt's translations folder. English needs
// neither. The texts of the main window's elements come from the language files instead.
class Translations {
 public:
  explicit Translations(AppFolders folders);
  ~Translations();
  Translations(const Translations&) = delete;
  Translations& operator=(const Translations&) = delete;

  // Installs the Russian translations, or removes them for English. A missing file leaves its
  // texts in English.
  void Use(bool russian);
  bool russian() const { return m_russian; }

 private:
  void Remove();

  AppFolders m_folders;
  QTranslator m_program;
  QTranslator m_qt;
  bool m_russian = false;
};

}  // namespace pellimore

/*
 * Keeps two translators, one for the program's own texts and one for Qt's, and installs or removes
 * both together as the language choice changes. The destructor removes them, so neither stays
 * installed after the object is gone.
 */
#include "windows/translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>

#include "windows/text_bridge.h"

namespace pellimore {

Translations::Translations(AppFolders folders) : m_folders(std::move(folders)) {}

Translations::~Translations() { Remove(); }

void Translations::Remove() {
  QCoreApplication::removeTranslator(&m_program);
  QCoreApplication::removeTranslator(&m_qt);
}

void Translations::Use(bool russian) {
  // Choosing the current language again does nothing, so the files are not reloaded.
  if (russian == m_russian) return;
  m_russian = russian;
  Remove();
  if (!russian) return;
  if (m_program.load(PathToQString(DataFilePath(m_folders, "pellimore_ru.qm")))) {
    QCoreApplication::installTranslator(&m_program);
  }
  if (m_qt.load(QStringLiteral("qtbase_ru"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QCoreApplication::installTranslator(&m_qt);
  }
}

}  // namespace pellimore

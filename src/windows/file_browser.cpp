/*
 * Path helpers for the folder browser: the list of volume roots, the root that holds a folder, and
 * the chain of folders from a root down to a folder.
 */
#include "windows/file_browser.h"

#include <QDir>
#include <QStorageInfo>

namespace pellimore {

QStringList VolumeRoots() {
  QStringList roots{QDir::rootPath()};
  for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
    if (!volume.isValid() || !volume.isReady()) continue;
    const QString root = volume.rootPath();
    if (!roots.contains(root)) roots.append(root);
  }
  return roots;
}

QString VolumeOf(const QString& folder, const QStringList& roots) {
  QString best = QDir::rootPath();
  for (const QString& root : roots) {
    const bool holds =
        folder == root || folder.startsWith(root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/'));
    if (holds && root.size() > best.size()) best = root;
  }
  return best;
}

QStringList FolderChain(const QString& root, const QString& folder) {
  QStringList chain;
  QDir dir(folder);
  const QString cleanRoot = QDir::cleanPath(root);
  while (true) {
    const QString path = QDir::cleanPath(dir.absolutePath());
    chain.prepend(path);
    // Stopping at the file-system root, or when cdUp fails, ends the loop even when root is not an
    // ancestor of folder.
    if (path == cleanRoot || dir.isRoot() || !dir.cdUp()) break;
  }
  return chain;
}

}  // namespace pellimore

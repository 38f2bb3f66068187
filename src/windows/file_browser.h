#pragma once

#include <QString>
#include <QStringList>

namespace pellimore {

// The file system's root followed by the roots of the other mounted volumes.
QStringList VolumeRoots();
// The volume root among roots that holds folder (the longest one that is a prefix of it).
QString VolumeOf(const QString& folder, const QStringList& roots);
// The folders from root down to folder, both included.
QStringList FolderChain(const QString& root, const QString& folder);

}  // namespace pellimore

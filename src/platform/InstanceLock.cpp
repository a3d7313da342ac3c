/*
 * Derives one lock file path per program folder and tries once, without waiting, to take a
 * QLockFile on it. Acquired reports the result, and the lock goes when the unique_ptr is
 * destroyed.
 */
#include "platform/InstanceLock.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>

QString TInstanceLock::LockPathFor(const QString &programDir)
{
    QString folder = QFileInfo(programDir).canonicalFilePath();
    // canonicalFilePath is empty for a path that does not exist, so the cleaned absolute path
    // stands in.
    if (folder.isEmpty())
        folder = QDir::cleanPath(QFileInfo(programDir).absoluteFilePath());
    QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (runtime.isEmpty())
        runtime = QDir::tempPath();
    // Only the first 16 hex digits of the SHA-1 are kept, which gives a short file name of fixed
    // length.
    const QByteArray hash = QCryptographicHash::hash(folder.toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    return runtime + QStringLiteral("/tarquill-") + QString::fromLatin1(hash) + QStringLiteral(".lock");
}

TInstanceLock::TInstanceLock(const QString &programDir)
    : m_path(LockPathFor(programDir)), m_lock(std::make_unique<QLockFile>(m_path))
{
    // Only a dead owner makes a lock stale, never its age: a copy may run
    // for days.
    m_lock->setStaleLockTime(0);
    // A timeout of 0 tries once and returns at once, so a second copy gets false instead of
    // blocking.
    m_acquired = m_lock->tryLock(0);
}

TInstanceLock::~TInstanceLock() = default;

#pragma once

#include <QString>
#include <memory>

class QLockFile;

// One running copy per program folder: closing one copy seals data.mdb, so
// a second copy in the same folder must not run beside it. The lock lives
// in the user's runtime directory (the program folder may be read-only),
// named after the folder's canonical path; a lock whose process has died is
// taken over.
class TInstanceLock
{
public:
    explicit TInstanceLock(const QString &programDir);
    ~TInstanceLock();
    TInstanceLock(const TInstanceLock &) = delete;
    TInstanceLock &operator=(const TInstanceLock &) = delete;

    // True when this copy holds the lock.
    bool Acquired() const { return m_acquired; }
    // The lock file's path, for messages and tests.
    const QString &LockPath() const { return m_path; }

    // Where the lock of a program folder lies.
    static QString LockPathFor(const QString &programDir);

private:
    QString m_path;
    std::unique_ptr<QLockFile> m_lock;
    bool m_acquired = false;
};

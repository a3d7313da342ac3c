/*
 * Writes a file by way of a hidden temporary file beside its final target. Open follows symbolic
 * links, refuses a target that is one of the run's inputs, and creates the temporary file with the
 * mode the result should carry. The caller then writes to TempName and calls Commit, which renames
 * it over the target. Until Commit succeeds, the QTemporaryFile removes itself when the object is
 * destroyed. WriteOutputFile runs these steps in order for data held in memory.
 */
#include "base/OutputFile.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cstdio>
#include <sys/stat.h>

namespace {

// The mode a new file gets: read and write for everyone the umask lets in.
QFile::Permissions newFileMode()
{
    // The umask can only be read by setting it, so it is set to 0 and put back at once. With a
    // umask of 022, 0666 & ~022 = 0644 gives owner read and write, and read for group and others.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    const mode_t mode = 0666 & ~mask;
    QFile::Permissions p;
    if (mode & S_IRUSR) p |= QFile::ReadOwner | QFile::ReadUser;
    if (mode & S_IWUSR) p |= QFile::WriteOwner | QFile::WriteUser;
    if (mode & S_IRGRP) p |= QFile::ReadGroup;
    if (mode & S_IWGRP) p |= QFile::WriteGroup;
    if (mode & S_IROTH) p |= QFile::ReadOther;
    if (mode & S_IWOTH) p |= QFile::WriteOther;
    return p;
}

// The same file, as the file system sees it (links and ".." resolved).
bool sameFile(const QString &a, const QString &b)
{
    struct stat sa, sb;
    if (::stat(QFile::encodeName(a).constData(), &sa) != 0 || ::stat(QFile::encodeName(b).constData(), &sb) != 0)
        return false;
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

} // namespace

TOutputFile::TOutputFile(const QString &path, const QStringList &inputs, const QString &verb)
    : m_path(path), m_inputs(inputs), m_verb(verb)
{
}

TOutputFile::~TOutputFile() = default;

bool TOutputFile::Open(QString &error)
{
    const auto refuse = [&](const QString &why) {
        error = QStringLiteral("无法%1“%2”：%3").arg(m_verb, m_path, why);
        return false;
    };
    if (m_path.isEmpty())
        return refuse(QStringLiteral("没有文件名"));
    // Follow links to the file they name, however many there are.
    QString target = QFileInfo(m_path).absoluteFilePath();
    // A chain of more than 40 links, or a loop of them, stops here rather than running for ever.
    for (int hops = 0; QFileInfo(target).isSymLink(); ++hops) {
        if (hops >= 40)
            return refuse(QStringLiteral("符号链接层次太多"));
        target = QFileInfo(target).symLinkTarget();
    }
    m_target = target;
    const QFileInfo info(target);
    QFile::Permissions mode = newFileMode();
    if (info.exists()) {
        if (!info.isFile())
            return refuse(QStringLiteral("它不是普通文件"));
        if (!info.isWritable())
            return refuse(QStringLiteral("文件为只读"));
        for (const QString &input : m_inputs) {
            // Comparing device and inode catches an input reached by another spelling or through a
            // link; an input that cannot be stat'ed matches nothing.
            if (!input.isEmpty() && sameFile(input, target))
                return refuse(QStringLiteral("它是本次读取的文件，不能用结果覆盖"));
        }
        mode = QFile::permissions(target);
    }
    m_temp = std::make_unique<QTemporaryFile>(
        info.absoluteDir().filePath(QStringLiteral(".%1.XXXXXX").arg(info.fileName())));
    if (!m_temp->open())
        return refuse(m_temp->errorString());
    m_temp->close();
    m_temp->setPermissions(mode);
    return true;
}

QString TOutputFile::TempName() const { return m_temp ? m_temp->fileName() : QString(); }

bool TOutputFile::Commit(QString &error)
{
    if (!m_temp
        || std::rename(QFile::encodeName(m_temp->fileName()).constData(), QFile::encodeName(m_target).constData())
               != 0) {
        error = QStringLiteral("无法%1“%2”").arg(m_verb, m_path);
        return false;
    }
    // After the rename, autoremove is turned off so that the destroyed QTemporaryFile leaves the
    // committed file alone.
    m_temp->setAutoRemove(false);
    return true;
}

bool WriteOutputFile(const QString &path, const QByteArray &data, QString &error, const QStringList &inputs,
                     const QString &verb)
{
    TOutputFile out(path, inputs, verb);
    if (!out.Open(error))
        return false;
    QFile file(out.TempName());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(data) != data.size() || !file.flush()) {
        error = QStringLiteral("无法%1“%2”：%3").arg(verb, path, file.errorString());
        return false;
    }
    file.close();
    // Closing can still fail, so the error state is checked after close and before the rename.
    if (file.error() != QFileDevice::NoError) {
        error = QStringLiteral("无法%1“%2”：%3").arg(verb, path, file.errorString());
        return false;
    }
    return out.Commit(error);
}

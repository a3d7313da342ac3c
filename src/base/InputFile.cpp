#include "base/InputFile.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString tooLarge(qint64 size, qint64 limit)
{
    return QStringLiteral("文件有 %1 字节，超过上限 %2 字节").arg(size).arg(limit);
}

// Opens path without waiting (a FIFO opens at once) and checks what it is;
// -1 and the reason in why when it is no regular file of at most limit bytes.
int openChecked(const QString &path, qint64 limit, QString &why)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        why = errno == ENOENT ? QStringLiteral("文件不存在") : QString::fromLocal8Bit(std::strerror(errno));
        return -1;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        why = QString::fromLocal8Bit(std::strerror(errno));
    } else if (!S_ISREG(st.st_mode)) {
        why = QStringLiteral("它不是普通文件");
    } else if (st.st_size > limit) {
        why = tooLarge(st.st_size, limit);
    } else {
        return fd;
    }
    ::close(fd);
    return -1;
}

} // namespace

bool CheckInputFile(const QString &path, qint64 limit, QString &why)
{
    const int fd = openChecked(path, limit, why);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

bool ReadInputFile(const QString &path, qint64 limit, QByteArray &data, QString &why)
{
    const int fd = openChecked(path, limit, why);
    if (fd < 0)
        return false;
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        why = file.errorString();
        return false;
    }
    // A file that grows while it is read stops at the limit all the same.
    data = file.read(std::min(file.size(), limit) + 1);
    while (data.size() <= limit && file.error() == QFileDevice::NoError) {
        const QByteArray more = file.read(std::min<qint64>(64 * 1024, limit + 1 - data.size()));
        if (more.isEmpty())
            break;
        data += more;
    }
    if (file.error() != QFileDevice::NoError) {
        why = file.errorString();
        return false;
    }
    if (data.size() > limit) {
        data.clear();
        why = tooLarge(file.size(), limit);
        return false;
    }
    return true;
}

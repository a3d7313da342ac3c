#include "platform/ProgramFolder.h"

#include <QFileInfo>
#include <unistd.h>

// Finds the running executable's folder through the /proc/self/exe link.
QString TProgramFolder::ExecutableDir()
{
    char buf[4096];
    // readlink writes no terminating NUL, so n is passed on as the length; on failure the current
    // directory is used instead.
    const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0)
        return QStringLiteral("./");
    const QString exe = QString::fromLocal8Bit(buf, static_cast<int>(n));
    return QFileInfo(exe).absolutePath() + QLatin1Char('/');
}

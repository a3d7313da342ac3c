#include "tools/DatabaseFile.h"

#include "base/Errors.h"
#include "base/InputFile.h"
#include "data/Seal.h"

#include <QFileInfo>

namespace {

[[noreturn]] void refuse(const QString &path, const QString &why)
{
    if (!QFileInfo::exists(path))
        throw TarquillError(QStringLiteral("找不到数据库文件“%1”").arg(path));
    throw TarquillError(QStringLiteral("无法读取数据库文件“%1”：%2").arg(path, why));
}

} // namespace

void CheckDatabaseFile(const QString &path)
{
    QString why;
    if (!CheckInputFile(path, kMaxDatabaseBytes, why))
        refuse(path, why);
}

QByteArray ReadDatabaseFile(const QString &path)
{
    QByteArray image;
    QString why;
    if (!ReadInputFile(path, kMaxDatabaseBytes, image, why))
        refuse(path, why);
    return image;
}

QByteArray ReadUnsealedDatabase(const QString &path, bool flagOpen)
{
    QByteArray image = ReadDatabaseFile(path);
    const TSealState state = SealStateOf(image);
    if (state == TSealState::Sealed || (state == TSealState::Unknown && !flagOpen))
        UnsealDatabaseImage(image, path);
    return image;
}

#include "standards/WorkLists.h"

#include "data/UnitDM.h"

namespace {

QStringList readColumn(TdmData &dm, const QString &column)
{
    QStringList names;
    TSharedQuery &q = dm.adoqData;
    for (q.First(); !q.Eof(); q.Next())
        names << q.AsString(column);
    return names;
}

} // namespace

QStringList ReadWorkItems(TdmData &dm, const QString &processKey)
{
    dm.OpenQuery(QStringLiteral("*"), processKey);
    return readColumn(dm, QStringLiteral("工步"));
}

QStringList ReadMaterials(TdmData &dm, const QString &processKey)
{
    dm.OpenQuery(QStringLiteral("*"), QStringLiteral("材料系数"), QStringLiteral("工艺"), processKey);
    return readColumn(dm, QStringLiteral("材料"));
}

QString ReadNote(TdmData &dm, const QString &workItem)
{
    dm.OpenQuery(QStringLiteral("*"), QStringLiteral("注释"), QStringLiteral("工艺"), workItem);
    return dm.adoqData.AsString(QStringLiteral("注释"));
}

QStringList NoteLines(const QString &note)
{
    QStringList lines{QStringLiteral("备注："), QString()};
    QString rest = note;
    const QChar semicolon(0xFF1B);
    while (!rest.isEmpty()) {
        const qsizetype at = rest.indexOf(semicolon);
        if (at < 0) {
            lines << rest;
            break;
        }
        lines << rest.left(at + 1) << QString();
        rest.remove(0, at + 1);
    }
    return lines;
}

QString WorkItemPicturePath(const QString &appDir, const QString &workItem)
{
    static const QString refused = QStringLiteral("/\\:*?\"<>|");
    if (workItem.isEmpty() || workItem == QLatin1String(".") || workItem == QLatin1String(".."))
        return QString();
    for (const QChar c : workItem) {
        if (refused.contains(c) || c.unicode() < 0x20)
            return QString();
    }
    return appDir + QStringLiteral("img/") + workItem + QStringLiteral(".bmp");
}

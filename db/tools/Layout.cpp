#include "Layout.h"

QStringList KeyFields(const TWorkItem &item)
{
    // A list ends with its times.
    if (item.lookup == TItemLookup::OneWay)
        return item.keys + QStringList{QStringLiteral("Hour")};
    return item.keys;
}

bool IsTextColumn(const QString &column)
{
    static const QStringList text = {QStringLiteral("工步"), QStringLiteral("工艺"), QStringLiteral("注释"),
                                     QStringLiteral("材料"), QStringLiteral("粗糙度"), QStringLiteral("螺纹")};
    return text.contains(column);
}

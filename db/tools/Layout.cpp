#include "Layout.h"

QStringList KeyFields(const TWorkItem &item)
{
    // A list ends with its times.
    if (item.lookup == TItemLookup::OneWay)
        return item.keys + QStringList{QStringLiteral("Hour")};
    return item.keys;
}

void ForEachItemTable(const QMap<QString, CsvTable> &lists,
                      const std::function<void(const QString &table, const TWorkItem &item)> &visit)
{
    for (TProcess process : kProcesses) {
        const auto items = ListedWorkItems(process);
        const CsvTable list = lists.value(ProcessKey(process));
        for (qsizetype i = 0; i < qsizetype(items.size()) && i < list.rows.size(); ++i) {
            for (const QString &table : TablesOf(list.rows[i].value(0), items[i]))
                visit(table, items[i]);
        }
    }
}

bool IsTextColumn(const QString &column)
{
    static const QStringList text = {QStringLiteral("工步"), QStringLiteral("工艺"), QStringLiteral("注释"),
                                     QStringLiteral("材料"), QStringLiteral("粗糙度"), QStringLiteral("螺纹")};
    return text.contains(column);
}

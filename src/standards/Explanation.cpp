#include "standards/Explanation.h"

#include "base/NumberText.h"

#include <QMetaType>

QStringList UsedTables(const QList<TUsedCell> &cells)
{
    QStringList tables;
    for (const TUsedCell &c : cells) {
        if (!tables.contains(c.table))
            tables << c.table;
    }
    return tables;
}

namespace {

QString cellText(const QVariant &v)
{
    if (v.isNull())
        return QString();
    switch (v.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong: return FloatToStr(v.toDouble());
    default: return v.toString();
    }
}

} // namespace

TTableGrid ReadTableGrid(TdmData &dm, const QString &table, const QList<TUsedCell> &cells)
{
    TTableGrid grid;
    grid.table = table;
    dm.OpenQuery(QStringLiteral("*"), table);
    TSharedQuery &q = dm.adoqData;
    for (int i = 0; i < q.FieldCount(); ++i)
        grid.columns << q.FieldName(i);
    int row = 0;
    for (q.First(); !q.Eof(); q.Next(), ++row) {
        QStringList texts;
        for (int i = 0; i < q.FieldCount(); ++i)
            texts << cellText(q.FieldValue(i));
        grid.rows << texts;
        for (const TUsedCell &c : cells) {
            if (c.table != table)
                continue;
            bool match = true;
            for (qsizetype k = 0; k < c.keyColumns.size() && match; ++k)
                match = q.AsFloat(c.keyColumns.at(k)) == c.keys.at(k);
            const int column = static_cast<int>(grid.columns.indexOf(c.column));
            if (match && column >= 0 && !grid.IsUsed(row, column))
                grid.used << qMakePair(row, column);
        }
    }
    return grid;
}

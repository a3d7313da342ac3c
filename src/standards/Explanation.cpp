/*
 * Builds a display grid of one whole database table and marks the cells that lookups reported
 * using. UsedTables collects the distinct table names the used cells belong to. ReadTableGrid
 * fills the data module's shared query with every row of the table and copies the column names as
 * headers. Given a work item, it relabels the non-numeric headers and builds a caption from the
 * item's axis words. It then turns every row into text through cellText and matches each used cell
 * to its row by key values and to its column by name.
 */
#include "standards/Explanation.h"

#include "base/NumberText.h"
#include "standards/WorkItems.h"

#include <QMetaType>

// The contains check keeps only the first occurrence, so cells in tables A, B, A give [A, B].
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

TTableGrid ReadTableGrid(TdmData &dm, const QString &table, const QList<TUsedCell> &cells, const TWorkItem *item,
                         const QString &itemName)
{
    TTableGrid grid;
    grid.table = table;
    dm.OpenQuery(QStringLiteral("*"), table);
    // The rows come from the data module's shared query, which the OpenQuery call above has just
    // filled with the whole table.
    TSharedQuery &q = dm.adoqData;
    for (int i = 0; i < q.FieldCount(); ++i)
        grid.columns << q.FieldName(i);
    // Without a work item the headers stay the raw column names and the caption stays empty.
    grid.headers = grid.columns;
    if (item) {
        // A numeric column is named by its number; every other by what it holds.
        for (QString &header : grid.headers) {
            bool number = false;
            // A header that parses as a number, such as "25", keeps its text.
            header.toDouble(&number);
            if (!number) {
                const TAxisWords words = AxisWordsOf(*item, itemName, table, header);
                header = words.symbol.isEmpty() ? words.name : words.name + QLatin1Char(' ') + words.symbol;
            }
        }
        QList<TAxisWords> rows;
        for (const QString &key : RowKeysOf(*item, itemName, table))
            rows << AxisWordsOf(*item, itemName, table, key);
        // A OneWay lookup gets no cell description in its caption (nullopt); any other lookup
        // describes its cells by the axis words for an empty key.
        const bool list = item->lookup == TItemLookup::OneWay;
        grid.caption = TableCaption(rows, list ? std::nullopt
                                                : std::optional(AxisWordsOf(*item, itemName, table, QString())));
    }
    int row = 0;
    // row counts rows in read order, so each (row, column) pair in used indexes grid.rows
    // directly.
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
            // A column the table lacks (indexOf gives -1) is skipped, and IsUsed keeps each pair
            // once when several lookups report the same cell.
            if (match && column >= 0 && !grid.IsUsed(row, column))
                grid.used << qMakePair(row, column);
        }
    }
    return grid;
}

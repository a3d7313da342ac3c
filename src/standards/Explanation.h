#pragma once

// What stands behind a result: the work item's table as a grid, with the
// cells the lookups used marked.

#include "data/UnitDM.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

struct TTableGrid
{
    QString table;
    QString caption;      // what the rows, columns and cells hold ("行：直径 D（mm）　列：…")
    QStringList columns;  // as the table names them
    QStringList headers;  // the same in the planner's words: "直径 D", "工时", the numbers as they are
    QList<QStringList> rows;          // cell texts in the table's natural order
    QList<QPair<int, int>> used;      // (row, column) of each used cell
    bool IsUsed(int row, int column) const { return used.contains(qMakePair(row, column)); }
};

// The tables the cells belong to, in the order they were first used.
QStringList UsedTables(const QList<TUsedCell> &cells);

struct TWorkItem;

// Reads the whole table and marks the used cells of it; with the work item
// (named itemName) the table read for, says what its axes hold. Fails with
// a TarquillError as any table read does.
TTableGrid ReadTableGrid(TdmData &dm, const QString &table, const QList<TUsedCell> &cells,
                         const TWorkItem *item = nullptr, const QString &itemName = QString());

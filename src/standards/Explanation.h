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
    QStringList columns;
    QList<QStringList> rows;          // cell texts in the table's natural order
    QList<QPair<int, int>> used;      // (row, column) of each used cell
    bool IsUsed(int row, int column) const { return used.contains(qMakePair(row, column)); }
};

// The tables the cells belong to, in the order they were first used.
QStringList UsedTables(const QList<TUsedCell> &cells);

// Reads the whole table and marks the used cells of it. Fails with a
// TarquillError as any table read does.
TTableGrid ReadTableGrid(TdmData &dm, const QString &table, const QList<TUsedCell> &cells);

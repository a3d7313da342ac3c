#pragma once

#include "Csv.h"
#include "standards/WorkItems.h"

#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>

// What the database holds for the program. Each work item's table has the
// shape its row in the work-item table (standards/WorkItems.h) names.

// The fixed leading fields of a work item's table (LongPlusShort: of both
// tables); the numeric columns of a grid follow them.
QStringList KeyFields(const TWorkItem &item);

// Calls visit(table, item) for every table of every work item the process
// lists name, in process and list order (a short list ends its process).
void ForEachItemTable(const QMap<QString, CsvTable> &lists,
                      const std::function<void(const QString &table, const TWorkItem &item)> &visit);

// Columns that hold text; every other column of the database is REAL.
bool IsTextColumn(const QString &column);

// The tables beside the process and standard-time tables.
inline const QString kNotesTable = QStringLiteral("注释");
inline const QString kMaterialTable = QStringLiteral("材料系数");
inline const QString kRoughnessTable = QStringLiteral("粗糙度系数");
inline const QString kThreadTable = QStringLiteral("车螺纹系数");

#pragma once

#include "Csv.h"
#include "Params.h"

#include <QVector>

struct GeneratedTable
{
    QString name;
    QStringList header;
    QVector<QStringList> rows;
};

// Every standard-time table the process lists call for, computed from the
// cutting data. Fails when a table has no section, a section no table, or a
// parameter is missing.
QVector<GeneratedTable> GenerateTables(const CuttingData &data, const QMap<QString, CsvTable> &lists);

// Writes them as <folder>/<table>.csv.
void WriteGenerated(const QVector<GeneratedTable> &tables, const QString &folder);

#pragma once

#include "Csv.h"

#include <QMap>
#include <QStringList>

// Everything the database is built from: the hand-kept lists (process
// tables, notes, coefficients), the generated standard-time tables and the
// allow-list of deliberately falling times ("<table> key" or "<table> column").
struct Sources
{
    QMap<QString, CsvTable> lists;
    QMap<QString, CsvTable> standards;
    QStringList allowFalling;
};

// Reads <folder>/lists, <folder>/standards and <folder>/allow-falling.txt.
Sources ReadSources(const QString &folder);

// The axes ("key", "column") along which a table may fall.
QStringList AllowedFalls(const Sources &sources, const QString &table);

// Every problem found, one line each as "<table>: <what>"; empty when the
// sources are fit to build.
QStringList CheckSources(const Sources &sources);

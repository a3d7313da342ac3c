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
    QMap<QString, CsvTable> audit; // estimates of whole queries (audit/*.csv)
    CsvTable smallest;             // the smallest everyday size of each work item
};

// Reads <folder>/lists, <folder>/standards, <folder>/allow-falling.txt and,
// where they are, <folder>/audit/*.csv and <folder>/smallest-sizes.csv.
Sources ReadSources(const QString &folder);

// The axes ("key", "column") along which a table may fall.
QStringList AllowedFalls(const Sources &sources, const QString &table);

// Every problem found, one line each as "<table>: <what>"; empty when the
// sources are fit to build.
QStringList CheckSources(const Sources &sources);

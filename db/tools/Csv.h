#pragma once

#include <QMap>
#include <QString>
#include <QStringList>
#include <QVector>

// One source table: a header line and rows of comma-separated text (the
// sources rarely need quoting: Chinese text uses the full-width comma).
struct CsvTable
{
    QString name; // file base name = table name
    QString file; // where it was read from
    QStringList header;
    QVector<QStringList> rows;
};

// Reads a UTF-8 CSV file; fails with a TarquillError when it cannot be read
// or has no header line.
CsvTable ReadCsv(const QString &path);

// Every *.csv of a folder, by table name.
QMap<QString, CsvTable> ReadCsvFolder(const QString &folder);

// Writes header and rows with "\n" line ends, the way the sources are kept.
void WriteCsv(const QString &path, const QStringList &header, const QVector<QStringList> &rows);

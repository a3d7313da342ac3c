#include "Csv.h"

#include "base/Csv.h"
#include "base/Errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

CsvTable ReadCsv(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw TarquillError(QStringLiteral("%1: cannot read").arg(path));
    QString error;
    const auto records = ParseCsv(QString::fromUtf8(file.readAll()), error);
    if (!records)
        throw TarquillError(QStringLiteral("%1: %2").arg(path, error));
    CsvTable table;
    table.name = QFileInfo(path).completeBaseName();
    table.file = path;
    for (const QStringList &fields : *records) {
        if (table.header.isEmpty())
            table.header = fields;
        else
            table.rows.append(fields);
    }
    if (table.header.isEmpty())
        throw TarquillError(QStringLiteral("%1: no header line").arg(path));
    return table;
}

QMap<QString, CsvTable> ReadCsvFolder(const QString &folder)
{
    QMap<QString, CsvTable> tables;
    const QDir dir(folder);
    if (!dir.exists())
        throw TarquillError(QStringLiteral("%1: no such folder").arg(folder));
    for (const QString &entry : dir.entryList({QStringLiteral("*.csv")}, QDir::Files, QDir::Name)) {
        CsvTable t = ReadCsv(dir.filePath(entry));
        tables.insert(t.name, std::move(t));
    }
    return tables;
}

void WriteCsv(const QString &path, const QStringList &header, const QVector<QStringList> &rows)
{
    QString text = CsvRecord(header);
    for (const QStringList &row : rows)
        text += CsvRecord(row);
    const QByteArray out = text.toUtf8();
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(out) != out.size() || !file.commit())
        throw TarquillError(QStringLiteral("%1: cannot write").arg(path));
}

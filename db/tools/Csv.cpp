#include "Csv.h"

#include "common/Errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

CsvTable ReadCsv(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw TarquillError(QStringLiteral("%1: cannot read").arg(path));
    const QString text = QString::fromUtf8(file.readAll());
    CsvTable table;
    table.name = QFileInfo(path).completeBaseName();
    table.file = path;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (QString line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.isEmpty())
            continue;
        const QStringList fields = line.split(QLatin1Char(','));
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
    QByteArray out = header.join(QLatin1Char(',')).toUtf8() + '\n';
    for (const QStringList &row : rows)
        out += row.join(QLatin1Char(',')).toUtf8() + '\n';
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(out) != out.size() || !file.commit())
        throw TarquillError(QStringLiteral("%1: cannot write").arg(path));
}

/*
 * Turns the parsed source tables into an SQLite file, one SQL table per CSV table: either the
 * sealed build output or a temporary unsealed file that the checks query. WriteDatabase does the
 * writing in both cases. BuildDatabase wraps it with sealing and a replace-by-rename, and
 * TSourcesDatabase opens the written file in a data module.
 */
#include "Builder.h"

#include "Layout.h"
#include "base/Errors.h"
#include "base/NumberText.h"
#include "data/Seal.h"
#include "data/UnitDM.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

namespace {

// Throws with the failing statement in the message, so a build error names its SQL.
void exec(QSqlQuery &q, const QString &sql)
{
    if (!q.exec(sql))
        throw TarquillError(QStringLiteral("%1: %2").arg(sql, q.lastError().text()));
}

void writeTable(QSqlDatabase &db, const CsvTable &t)
{
    QStringList columns, marks;
    for (const QString &c : t.header) {
        columns << QuoteIdentifier(c) + (IsTextColumn(c) ? QStringLiteral(" TEXT") : QStringLiteral(" REAL"));
        marks << QStringLiteral("?");
    }
    QSqlQuery q(db);
    exec(q, QStringLiteral("CREATE TABLE %1 (%2)").arg(QuoteIdentifier(t.name), columns.join(',')));
    if (!q.prepare(QStringLiteral("INSERT INTO %1 VALUES (%2)").arg(QuoteIdentifier(t.name), marks.join(','))))
        throw TarquillError(q.lastError().text());
    for (const QStringList &row : t.rows) {
        for (int i = 0; i < t.header.size(); ++i) {
            // value gives an empty string past the end of a short row. Empty numeric cells become
            // NULL; any other numeric text goes through StrToFloat, whose TarquillError aborts the
            // write.
            const QString cell = row.value(i);
            if (IsTextColumn(t.header[i]))
                q.addBindValue(cell);
            else
                q.addBindValue(cell.isEmpty() ? QVariant() : QVariant(StrToFloat(cell)));
        }
        if (!q.exec())
            throw TarquillError(QStringLiteral("%1: %2").arg(t.name, q.lastError().text()));
    }
}

} // namespace

TSourcesDatabase::TSourcesDatabase(const Sources &sources)
{
    // m_dir is declared before m_dm, so the data module is destroyed before the temporary folder
    // is removed.
    if (!m_dir.isValid())
        throw TarquillError(QStringLiteral("cannot make a temporary folder"));
    const QString file = m_dir.filePath(QStringLiteral("sources.mdb"));
    WriteDatabase(sources, file);
    if (!m_dm.DataModuleCreate(file, true))
        throw TarquillError(m_dm.ConnectionError());
}

void WriteDatabase(const Sources &sources, const QString &file)
{
    // A unique connection name keeps this from clashing with any other Qt SQL connection,
    // including one left by an earlier call.
    const QString connection = QStringLiteral("dbbuild_") + QUuid::createUuid().toString(QUuid::Id128);
    {
        // The database and query objects live in this inner scope so they are destroyed before
        // removeDatabase, as Qt requires.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(file);
        if (!db.open())
            throw TarquillError(db.lastError().text());
        QSqlQuery q(db);
        exec(q, QStringLiteral("PRAGMA application_id = %1").arg(kApplicationId));
        // One transaction around every insert: the tables land together or not at all.
        db.transaction();
        for (const CsvTable &t : sources.lists)
            writeTable(db, t);
        for (const CsvTable &t : sources.standards)
            writeTable(db, t);
        if (!db.commit())
            throw TarquillError(db.lastError().text());
        q.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
}

void BuildDatabase(const Sources &sources, const QString &path)
{
    // The file is built beside the target. Any leftover from an earlier failed build is cleared
    // first.
    const QString temp = path + QStringLiteral(".building");
    QFile::remove(temp);
    try {
        WriteDatabase(sources, temp);
        SealDatabaseFile(temp);
    } catch (...) {
        QFile::remove(temp);
        throw;
    }
    // QFile::rename does not overwrite, so the old file is removed first.
    QFile::remove(path);
    if (!QFile::rename(temp, path))
        throw TarquillError(QStringLiteral("%1: cannot replace").arg(path));
}

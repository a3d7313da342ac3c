/*
 * Builds SQLite standards files for tests, either from SQL statements alone or from a copy of the
 * shipped database, and opens a data module on a fresh one. RunSqlStatements does all the writing:
 * CopyShippedDatabase calls it between unsealing and resealing, and FixtureDb calls it before
 * opening its TdmData.
 */
#include "support/FixtureDb.h"

#include "data/Seal.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

bool RunSqlStatements(const QString &path, const QStringList &statements, QString &error, const TSqlOptions &options)
{
    bool ok = true;
    {
        // The handle and the query live in this block so both are gone before removeDatabase
        // below, which Qt otherwise warns about. SQLite creates the file on open when it is
        // missing.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), options.connection);
        db.setDatabaseName(path);
        if (!db.open()) {
            error = QStringLiteral("cannot open %1: %2").arg(path, db.lastError().text());
            ok = false;
        } else {
            // When the transaction cannot begin, ok is false and the loop below runs no statement.
            if (options.oneTransaction && !db.transaction()) {
                error = QStringLiteral("cannot begin a transaction: %1").arg(db.lastError().text());
                ok = false;
            }
            {
                QSqlQuery q(db);
                // Stops at the first failure with that statement in error, so when the second of
                // three fails the third never runs.
                for (int i = 0; ok && i < statements.size(); ++i) {
                    if (!q.exec(statements.at(i))) {
                        error = statements.at(i) + QStringLiteral(": ") + q.lastError().text();
                        ok = false;
                    }
                }
            }
            // Commits only when every statement succeeded; after a failure nothing is committed
            // before the handle closes.
            if (ok && options.oneTransaction && !db.commit()) {
                error = QStringLiteral("cannot commit: %1").arg(db.lastError().text());
                ok = false;
            }
            db.close();
        }
    }
    // Runs on every path, a failed open included, so the same connection name can be added again
    // by the next call.
    QSqlDatabase::removeDatabase(options.connection);
    return ok;
}

QString ShippedDatabasePath() { return QStringLiteral(TARQUILL_SHIPPED_DB); }
QString ShippedPicturesPath() { return QStringLiteral(TARQUILL_IMG_DIR); }

bool CopyShippedFile(const QString &path)
{
    // QFile::copy refuses an existing destination, which is why CopyShippedDatabase removes path
    // first.
    if (!QFile::copy(ShippedDatabasePath(), path))
        return false;
    // Owner read and write, so the statements that follow can change the copy.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    return true;
}

bool CopyShippedDatabase(const QString &path, const QStringList &statements, bool sealed, QString &error)
{
    QFile::remove(path);
    if (!CopyShippedFile(path)) {
        error = QStringLiteral("cannot copy the shipped database to %1").arg(path);
        return false;
    }
    // Sealing follows only when all statements succeed, so a failed run leaves the copy unsealed.
    UnsealDatabaseFile(path);
    // Its own connection name, apart from the default "fixture".
    if (!RunSqlStatements(path, statements, error, {.connection = QStringLiteral("copy")}))
        return false;
    if (sealed)
        SealDatabaseFile(path);
    return true;
}

QString ShippedDatabaseCopy(const QString &path, const QStringList &statements, bool sealed)
{
    QString error;
    if (!CopyShippedDatabase(path, statements, sealed, error))
        qFatal("%s", qPrintable(error));
    return path;
}

// dir is constructed before this body, so path lies in a live temporary directory, and the data
// module opens only once the file is fully built.
FixtureDb::FixtureDb(const QStringList &statements)
{
    path = dir.filePath(QStringLiteral("data.mdb"));
    QString error;
    if (!RunSqlStatements(path, statements, error))
        qFatal("cannot build the fixture database: %s", qPrintable(error));
    if (!dm.DataModuleCreate(path))
        qFatal("cannot open fixture database: %s", qPrintable(dm.ConnectionError()));
}

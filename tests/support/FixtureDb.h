#pragma once

// Standards databases for the tests: small ones built from SQL statements,
// and copies of the shipped one.

#include "data/UnitDM.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

struct TSqlOptions
{
    // The Qt connection held while the statements run.
    QString connection = QStringLiteral("fixture");
    // One write to disk for them all, not one per statement.
    bool oneTransaction = false;
};

// Runs the statements in order on the SQLite file at path, creating it when
// missing. False, with the statement and SQLite's reason in error, when one
// fails.
bool RunSqlStatements(const QString &path, const QStringList &statements, QString &error,
                      const TSqlOptions &options = {});

// The shipped standards database (sealed, as built) and its pictures.
QString ShippedDatabasePath();
QString ShippedPicturesPath();

// The shipped file copied to path, writable by its owner.
bool CopyShippedFile(const QString &path);

// A copy of the shipped database at path, unsealed, with the statements run
// on it and sealed again when sealed is true.
bool CopyShippedDatabase(const QString &path, const QStringList &statements, bool sealed, QString &error);
// The same, ending the test program on any failure; returns path.
QString ShippedDatabaseCopy(const QString &path, const QStringList &statements, bool sealed);

// A fresh SQLite file in a temporary directory, built from the statements,
// and a data module open on it.
class FixtureDb
{
public:
    explicit FixtureDb(const QStringList &statements);

    QTemporaryDir dir;
    QString path;
    TdmData dm;
};

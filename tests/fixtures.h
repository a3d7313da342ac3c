#pragma once

// Small standards databases built by the tests themselves.

#include "data/UnitDM.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

// Runs statements against a fresh SQLite file and opens a data module on it.
class FixtureDb
{
public:
    explicit FixtureDb(const QStringList &statements)
    {
        path = dir.filePath(QStringLiteral("data.mdb"));
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fixture"));
            db.setDatabaseName(path);
            if (!db.open())
                qFatal("cannot create fixture database");
            QSqlQuery q(db);
            for (const QString &s : statements) {
                if (!q.exec(s))
                    qFatal("fixture statement failed: %s: %s", qPrintable(s), qPrintable(q.lastError().text()));
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("fixture"));
        if (!dm.DataModuleCreate(path))
            qFatal("cannot open fixture database: %s", qPrintable(dm.ConnectionError()));
    }

    QTemporaryDir dir;
    QString path;
    TdmData dm;
};

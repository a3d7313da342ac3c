#pragma once

// The standards database file as tarquill-publish reads it: every table with
// its rows, each column known to hold numbers or text.

#include <QSqlError>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

struct TSourceTable
{
    QString name;
    QStringList columns;
    QVector<bool> numeric;
    QVector<QVector<QVariant>> rows;
};

struct TSource
{
    QString path;
    QString sha256;
    QVector<TSourceTable> tables;
    qint64 rowCount = 0;
};

// Reads every table of the file, sealed or not, on a private unsealed copy;
// the file itself is only read. Throws a TarquillError for a file that
// cannot be read or holds what cannot be published.
TSource ReadPublishSource(const QString &path);

// The database's own words for an error, else Qt's.
QString DatabaseErrorText(const QSqlError &error);

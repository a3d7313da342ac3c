/*
 * Reads a standards database file into memory for publication. The original is checked and hashed,
 * then copied to a temporary directory, where the copy is unsealed if its header looks sealed and
 * opened read-only through SQLite. Each user table yields its column names, its rows in select
 * order and a per-column numeric flag, taken from the declared type or else from the values. Table
 * names that clash with the publication tables, columns named like the order column, binary values
 * and text in numeric columns are refused before anything reaches the server. DatabaseErrorText
 * formats driver errors for both this file and the server side.
 */
#include "tools/PublishSource.h"

#include "base/Errors.h"
#include "data/Seal.h"
#include "data/ServerSchema.h"
#include "data/UnitDM.h"
#include "tools/DatabaseFile.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>
#include <optional>

QString DatabaseErrorText(const QSqlError &error)
{
    // Prefers the driver's own message and falls back to Qt's combined text when that is empty.
    QString text = error.databaseText().trimmed();
    if (text.isEmpty())
        text = error.text().trimmed();
    return text;
}

namespace {

using namespace ServerSchema;

// SQLite's rules for a declared column type: which ones hold numbers.
std::optional<bool> declaredNumeric(const QString &declared)
{
    // The order of tests matters. "BIGINT" is numeric, "VARCHAR(20)" is text, an empty or BLOB
    // type is left to the values, and anything else, such as "DATE", counts as numeric.
    const QString t = declared.toUpper();
    if (t.contains(QLatin1String("INT")))
        return true;
    if (t.contains(QLatin1String("CHAR")) || t.contains(QLatin1String("CLOB")) || t.contains(QLatin1String("TEXT")))
        return false;
    if (t.contains(QLatin1String("BLOB")) || t.isEmpty())
        return std::nullopt; // decided by the values
    return true;             // REAL, FLOA, DOUB, NUMERIC and the rest
}

QString fileSha256(const QString &path)
{
    // The hash covers the file as given, sealed or not, and is returned as lowercase hex.
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw TarquillError(QStringLiteral("无法读取“%1”：%2").arg(path, f.errorString()));
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&f))
        throw TarquillError(QStringLiteral("无法读取“%1”：%2").arg(path, f.errorString()));
    return QString::fromLatin1(hash.result().toHex());
}

// The seal changes header bytes 66..90; a plain SQLite file has 0 at byte
// 66 (the high bytes of its incremental-vacuum flag).
bool looksSealed(const QString &path)
{
    QFile f(path);
    // A file that cannot be opened or seeked is treated as not sealed.
    if (!f.open(QIODevice::ReadOnly) || !f.seek(66))
        return false;
    char byte = 0;
    return f.getChar(&byte) && byte != 0;
}

} // namespace

// The tables come in the order the embedded program reads them.
TSource ReadPublishSource(const QString &path)
{
    TSource source;
    source.path = QFileInfo(path).absoluteFilePath();
    CheckDatabaseFile(path);
    source.sha256 = fileSha256(path);

    // The directory and the copy in it are removed when dir leaves scope, whether on return or on
    // throw.
    QTemporaryDir dir;
    if (!dir.isValid())
        throw TarquillError(QStringLiteral("无法创建临时目录：%1").arg(dir.errorString()));
    const QString copy = dir.filePath(QStringLiteral("data.mdb"));
    QFile original(path);
    if (!original.copy(copy))
        throw TarquillError(QStringLiteral("无法复制数据库文件“%1”：%2").arg(path, original.errorString()));
    // Owner write access lets UnsealDatabaseFile change the copy even when the original was
    // read-only.
    QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
    if (looksSealed(copy))
        UnsealDatabaseFile(copy);

    const QString connection = QStringLiteral("publish_source_") + QUuid::createUuid().toString(QUuid::Id128);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(copy);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        // Closes and unregisters the connection before throwing, so the named connection does not
        // outlive a failed call.
        const auto fail = [&](const QString &message) {
            db.close();
            QSqlDatabase::removeDatabase(connection);
            throw TarquillError(message);
        };
        if (!db.open())
            fail(QStringLiteral("无法打开数据库“%1”：%2").arg(path, db.lastError().text()));
        QStringList names;
        {
            QSqlQuery q(db);
            // rowid order is the order the tables were created. The escape is needed because '_'
            // is a LIKE wildcard, and unescaped it would also match names such as "sqliteX".
            if (!q.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE "
                                       "'sqlite\\_%' ESCAPE '\\' ORDER BY rowid")))
                fail(QStringLiteral("数据库“%1”已损坏或不是数据库文件：%2").arg(path, DatabaseErrorText(q.lastError())));
            while (q.next())
                names << q.value(0).toString();
        }
        // Refused before the server is reached: publishing them would write
        // over the record of publications.
        for (const QString &name : std::as_const(names)) {
            if (IsPublicationTable(name))
                fail(QStringLiteral("数据库“%1”中的表“%2”与服务器上的发布记录表同名，不能发布；请在源文件中给它改名")
                         .arg(path, name));
        }
        for (const QString &name : std::as_const(names)) {
            TSourceTable table;
            table.name = name;
            QVector<std::optional<bool>> declared;
            {
                QSqlQuery info(db);
                if (!info.exec(QStringLiteral("PRAGMA table_info(%1)").arg(QuoteIdentifier(name))))
                    fail(QStringLiteral("表“%1”：%2").arg(name, DatabaseErrorText(info.lastError())));
                while (info.next()) {
                    table.columns << info.value(1).toString();
                    declared << declaredNumeric(info.value(2).toString());
                }
            }
            if (table.columns.contains(kOrderColumn, Qt::CaseInsensitive))
                fail(QStringLiteral("表“%1”有列“%2”，这个名字留给服务器上的行序").arg(name, kOrderColumn));
            QSqlQuery rows(db);
            rows.setForwardOnly(true);
            // The same statement the embedded program sends, so the rows come
            // in the order it sees.
            if (!rows.exec(QStringLiteral("SELECT * FROM %1").arg(QuoteIdentifier(name))))
                fail(QStringLiteral("表“%1”：%2").arg(name, DatabaseErrorText(rows.lastError())));
            while (rows.next()) {
                // Values are taken by position, and the position matches table_info's column
                // order.
                QVector<QVariant> row(table.columns.size());
                for (int c = 0; c < row.size(); ++c)
                    row[c] = rows.value(c);
                table.rows << row;
            }
            table.numeric.resize(table.columns.size());
            for (int c = 0; c < table.columns.size(); ++c) {
                // An empty table, or a column with only nulls and numbers, gives true. For
                // example, an untyped column holding 1, 2.5 and NULL is numeric, while one holding
                // "abc" is text.
                bool allNumbers = true;
                for (const auto &row : std::as_const(table.rows))
                    allNumbers = allNumbers && (row[c].isNull() || IsNumericValue(row[c]));
                table.numeric[c] = declared[c].value_or(allNumbers);
                for (int r = 0; r < table.rows.size(); ++r) {
                    const QVariant &v = table.rows[r][c];
                    if (v.isNull())
                        continue;
                    // Binary values are refused in every column, numeric or not.
                    if (v.typeId() == QMetaType::QByteArray)
                        fail(QStringLiteral("表“%1”第 %2 行“%3”列：二进制数据不能发布")
                                 .arg(name)
                                 .arg(r + 1)
                                 .arg(table.columns[c]));
                    // For example, a column declared INTEGER that holds "n/a" stops the whole
                    // read.
                    if (table.numeric[c] && !IsNumericValue(v))
                        fail(QStringLiteral("表“%1”第 %2 行“%3”列：数值列中有文本“%4”")
                                 .arg(name)
                                 .arg(r + 1)
                                 .arg(table.columns[c], v.toString()));
                }
            }
            source.rowCount += table.rows.size();
            source.tables << table;
        }
        db.close();
    }
    // Runs after the block ends, once the last handle to the connection has gone out of scope.
    QSqlDatabase::removeDatabase(connection);
    return source;
}

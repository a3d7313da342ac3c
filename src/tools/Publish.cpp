#include "tools/Publish.h"

#include "base/Errors.h"
#include "base/NumberText.h"
#include "data/Seal.h"
#include "data/ServerSchema.h"
#include "data/UnitDM.h"
#include "tools/CommandLine.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QUuid>
#include <QVector>

namespace {

using namespace ServerSchema;

// The password the desks log in with unless the administrator gives another.
const QString kDefaultReaderPassword = QStringLiteral("KWP5081926ZEM");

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

QString databaseText(const QSqlError &error)
{
    QString text = error.databaseText().trimmed();
    if (text.isEmpty())
        text = error.text().trimmed();
    return text;
}

// SQLite's rules for a declared column type: which ones hold numbers.
std::optional<bool> declaredNumeric(const QString &declared)
{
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
    if (!f.open(QIODevice::ReadOnly) || !f.seek(66))
        return false;
    char byte = 0;
    return f.getChar(&byte) && byte != 0;
}

// Reads every table of the file on a private, unsealed copy, in the order
// the embedded program reads them.
TSource readSource(const QString &path)
{
    TSource source;
    source.path = QFileInfo(path).absoluteFilePath();
    if (!QFileInfo(path).isFile())
        throw TarquillError(QStringLiteral("找不到数据库文件“%1”").arg(path));
    source.sha256 = fileSha256(path);

    QTemporaryDir dir;
    if (!dir.isValid())
        throw TarquillError(QStringLiteral("无法创建临时目录：%1").arg(dir.errorString()));
    const QString copy = dir.filePath(QStringLiteral("data.mdb"));
    QFile original(path);
    if (!original.copy(copy))
        throw TarquillError(QStringLiteral("无法复制数据库文件“%1”：%2").arg(path, original.errorString()));
    QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
    if (looksSealed(copy))
        UnsealDatabaseFile(copy);

    const QString connection = QStringLiteral("publish_source_") + QUuid::createUuid().toString(QUuid::Id128);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(copy);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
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
            if (!q.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE "
                                       "'sqlite\\_%' ESCAPE '\\' ORDER BY rowid")))
                fail(QStringLiteral("数据库“%1”已损坏或不是数据库文件：%2").arg(path, databaseText(q.lastError())));
            while (q.next())
                names << q.value(0).toString();
        }
        for (const QString &name : std::as_const(names)) {
            TSourceTable table;
            table.name = name;
            QVector<std::optional<bool>> declared;
            {
                QSqlQuery info(db);
                if (!info.exec(QStringLiteral("PRAGMA table_info(%1)").arg(QuoteIdentifier(name))))
                    fail(QStringLiteral("表“%1”：%2").arg(name, databaseText(info.lastError())));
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
                fail(QStringLiteral("表“%1”：%2").arg(name, databaseText(rows.lastError())));
            while (rows.next()) {
                QVector<QVariant> row(table.columns.size());
                for (int c = 0; c < row.size(); ++c)
                    row[c] = rows.value(c);
                table.rows << row;
            }
            table.numeric.resize(table.columns.size());
            for (int c = 0; c < table.columns.size(); ++c) {
                bool allNumbers = true;
                for (const auto &row : std::as_const(table.rows))
                    allNumbers = allNumbers && (row[c].isNull() || IsNumericValue(row[c]));
                table.numeric[c] = declared[c].value_or(allNumbers);
                for (int r = 0; r < table.rows.size(); ++r) {
                    const QVariant &v = table.rows[r][c];
                    if (v.isNull())
                        continue;
                    if (v.typeId() == QMetaType::QByteArray)
                        fail(QStringLiteral("表“%1”第 %2 行“%3”列：二进制数据不能发布")
                                 .arg(name)
                                 .arg(r + 1)
                                 .arg(table.columns[c]));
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
    QSqlDatabase::removeDatabase(connection);
    return source;
}

// ---------------------------------------------------------------------------

class TServer
{
public:
    explicit TServer(const QString &dataSource)
        : m_connection(QStringLiteral("publish_server_") + QUuid::createUuid().toString(QUuid::Id128))
    {
        // QODBC takes a name with these characters as a whole connection string.
        static const QString notInName = QStringLiteral("[]{}(),;?*=!@\\");
        bool plain = !dataSource.trimmed().isEmpty();
        for (QChar c : dataSource)
            plain = plain && !notInName.contains(c) && c.unicode() >= 32;
        if (!plain)
            throw TarquillError(QStringLiteral("数据源名称“%1”无效").arg(dataSource));
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), m_connection);
        db.setDatabaseName(dataSource);
        if (!db.open())
            throw TarquillError(QStringLiteral("无法通过数据源“%1”连接数据库：%2").arg(dataSource, db.lastError().text()));
        if (db.driver()->dbmsType() != QSqlDriver::PostgreSQL)
            throw TarquillError(QStringLiteral("数据源“%1”后面不是 PostgreSQL 服务器").arg(dataSource));
    }
    ~TServer()
    {
        {
            QSqlDatabase db = QSqlDatabase::database(m_connection, false);
            if (db.isOpen() && m_inTransaction)
                db.rollback();
            db.close();
        }
        QSqlDatabase::removeDatabase(m_connection);
    }
    TServer(const TServer &) = delete;
    TServer &operator=(const TServer &) = delete;

    QSqlDatabase db() const { return QSqlDatabase::database(m_connection, false); }

    void Begin()
    {
        if (!db().transaction())
            throw TarquillError(QStringLiteral("无法开始事务：%1").arg(databaseText(db().lastError())));
        m_inTransaction = true;
    }
    void Commit()
    {
        if (!db().commit())
            throw TarquillError(QStringLiteral("提交失败，服务器上的标准未变：%1").arg(databaseText(db().lastError())));
        m_inTransaction = false;
    }

    // Runs a statement with bound values; context says what it was about
    // (never the statement itself, which may hold a password verifier).
    QSqlQuery Exec(const QString &sql, const QVariantList &values, const QString &context)
    {
        QSqlQuery q(db());
        q.setForwardOnly(true);
        if (!q.prepare(sql))
            throw TarquillError(context + QStringLiteral("：") + databaseText(q.lastError()));
        for (const QVariant &v : values)
            q.addBindValue(v);
        if (!q.exec())
            throw TarquillError(context + QStringLiteral("：") + databaseText(q.lastError()));
        return q;
    }
    QSqlQuery Exec(const QString &sql, const QString &context) { return Exec(sql, {}, context); }

    bool TableExists(const QString &table)
    {
        QSqlQuery q = Exec(QStringLiteral("SELECT 1 FROM information_schema.tables "
                                          "WHERE table_schema = current_schema() AND table_name = ?"),
                           {table}, QStringLiteral("查表“%1”").arg(table));
        return q.next();
    }

    bool HasColumn(const QString &table, const QString &column)
    {
        QSqlQuery q = Exec(QStringLiteral("SELECT 1 FROM information_schema.columns "
                                          "WHERE table_schema = current_schema() AND table_name = ? AND column_name = ?"),
                           {table, column}, QStringLiteral("查表“%1”").arg(table));
        return q.next();
    }

private:
    QString m_connection;
    bool m_inTransaction = false;
};

QString cellText(const QVariant &v)
{
    if (v.isNull())
        return QString();
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float)
        return FloatToStr(v.toDouble());
    return v.toString();
}

void createBookkeeping(TServer &server)
{
    server.Exec(QStringLiteral("CREATE TABLE IF NOT EXISTS %1 ("
                               "id bigint GENERATED ALWAYS AS IDENTITY PRIMARY KEY, "
                               "published_at timestamptz NOT NULL DEFAULT now(), "
                               "published_by text NOT NULL DEFAULT current_user, "
                               "source_file text NOT NULL, source_sha256 text NOT NULL, "
                               "table_count integer NOT NULL, row_count bigint NOT NULL, "
                               "tables text NOT NULL, changes bigint NOT NULL DEFAULT 0)")
                    .arg(kPublicationTable),
                QStringLiteral("建发布记录表"));
    server.Exec(QStringLiteral("CREATE TABLE IF NOT EXISTS %1 ("
                               "table_name text NOT NULL, row_no bigint NOT NULL, row_hash text NOT NULL, "
                               "PRIMARY KEY (table_name, row_no))")
                    .arg(kPublishedRowTable),
                QStringLiteral("建发布行表"));
    // Any write to a published table, by anyone, tells the clients to read
    // again; the function runs with its owner's rights so that a writer
    // needs no right on the publication record.
    server.Exec(QStringLiteral("CREATE OR REPLACE FUNCTION %1() RETURNS trigger LANGUAGE plpgsql "
                               "SECURITY DEFINER SET search_path FROM CURRENT AS $body$ BEGIN "
                               "UPDATE %2 SET changes = changes + 1 WHERE id = (SELECT max(id) FROM %2); "
                               "RETURN NULL; END $body$")
                    .arg(kChangeFunction, kPublicationTable),
                QStringLiteral("建触发函数"));
}

// Rows of the server's copy of a table that differ from what was last
// published there, one line each; empty when the table is as published or
// absent.
QStringList changedRows(TServer &server, const QString &table)
{
    QStringList lines;
    if (!server.TableExists(table))
        return lines;
    const QString quoted = QuoteIdentifier(table);
    const QString context = QStringLiteral("比对表“%1”").arg(table);
    if (!server.HasColumn(table, kOrderColumn)) {
        QSqlQuery count = server.Exec(QStringLiteral("SELECT count(*) FROM %1").arg(quoted), context);
        count.next();
        lines << QStringLiteral("  表“%1”不是由 tarquill-publish 发布的（%2 行）").arg(table).arg(count.value(0).toLongLong());
        return lines;
    }
    QSqlQuery q = server.Exec(QStringLiteral("SELECT p.row_no IS NULL AS added, t.* FROM %1 t LEFT JOIN %2 p "
                                             "ON p.table_name = ? AND p.row_no = t.%3 "
                                             "WHERE p.row_hash IS DISTINCT FROM md5(CAST(t AS text)) ORDER BY t.%3")
                                  .arg(quoted, kPublishedRowTable, QuoteIdentifier(kOrderColumn)),
                              {table}, context);
    const QSqlRecord record = q.record();
    const int order = record.indexOf(kOrderColumn);
    while (q.next()) {
        QStringList cells;
        for (int i = 1; i < record.count(); ++i) {
            if (i != order)
                cells << cellText(q.value(i));
        }
        const bool added = q.value(0).toBool() || q.value(0).toString() == QLatin1String("1");
        lines << QStringLiteral("  表“%1”第 %2 行%3：%4")
                     .arg(table)
                     .arg(q.value(order).toLongLong())
                     .arg(added ? QStringLiteral("（服务器上新增）") : QStringLiteral("（服务器上改过）"),
                          cells.join(QStringLiteral(" | ")));
    }
    QSqlQuery gone = server.Exec(QStringLiteral("SELECT p.row_no FROM %1 p WHERE p.table_name = ? AND NOT EXISTS "
                                                "(SELECT 1 FROM %2 t WHERE t.%3 = p.row_no) ORDER BY p.row_no")
                                     .arg(kPublishedRowTable, quoted, QuoteIdentifier(kOrderColumn)),
                                 {table}, context);
    while (gone.next())
        lines << QStringLiteral("  表“%1”第 %2 行（服务器上删除）").arg(table).arg(gone.value(0).toLongLong());
    return lines;
}

void publishTable(TServer &server, const TSourceTable &table)
{
    const QString quoted = QuoteIdentifier(table.name);
    const QString context = QStringLiteral("发布表“%1”").arg(table.name);
    QStringList columns{QuoteIdentifier(kOrderColumn) + QStringLiteral(" bigint GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY")};
    QStringList marks{QStringLiteral("?")};
    for (int c = 0; c < table.columns.size(); ++c) {
        columns << QuoteIdentifier(table.columns[c])
                       + (table.numeric[c] ? QStringLiteral(" double precision") : QStringLiteral(" text"));
        marks << QStringLiteral("?");
    }
    server.Exec(QStringLiteral("DROP TABLE IF EXISTS %1").arg(quoted), context);
    server.Exec(QStringLiteral("CREATE TABLE %1 (%2)").arg(quoted, columns.join(QStringLiteral(", "))), context);
    QSqlQuery insert(server.db());
    if (!insert.prepare(QStringLiteral("INSERT INTO %1 VALUES (%2)").arg(quoted, marks.join(QLatin1Char(',')))))
        throw TarquillError(context + QStringLiteral("：") + databaseText(insert.lastError()));
    for (int r = 0; r < table.rows.size(); ++r) {
        insert.addBindValue(QVariant(qint64(r + 1)));
        for (int c = 0; c < table.columns.size(); ++c) {
            const QVariant &v = table.rows[r][c];
            if (table.numeric[c])
                insert.addBindValue(v.isNull() ? QVariant(QMetaType(QMetaType::Double)) : QVariant(v.toDouble()));
            else
                insert.addBindValue(v.isNull() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(cellText(v)));
        }
        if (!insert.exec())
            throw TarquillError(QStringLiteral("%1 第 %2 行：%3").arg(context).arg(r + 1).arg(databaseText(insert.lastError())));
    }
    // Rows added later on the server go after the published ones.
    server.Exec(QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 RESTART WITH %3")
                    .arg(quoted, QuoteIdentifier(kOrderColumn))
                    .arg(table.rows.size() + 1),
                context);
    server.Exec(QStringLiteral("CREATE TRIGGER tarquill_change AFTER INSERT OR UPDATE OR DELETE OR TRUNCATE ON %1 "
                               "FOR EACH STATEMENT EXECUTE FUNCTION %2()")
                    .arg(quoted, kChangeFunction),
                context);
    server.Exec(QStringLiteral("DELETE FROM %1 WHERE table_name = ?").arg(kPublishedRowTable), {table.name}, context);
    server.Exec(QStringLiteral("INSERT INTO %1 (table_name, row_no, row_hash) SELECT ?, t.%2, md5(CAST(t AS text)) FROM %3 t")
                    .arg(kPublishedRowTable, QuoteIdentifier(kOrderColumn), quoted),
                {table.name}, context);
}

// The desks' role: log in, read the standards, nothing else. An existing
// role keeps its password unless a new one is given, so that publishing
// again does not lock out desks set up with another password.
void grantReader(TServer &server, const QVector<TSourceTable> &tables, const std::optional<QString> &password)
{
    const QString role = QuoteIdentifier(kReaderRole);
    const QString context = QStringLiteral("设置只读用户“%1”").arg(kReaderRole);
    QSqlQuery exists = server.Exec(QStringLiteral("SELECT 1 FROM pg_roles WHERE rolname = ?"), {kReaderRole}, context);
    const bool known = exists.next();
    QByteArray salt(16, '\0');
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(salt.data()), salt.size() / 4);
    // The verifier holds only base64 text, digits, '$' and ':'.
    const QString verifier = ScramSha256Verifier(password.value_or(kDefaultReaderPassword), salt);
    if (!known)
        server.Exec(QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD '%2'").arg(role, verifier), context);
    else if (password)
        server.Exec(QStringLiteral("ALTER ROLE %1 LOGIN PASSWORD '%2'").arg(role, verifier), context);
    else
        server.Exec(QStringLiteral("ALTER ROLE %1 LOGIN").arg(role), context);
    server.Exec(QStringLiteral("ALTER ROLE %1 SET default_transaction_read_only = on").arg(role), context);
    QSqlQuery schema = server.Exec(QStringLiteral("SELECT current_schema()"), context);
    if (!schema.next() || schema.value(0).isNull())
        throw TarquillError(context + QStringLiteral("：没有可用的模式（schema）"));
    server.Exec(QStringLiteral("GRANT USAGE ON SCHEMA %1 TO %2").arg(QuoteIdentifier(schema.value(0).toString()), role),
                context);
    for (const TSourceTable &t : tables)
        server.Exec(QStringLiteral("GRANT SELECT ON %1 TO %2").arg(QuoteIdentifier(t.name), role), context);
    server.Exec(QStringLiteral("GRANT SELECT ON %1 TO %2").arg(kPublicationTable, role), context);
}

int publish(const TPublishOptions &options, QTextStream &out, QTextStream &err)
{
    const TSource source = readSource(options.from);
    TServer server(options.dataSource);
    server.Begin();
    createBookkeeping(server);

    QStringList changes;
    for (const TSourceTable &t : source.tables)
        changes << changedRows(server, t.name);
    if (!changes.isEmpty() && !options.replaceChanges) {
        err << QStringLiteral("服务器上的标准在上次发布后被改动，这些行会被替换：") << Qt::endl;
        for (const QString &line : std::as_const(changes))
            err << line << Qt::endl;
        err << QStringLiteral("什么也没有发布。要用“%1”替换这些改动，加 --replace-changes。").arg(source.path)
            << Qt::endl;
        return PublishConflict;
    }

    QJsonObject counts;
    for (const TSourceTable &t : source.tables) {
        publishTable(server, t);
        counts.insert(t.name, qint64(t.rows.size()));
    }
    grantReader(server, source.tables, options.readerPassword);
    QSqlQuery record = server.Exec(
        QStringLiteral("INSERT INTO %1 (source_file, source_sha256, table_count, row_count, tables) "
                       "VALUES (?, ?, ?, ?, ?) RETURNING id, published_at")
            .arg(kPublicationTable),
        {source.path, source.sha256, qint64(source.tables.size()), source.rowCount,
         QString::fromUtf8(QJsonDocument(counts).toJson(QJsonDocument::Compact))},
        QStringLiteral("写发布记录"));
    if (!record.next())
        throw TarquillError(QStringLiteral("写发布记录：服务器没有返回发布编号"));
    const qint64 id = record.value(0).toLongLong();
    const QString when = record.value(1).toDateTime().toString(Qt::ISODate);
    record.finish();
    server.Commit();

    if (!changes.isEmpty()) {
        out << QStringLiteral("替换了服务器上改动过的行：") << Qt::endl;
        for (const QString &line : std::as_const(changes))
            out << line << Qt::endl;
    }
    out << QStringLiteral("已发布 %1 张表、%2 行到数据源“%3”（发布编号 %4，%5）")
               .arg(source.tables.size())
               .arg(source.rowCount)
               .arg(options.dataSource)
               .arg(id)
               .arg(when)
        << Qt::endl;
    out << QStringLiteral("源文件 %1，SHA-256 %2").arg(source.path, source.sha256) << Qt::endl;
    out << QStringLiteral("只读用户“%1”%2").arg(kReaderRole,
                                                  options.readerPassword ? QStringLiteral("的密码已改为 --reader-password 所给")
                                                                         : QStringLiteral("可以读取这些表"))
        << Qt::endl;
    return PublishDone;
}

QByteArray hmacSha256(const QByteArray &key, const QByteArray &message)
{
    return QMessageAuthenticationCode::hash(message, key, QCryptographicHash::Sha256);
}

} // namespace

QString ScramSha256Verifier(const QString &password, const QByteArray &salt, int iterations)
{
    // PBKDF2-HMAC-SHA-256 with one block, as SCRAM defines the salted password.
    QMessageAuthenticationCode mac(QCryptographicHash::Sha256, password.normalized(QString::NormalizationForm_KC).toUtf8());
    mac.addData(salt);
    mac.addData("\0\0\0\1", 4);
    QByteArray u = mac.result();
    QByteArray salted = u;
    for (int i = 1; i < iterations; ++i) {
        mac.reset();
        mac.addData(u);
        u = mac.result();
        for (int j = 0; j < salted.size(); ++j)
            salted[j] = char(salted[j] ^ u[j]);
    }
    const QByteArray storedKey = QCryptographicHash::hash(hmacSha256(salted, "Client Key"), QCryptographicHash::Sha256);
    const QByteArray serverKey = hmacSha256(salted, "Server Key");
    return QStringLiteral("SCRAM-SHA-256$%1:%2$%3:%4")
        .arg(iterations)
        .arg(QString::fromLatin1(salt.toBase64()), QString::fromLatin1(storedKey.toBase64()),
             QString::fromLatin1(serverKey.toBase64()));
}

QString PublishUsage()
{
    return QStringLiteral(
        "Usage: tarquill-publish --from FILE.mdb --dsn NAME [--reader-password PASSWORD] [--replace-changes]\n"
        "\n"
        "Copies every table of a standards database (sealed or not) to the PostgreSQL\n"
        "database behind the ODBC data source NAME, in one transaction, replacing the\n"
        "tables of the same names and leaving other tables alone. Connects with the\n"
        "user and password of the data source or of PostgreSQL's password file.\n"
        "The desks' user \"Orlin\" may read the published tables and nothing else; it is\n"
        "created with the program's default password, or with --reader-password, which\n"
        "also changes the password of an existing user.\n"
        "When rows were changed on the server since the last publication, nothing is\n"
        "published and the rows are listed, unless --replace-changes is given.\n"
        "Exit status: 0 published, 1 failed (the server keeps its standards), 2 bad\n"
        "command line, 3 rows changed on the server (nothing published).\n");
}

std::optional<TPublishOptions> ParsePublishCommandLine(const QStringList &arguments, QString &error)
{
    const QList<QCommandLineOption> known{
        QCommandLineOption(QStringList{QStringLiteral("h"), QStringLiteral("help")}),
        QCommandLineOption(QStringLiteral("replace-changes")),
        QCommandLineOption(QStringLiteral("from"), QString(), QStringLiteral("FILE")),
        QCommandLineOption(QStringLiteral("dsn"), QString(), QStringLiteral("NAME")),
        QCommandLineOption(QStringLiteral("reader-password"), QString(), QStringLiteral("PASSWORD")),
    };
    TPublishOptions options;
    QStringList seen;
    for (const TGivenArgument &arg : ReadCommandLine(known, arguments)) {
        // Every option stands alone, its value the next argument.
        if (arg.kind != TGivenArgument::Option || arg.inlineValue) {
            error = QStringLiteral("unknown argument '%1'").arg(arg.text);
            return std::nullopt;
        }
        if (arg.name == QLatin1String("h") || arg.name == QLatin1String("help")) {
            options.help = true;
            continue;
        }
        if (arg.name == QLatin1String("replace-changes")) {
            options.replaceChanges = true;
            continue;
        }
        if (seen.contains(arg.text)) {
            error = QStringLiteral("option '%1' given twice").arg(arg.text);
            return std::nullopt;
        }
        seen << arg.text;
        if (!arg.value) {
            error = QStringLiteral("option '%1' needs a value").arg(arg.text);
            return std::nullopt;
        }
        const QString &value = *arg.value;
        if (arg.name == QLatin1String("from"))
            options.from = value;
        else if (arg.name == QLatin1String("dsn"))
            options.dataSource = value;
        else if (value.isEmpty()) {
            error = QStringLiteral("option '--reader-password' needs a password");
            return std::nullopt;
        } else
            options.readerPassword = value;
    }
    if (options.help)
        return options;
    if (options.from.isEmpty()) {
        error = QStringLiteral("missing '--from'");
        return std::nullopt;
    }
    if (options.dataSource.isEmpty()) {
        error = QStringLiteral("missing '--dsn'");
        return std::nullopt;
    }
    return options;
}

int RunPublishTool(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    QString error;
    const std::optional<TPublishOptions> options = ParsePublishCommandLine(arguments, error);
    if (!options) {
        err << QStringLiteral("tarquill-publish: ") << error << Qt::endl << PublishUsage();
        return PublishBadCommand;
    }
    if (options->help) {
        out << PublishUsage();
        return PublishDone;
    }
    try {
        return publish(*options, out, err);
    } catch (const TarquillError &e) {
        err << e.message() << Qt::endl << QStringLiteral("什么也没有发布，服务器上的标准未变。") << Qt::endl;
        return PublishFailed;
    }
}

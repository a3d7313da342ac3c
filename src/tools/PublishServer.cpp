/*
 * Copies the tables read from a standards file into the PostgreSQL database behind an ODBC data
 * source, inside one transaction that PublishToServer opens and that TServer's destructor rolls
 * back if the run ends without committing. It first makes the bookkeeping tables and trigger
 * function. It then compares each server table with the md5 row hashes stored at the last
 * publication, and any difference ends the run with PublishConflict unless replaceChanges is set.
 * Each table is then dropped, recreated, filled, given the change trigger and hashed again, and
 * the reader role is granted read rights. A publication record is inserted before the commit, and
 * ScramSha256Verifier turns the role's password into the verifier the server stores.
 */
#include "tools/PublishServer.h"

#include "base/Errors.h"
#include "base/NumberText.h"
#include "data/ServerSchema.h"
#include "data/UnitDM.h"
#include "tools/PublishSource.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>

namespace {

using namespace ServerSchema;

// The password the desks log in with unless the administrator gives another.
const QString kDefaultReaderPassword = QStringLiteral("KWP5081926ZEM");

// QMessageAuthenticationCode::hash takes the message before the key, so the parameters are swapped
// here to read as HMAC(key, message).
QByteArray hmacSha256(const QByteArray &key, const QByteArray &message)
{
    return QMessageAuthenticationCode::hash(message, key, QCryptographicHash::Sha256);
}

// Owns one QODBC connection, registered in Qt's global connection list under a name made unique by
// a UUID. Copying is deleted because the destructor removes that name.
class TServer
{
public:
    explicit TServer(const QString &dataSource)
        : m_connection(QStringLiteral("publish_server_") + QUuid::createUuid().toString(QUuid::Id128))
    {
        // QODBC takes a name with these characters as a whole connection string.
        static const QString notInName = QStringLiteral("[]{}(),;?*=!@\\");
        // A name that is blank or that holds any character of notInName or a control character
        // below 32 is refused before any connection is tried. For example, "DSN=x" fails on its
        // '='.
        bool plain = !dataSource.trimmed().isEmpty();
        for (QChar c : dataSource)
            plain = plain && !notInName.contains(c) && c.unicode() >= 32;
        if (!plain)
            throw TarquillError(QStringLiteral("数据源名称“%1”无效").arg(dataSource));
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), m_connection);
        db.setDatabaseName(dataSource);
        if (!db.open())
            throw TarquillError(QStringLiteral("无法通过数据源“%1”连接数据库：%2").arg(dataSource, db.lastError().text()));
        // Every statement in this file uses PostgreSQL syntax: identity columns, md5, plpgsql and
        // SCRAM verifiers.
        if (db.driver()->dbmsType() != QSqlDriver::PostgreSQL)
            throw TarquillError(QStringLiteral("数据源“%1”后面不是 PostgreSQL 服务器").arg(dataSource));
    }
    // Rolls back only after Begin succeeded and Commit did not, so a thrown error or an early
    // return leaves the server as it was. The inner scope ends the QSqlDatabase handle before
    // removeDatabase, which Qt expects to find unused.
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

    // Passing false returns the registered handle without opening it again.
    QSqlDatabase db() const { return QSqlDatabase::database(m_connection, false); }

    void Begin()
    {
        if (!db().transaction())
            throw TarquillError(QStringLiteral("无法开始事务：%1").arg(DatabaseErrorText(db().lastError())));
        // Set only once the server accepts the transaction. Commit clears it only on success, so a
        // failed commit is still rolled back by the destructor.
        m_inTransaction = true;
    }
    void Commit()
    {
        if (!db().commit())
            throw TarquillError(QStringLiteral("提交失败，服务器上的标准未变：%1").arg(DatabaseErrorText(db().lastError())));
        m_inTransaction = false;
    }

    // Runs a statement with bound values; context says what it was about
    // (never the statement itself, which may hold a password verifier).
    QSqlQuery Exec(const QString &sql, const QVariantList &values, const QString &context)
    {
        // The values bind by position to the '?' marks in the order given. A failed prepare or
        // exec throws with only the context and the server's message.
        QSqlQuery q(db());
        q.setForwardOnly(true);
        if (!q.prepare(sql))
            throw TarquillError(context + QStringLiteral("：") + DatabaseErrorText(q.lastError()));
        for (const QVariant &v : values)
            q.addBindValue(v);
        if (!q.exec())
            throw TarquillError(context + QStringLiteral("：") + DatabaseErrorText(q.lastError()));
        return q;
    }
    QSqlQuery Exec(const QString &sql, const QString &context) { return Exec(sql, {}, context); }

    bool TableExists(const QString &table)
    {
        // Limited to current_schema(), where the unqualified CREATE TABLE statements of this file
        // put their tables.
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

// Null becomes an empty string, and doubles and floats are formatted by FloatToStr. The conflict
// listing and the text columns written by publishTable both use this, so they share one
// formatting.
QString cellText(const QVariant &v)
{
    if (v.isNull())
        return QString();
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float)
        return FloatToStr(v.toDouble());
    return v.toString();
}

// IF NOT EXISTS leaves the records of earlier publications in place, and CREATE OR REPLACE
// refreshes the function on each run. The function adds to changes only on the newest publication
// row, the one with max(id).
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
    // A table missing from the server has nothing to lose, so it is not a conflict.
    if (!server.TableExists(table))
        return lines;
    const QString quoted = QuoteIdentifier(table);
    const QString context = QStringLiteral("比对表“%1”").arg(table);
    // Without the order column the table was not made by publishTable, so there are no row numbers
    // to compare, and it is reported as a whole with its row count.
    if (!server.HasColumn(table, kOrderColumn)) {
        QSqlQuery count = server.Exec(QStringLiteral("SELECT count(*) FROM %1").arg(quoted), context);
        count.next();
        lines << QStringLiteral("  表“%1”不是由 tarquill-publish 发布的（%2 行）").arg(table).arg(count.value(0).toLongLong());
        return lines;
    }
    // The row text is hashed with the same md5(CAST(t AS text)) that publishTable stored, so an
    // untouched row matches. IS DISTINCT FROM also keeps rows that have no stored hash. For
    // example, with rows 1..10 published, an edited row 3 is reported as changed, and a row 11
    // inserted later has a null p.row_no and is reported as added.
    QSqlQuery q = server.Exec(QStringLiteral("SELECT p.row_no IS NULL AS added, t.* FROM %1 t LEFT JOIN %2 p "
                                             "ON p.table_name = ? AND p.row_no = t.%3 "
                                             "WHERE p.row_hash IS DISTINCT FROM md5(CAST(t AS text)) ORDER BY t.%3")
                                  .arg(quoted, kPublishedRowTable, QuoteIdentifier(kOrderColumn)),
                              {table}, context);
    const QSqlRecord record = q.record();
    const int order = record.indexOf(kOrderColumn);
    while (q.next()) {
        QStringList cells;
        // Column 0 is the added flag, and the order column is shown as the row number instead, so
        // cells holds only the data columns.
        for (int i = 1; i < record.count(); ++i) {
            if (i != order)
                cells << cellText(q.value(i));
        }
        // The flag is accepted whether the driver returns it as a boolean or as the text 1.
        const bool added = q.value(0).toBool() || q.value(0).toString() == QLatin1String("1");
        lines << QStringLiteral("  表“%1”第 %2 行%3：%4")
                     .arg(table)
                     .arg(q.value(order).toLongLong())
                     .arg(added ? QStringLiteral("（服务器上新增）") : QStringLiteral("（服务器上改过）"),
                          cells.join(QStringLiteral(" | ")));
    }
    // Published row numbers with no row left in the table are the rows deleted on the server.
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
    // The order column comes first, so the INSERT below, which has no column list, fills it from
    // the first mark and then fills the data columns in source order.
    QStringList columns{QuoteIdentifier(kOrderColumn) + QStringLiteral(" bigint GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY")};
    QStringList marks{QStringLiteral("?")};
    for (int c = 0; c < table.columns.size(); ++c) {
        columns << QuoteIdentifier(table.columns[c])
                       + (table.numeric[c] ? QStringLiteral(" double precision") : QStringLiteral(" text"));
        marks << QStringLiteral("?");
    }
    // Dropping the table also drops its old trigger and grants. This lets CREATE TRIGGER reuse a
    // fixed name, and it is why grantReader grants again on every run.
    server.Exec(QStringLiteral("DROP TABLE IF EXISTS %1").arg(quoted), context);
    server.Exec(QStringLiteral("CREATE TABLE %1 (%2)").arg(quoted, columns.join(QStringLiteral(", "))), context);
    QSqlQuery insert(server.db());
    if (!insert.prepare(QStringLiteral("INSERT INTO %1 VALUES (%2)").arg(quoted, marks.join(QLatin1Char(',')))))
        throw TarquillError(context + QStringLiteral("：") + DatabaseErrorText(insert.lastError()));
    for (int r = 0; r < table.rows.size(); ++r) {
        // Rows are numbered from 1 in the order ReadPublishSource read them. Row r of the source
        // becomes row_no r + 1.
        insert.addBindValue(QVariant(qint64(r + 1)));
        for (int c = 0; c < table.columns.size(); ++c) {
            const QVariant &v = table.rows[r][c];
            // A null is bound as a typed null of the column's type, so the driver knows the
            // parameter type even when it has no value.
            if (table.numeric[c])
                insert.addBindValue(v.isNull() ? QVariant(QMetaType(QMetaType::Double)) : QVariant(v.toDouble()));
            else
                insert.addBindValue(v.isNull() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(cellText(v)));
        }
        if (!insert.exec())
            throw TarquillError(QStringLiteral("%1 第 %2 行：%3").arg(context).arg(r + 1).arg(DatabaseErrorText(insert.lastError())));
    }
    // Rows added later on the server go after the published ones.
    server.Exec(QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 RESTART WITH %3")
                    .arg(quoted, QuoteIdentifier(kOrderColumn))
                    .arg(table.rows.size() + 1),
                context);
    // Created after the rows are loaded, so the load itself does not count as a change. As a
    // statement-level trigger, it fires once per write statement, including TRUNCATE.
    server.Exec(QStringLiteral("CREATE TRIGGER tarquill_change AFTER INSERT OR UPDATE OR DELETE OR TRUNCATE ON %1 "
                               "FOR EACH STATEMENT EXECUTE FUNCTION %2()")
                    .arg(quoted, kChangeFunction),
                context);
    server.Exec(QStringLiteral("DELETE FROM %1 WHERE table_name = ?").arg(kPublishedRowTable), {table.name}, context);
    // The hashes are computed by the server from the stored rows, so the next comparison casts the
    // same column types the same way.
    server.Exec(QStringLiteral("INSERT INTO %1 (table_name, row_no, row_hash) SELECT ?, t.%2, md5(CAST(t AS text)) FROM %3 t")
                    .arg(kPublishedRowTable, QuoteIdentifier(kOrderColumn), quoted),
                {table.name}, context);
}

// PostgreSQL lets every role (PUBLIC) create temporary tables in a new
// database; the desks' role is to write nothing, not even there. Other roles
// that need them in the standards database are granted them by name.
void keepFromTemporaryTables(TServer &server, const QString &role, const QString &context)
{
    // REVOKE and GRANT on a database take a name, not an expression, so the name is fetched and
    // quoted first. finish frees the result before the next statement on this connection.
    QSqlQuery current = server.Exec(QStringLiteral("SELECT current_database()"), context);
    if (!current.next())
        throw TarquillError(context + QStringLiteral("：服务器没有给出数据库名"));
    const QString name = current.value(0).toString();
    current.finish();
    const QString database = QuoteIdentifier(name);
    server.Exec(QStringLiteral("REVOKE TEMPORARY ON DATABASE %1 FROM PUBLIC").arg(database), context);
    server.Exec(QStringLiteral("REVOKE TEMPORARY ON DATABASE %1 FROM %2").arg(database, role), context);
    // Kept when the administrator takes CONNECT from PUBLIC here as well.
    server.Exec(QStringLiteral("GRANT CONNECT ON DATABASE %1 TO %2").arg(database, role), context);
    // A publisher who does not own the database revokes nothing (PostgreSQL
    // only warns), and the role may hold the right through another role.
    QSqlQuery still = server.Exec(QStringLiteral("SELECT has_database_privilege(?, current_database(), 'TEMPORARY')"),
                                  {kReaderRole}, context);
    // Throwing here rolls back the whole publication through TServer's destructor. The check
    // accepts the answer as a boolean or as the text 1.
    if (still.next() && (still.value(0).toBool() || still.value(0).toString() == QLatin1String("1")))
        throw TarquillError(QStringLiteral("%1：无法收回它在数据库“%2”中建临时表的权限；请由数据库的所有者执行 "
                                           "REVOKE TEMPORARY ON DATABASE %3 FROM PUBLIC, %4，"
                                           "并查看它所属的角色是否有这个权限")
                                .arg(context, name, database, role));
}

// The desks' role: log in, read the standards, nothing else. An existing
// role keeps its password unless a new one is given, so that publishing
// again does not lock out desks set up with another password.
void grantReader(TServer &server, const QVector<TSourceTable> &tables, const std::optional<QString> &password)
{
    const QString role = QuoteIdentifier(kReaderRole);
    const QString context = QStringLiteral("设置只读用户“%1”").arg(kReaderRole);
    // Whether the role exists decides below between creating it and altering it.
    QSqlQuery exists = server.Exec(QStringLiteral("SELECT 1 FROM pg_roles WHERE rolname = ?"), {kReaderRole}, context);
    const bool known = exists.next();
    QByteArray salt(16, '\0');
    // Fills the 16 bytes as four 32-bit words from the system generator.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(salt.data()), salt.size() / 4);
    // The verifier holds only base64 text, digits, '$' and ':'.
    const QString verifier = ScramSha256Verifier(password.value_or(kDefaultReaderPassword), salt);
    // A new role gets the given password or the default one. An existing role gets a new verifier
    // only when a password is given, and otherwise only keeps LOGIN.
    if (!known)
        server.Exec(QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD '%2'").arg(role, verifier), context);
    else if (password)
        server.Exec(QStringLiteral("ALTER ROLE %1 LOGIN PASSWORD '%2'").arg(role, verifier), context);
    else
        server.Exec(QStringLiteral("ALTER ROLE %1 LOGIN").arg(role), context);
    // This applies to the role's new sessions and makes their transactions read-only by default.
    server.Exec(QStringLiteral("ALTER ROLE %1 SET default_transaction_read_only = on").arg(role), context);
    QSqlQuery schema = server.Exec(QStringLiteral("SELECT current_schema()"), context);
    // current_schema() is null when no schema on the search path exists.
    if (!schema.next() || schema.value(0).isNull())
        throw TarquillError(context + QStringLiteral("：没有可用的模式（schema）"));
    server.Exec(QStringLiteral("GRANT USAGE ON SCHEMA %1 TO %2").arg(QuoteIdentifier(schema.value(0).toString()), role),
                context);
    for (const TSourceTable &t : tables)
        server.Exec(QStringLiteral("GRANT SELECT ON %1 TO %2").arg(QuoteIdentifier(t.name), role), context);
    // The clients' read of the publication record, including its changes counter, needs this
    // grant.
    server.Exec(QStringLiteral("GRANT SELECT ON %1 TO %2").arg(kPublicationTable, role), context);
    keepFromTemporaryTables(server, role, context);
}

} // namespace

int PublishToServer(const TPublishOptions &options, QTextStream &out, QTextStream &err)
{
    // The whole source is read and checked before connecting, so a bad file fails without touching
    // the server.
    const TSource source = ReadPublishSource(options.from);
    TServer server(options.dataSource);
    // The bookkeeping DDL runs inside the transaction, so a conflict or an error also undoes it.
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
        // Returning without Commit lets TServer's destructor roll back everything done so far.
        return PublishConflict;
    }

    QJsonObject counts;
    for (const TSourceTable &t : source.tables) {
        publishTable(server, t);
        // Becomes the tables column: a compact JSON object of table name to row count.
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
    // Frees the result set before the commit on the same connection.
    record.finish();
    server.Commit();

    // Everything below is printed only after a successful commit, so a rolled-back run prints no
    // success.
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
                                                  options.readerPassword ? QStringLiteral("的密码已改为标准输入所给")
                                                                         : QStringLiteral("可以读取这些表"))
        << Qt::endl;
    return PublishDone;
}

// The stored form is SCRAM-SHA-256$iterations:salt$StoredKey:ServerKey, with each binary part in
// base64. The password is normalized to NFKC before it is encoded as UTF-8.
QString ScramSha256Verifier(const QString &password, const QByteArray &salt, int iterations)
{
    // PBKDF2-HMAC-SHA-256 with one block, as SCRAM defines the salted password.
    QMessageAuthenticationCode mac(QCryptographicHash::Sha256, password.normalized(QString::NormalizationForm_KC).toUtf8());
    mac.addData(salt);
    // One 32-byte block covers the 32-byte SHA-256 output, so U1 = HMAC(password, salt || 00 00 00
    // 01).
    mac.addData("\0\0\0\1", 4);
    QByteArray u = mac.result();
    QByteArray salted = u;
    // Each Ui = HMAC(password, Ui-1) is XORed into the running result. reset keeps the key. With
    // 4096 iterations, this loop adds 4095 rounds to the first one.
    for (int i = 1; i < iterations; ++i) {
        mac.reset();
        mac.addData(u);
        u = mac.result();
        for (int j = 0; j < salted.size(); ++j)
            salted[j] = char(salted[j] ^ u[j]);
    }
    // StoredKey is the SHA-256 of HMAC(salted, "Client Key"), while ServerKey is the HMAC(salted,
    // "Server Key") itself.
    const QByteArray storedKey = QCryptographicHash::hash(hmacSha256(salted, "Client Key"), QCryptographicHash::Sha256);
    const QByteArray serverKey = hmacSha256(salted, "Server Key");
    return QStringLiteral("SCRAM-SHA-256$%1:%2$%3:%4")
        .arg(iterations)
        .arg(QString::fromLatin1(salt.toBase64()), QString::fromLatin1(storedKey.toBase64()),
             QString::fromLatin1(serverKey.toBase64()));
}

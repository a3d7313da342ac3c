/*
 * Reaches the standards through one named Qt SQL connection, opened from an ODBC data source, from
 * a SQLite image held in memory read-only, or from a SQLite file. Reads go through a TSharedQuery
 * that copies a whole result into memory. Each read runs openSelect, then close (which resets the
 * query and stores its statement, keys and row description), then checkNames (which checks table
 * and columns against a per-table catalogue cache), then open (which fills field names, types,
 * rows and, on a server, row positions). Cursor methods read only those copies. dropConnection
 * clears all per-connection state before each new connection.
 */
#include "data/UnitDM.h"
#include "data/OdbcString.h"

#include "base/Errors.h"
#include "base/NumberText.h"
#include "data/SqliteReading.h"

#include <QAtomicInteger>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlDriver>
#include <QSqlField>
#include <QSqlRecord>
#include <cstring>
#include <sqlite3.h>
#include <algorithm>


namespace {

// Connection names are global to Qt, so every TdmData takes its own number, even when created from
// different threads.
QAtomicInteger<int> connectionCounter;

// Null or invalid gives 0, the six numeric types convert directly, and anything else goes through
// StrToFloat, whose TarquillError FieldAsFloat turns into a fault naming the cell.
double variantToFloat(const QVariant &v)
{
    if (v.isNull() || !v.isValid())
        return 0;
    if (IsNumericValue(v))
        return v.toDouble();
    return StrToFloat(v.toString());
}

QString variantToString(const QVariant &v)
{
    if (v.isNull() || !v.isValid())
        return QString();
    // Doubles are printed by FloatToStr rather than by QVariant's own conversion.
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float)
        return FloatToStr(v.toDouble());
    return v.toString();
}

} // namespace

QString FieldNameOf(const QSqlRecord &record, int index)
{
    // The SQLite ODBC driver gives the byte length of a UTF-8 name where
    // ODBC counts characters, so QODBC reads past the end of names like
    // "工步": the name ends at its terminating NUL.
    QString name = record.fieldName(index);
    const qsizetype end = name.indexOf(QChar(0));
    if (end >= 0)
        name.truncate(end);
    return name;
}

QString DatabaseFaultText(const QString &what) { return QStringLiteral("标准数据库有误：") + what; }

void RaiseDatabaseError(const QSqlError &error, const QString &fault, bool write)
{
    // The driver's own message is preferred, then Qt's text, then a generic one.
    QString text = error.databaseText().trimmed();
    if (text.isEmpty())
        text = error.text().trimmed();
    if (text.isEmpty())
        text = QStringLiteral("数据库错误");
    // A refused write says what failed before the driver's words; a read
    // names the fault of the standards.
    if (write)
        throw TarquillError(QStringLiteral("%1：%2").arg(fault, text), text);
    if (!fault.isEmpty())
        throw TarquillError(DatabaseFaultText(fault), text);
    throw TarquillError(text);
}

bool IsNumericValue(const QVariant &v)
{
    // Only these six types count; a text holding a number, a bool or any other type is not numeric
    // here.
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return true;
    default:
        return false;
    }
}

QString QuoteIdentifier(const QString &name)
{
    QString quoted = name;
    // Embedded quotes are doubled, so a"b becomes "a""b" and cannot end the identifier early.
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

// ---------------------------------------------------------------------------

TSharedQuery::TSharedQuery(const QString &connectionName) : m_connectionName(connectionName) {}

// On an empty result this leaves the cursor at Eof.
void TSharedQuery::First() { m_current = 0; }

void TSharedQuery::Next()
{
    // Next stops at the row count, so Eof stays true once reached.
    if (m_current < m_rows.size())
        ++m_current;
}

bool TSharedQuery::Eof() const { return m_current >= m_rows.size(); }

QString TSharedQuery::RowDescription() const
{
    if (!m_where.isEmpty())
        return m_where + QStringLiteral(" 的行");
    // Without keys the row is numbered from 1 and clamped to the last row: with 3 rows and the
    // cursor at Eof (3), min(3, 2) + 1 gives "第 3 行"; with no rows it gives 0.
    return QStringLiteral("第 %1 行").arg(std::min(m_current, static_cast<int>(m_rows.size()) - 1) + 1);
}

void TSharedQuery::Fault(const QString &what, const QString &raw) const
{
    throw TarquillError(DatabaseFaultText(QStringLiteral("表“%1”%2").arg(m_table, what)), raw);
}

QString TSharedQuery::FieldName(int index) const
{
    // FieldValue calls this just for the bounds check.
    if (index < 0 || index >= m_fields.size())
        throw TarquillError(QStringLiteral("List index out of bounds (%1)").arg(index));
    return m_fields.at(index);
}

int TSharedQuery::FieldIndex(const QString &name) const
{
    for (int i = 0; i < m_fields.size(); ++i) {
        // The first case-insensitive match wins; no match gives -1.
        if (m_fields.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QVariant TSharedQuery::FieldValue(int index) const
{
    FieldName(index); // bounds check
    // While inserting, the unsaved record is the one read.
    if (m_inserting)
        return m_insertBuffer.at(index);
    // Past the last record the cursor stays on the last one.
    if (m_rows.isEmpty())
        return QVariant();
    const int row = m_current < m_rows.size() ? m_current : m_rows.size() - 1;
    return m_rows.at(row).at(index);
}

// Fault always throws, so the catch never falls out of the function.
double TSharedQuery::FieldAsFloat(int index) const
{
    const QVariant v = FieldValue(index);
    try {
        return variantToFloat(v);
    } catch (const TarquillError &e) {
        Fault(QStringLiteral("中 %1、列“%2”的值“%3”不是数字")
                  .arg(RowDescription(), m_fields.at(index), ShortText(v.toString())),
              e.message());
    }
}

int TSharedQuery::RequireField(const QString &name) const
{
    const int i = FieldIndex(name);
    // Fault throws here, so a returned index is always valid.
    if (i < 0)
        Fault(QStringLiteral("没有列“%1”").arg(name), QStringLiteral("Field '%1' not found").arg(name));
    return i;
}

QVariant TSharedQuery::FieldByName(const QString &name) const { return FieldValue(RequireField(name)); }

double TSharedQuery::AsFloat(const QString &name) const { return FieldAsFloat(RequireField(name)); }

QString TSharedQuery::AsString(const QString &name) const { return variantToString(FieldByName(name)); }

// Every row is searched from the first, not from the cursor; on no match the cursor stays where it
// was.
bool TSharedQuery::Locate(const QString &keyField, const QString &value)
{
    const int field = RequireField(keyField);
    double number = 0;
    bool valueIsNumber = true;
    try {
        number = StrToFloat(value);
    } catch (const TarquillError &) {
        valueIsNumber = false;
    }
    for (int r = 0; r < m_rows.size(); ++r) {
        const QVariant &v = m_rows.at(r).at(field);
        if (v.isNull())
            continue;
        // A numeric cell is compared as a double only when the sought text parses. For example, a
        // stored 2.0 matches "2", but a stored text "2.0" is compared as text and does not. NULL
        // cells never match.
        const bool match = IsNumericValue(v) && valueIsNumber
            ? v.toDouble() == number
            : variantToString(v).compare(value, Qt::CaseInsensitive) == 0;
        if (match) {
            m_current = r;
            return true;
        }
    }
    return false;
}

QSqlQuery &TSharedQuery::prepared(const QString &text)
{
    // One prepared query is kept per distinct statement text and reused by later reads with new
    // bound values. A failed prepare throws before anything is cached.
    auto it = m_statements.find(text);
    if (it != m_statements.end())
        return it.value();
    QSqlQuery query(QSqlDatabase::database(m_connectionName, false));
    query.setForwardOnly(true);
    if (!query.prepare(text))
        RaiseDatabaseError(query.lastError(), QStringLiteral("无法读取表“%1”").arg(m_table));
    return m_statements.insert(text, query).value();
}

// Sets up the next read without touching the database. The dataset stays inactive until
// readResult, and the statement cache survives.
void TSharedQuery::close(const QString &table, const QStringList &sql, const QHash<QString, QString> &params,
                         const QString &where)
{
    m_where = where;
    m_active = false;
    m_inserting = false;
    m_table = table;
    m_sql = sql;
    m_params = params;
    m_fields.clear();
    m_types.clear();
    m_rows.clear();
    m_rowIds.clear();
    m_current = 0;
}

void TSharedQuery::open(bool once)
{
    const QStringList &sql = m_sql;
    const QHash<QString, QString> &params = m_params;
    if (!QSqlDatabase::database(m_connectionName, false).isOpen())
        throw TarquillError(QStringLiteral("数据库未连接"));

    // A statement read once is not prepared: on a server that costs round
    // trips of its own.
    QSqlQuery direct(QSqlDatabase::database(m_connectionName, false));
    // Only a statement read once without parameters skips the cache; anything with keys is
    // prepared and bound by name as :A and :B.
    const bool prepare = !once || !params.isEmpty();
    QSqlQuery &query = prepare ? prepared(sql.join(QLatin1Char('\n'))) : direct;
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        query.bindValue(QLatin1Char(':') + it.key(), it.value());
    if (!prepare)
        direct.setForwardOnly(true);
    if (!(prepare ? query.exec() : direct.exec(sql.join(QLatin1Char('\n'))))) {
        const QSqlError error = query.lastError();
        // A failed statement is dropped from the cache, so the next read prepares it afresh
        // instead of reusing it.
        m_statements.remove(sql.join(QLatin1Char('\n')));
        RaiseDatabaseError(error, QStringLiteral("无法读取表“%1”").arg(m_table));
    }
    readResult(query);
    // The rows are already copied, so the driver's result set can be released.
    query.finish();
}

void TSharedQuery::readResult(QSqlQuery &query)
{
    const QSqlRecord record = query.record();
    const int count = record.count();
    // On a server the order column is left out of fields and rows, and its value goes to m_rowIds
    // in step with m_rows. Elsewhere, or when the column is absent, indexOf gives -1 and every
    // column is kept.
    const int order = onServer() ? record.indexOf(m_orderColumn) : -1;
    for (int i = 0; i < count; ++i) {
        if (i == order)
            continue;
        // Appends to the lists close emptied, so close must run before each read.
        m_fields.append(FieldNameOf(record, i));
        m_types.append(record.field(i).metaType());
    }
    while (query.next()) {
        QVector<QVariant> row;
        row.reserve(count);
        for (int i = 0; i < count; ++i) {
            if (i != order)
                row.append(query.value(i));
        }
        m_rows.append(std::move(row));
        if (order >= 0)
            m_rowIds.append(query.value(order).toLongLong());
    }
    m_active = true;
}

// ---------------------------------------------------------------------------

TAxisWords TdmData::WordsOf(const QString &table, const QString &column) const
{
    // Without a hook, the column's own name is used, or "列" when no column is named.
    if (AxisWords)
        return AxisWords(table, column);
    if (column.isEmpty())
        return {QStringLiteral("列"), QString(), QString()};
    return {column, QString(), QString()};
}

TdmData::TdmData()
    : adoqData(m_query),
      m_connectionName(QStringLiteral("adonData_%1").arg(connectionCounter.fetchAndAddRelaxed(1))),
      m_query(m_connectionName)
{
    // Every stored insert or delete through the query drops the kept readings, so none outlive a
    // write.
    m_query.m_written = [this] { dropReadings(); };
}

TdmData::~TdmData()
{
    // Cached queries are released first, so none still use the connection when it is removed.
    m_query.m_statements.clear();
    if (QSqlDatabase::contains(m_connectionName)) {
        QSqlDatabase::database(m_connectionName, false).close();
        QSqlDatabase::removeDatabase(m_connectionName);
    }
}

// Each DataModuleCreate starts here, so a failed or new connection never inherits the catalogue
// cache, order column, error text or readings of the last one.
void TdmData::dropConnection()
{
    m_query.m_statements.clear();
    m_query.m_active = false;
    if (QSqlDatabase::contains(m_connectionName)) {
        QSqlDatabase::database(m_connectionName, false).close();
        QSqlDatabase::removeDatabase(m_connectionName);
    }
    m_connectionError.clear();
    m_columns.clear();
    m_onServer = false;
    m_inMemory = false;
    m_query.m_orderColumn.clear();
    dropReadings();
}

bool TdmData::DataModuleCreate(const TDataSourceLogin &login)
{
    dropConnection();
    m_login = login;
    // QODBC takes a name with these characters as a whole connection string.
    static const QString notInName = QStringLiteral("[]{}(),;?*=!@\\");
    // A blank name, or one holding any listed character or a control character (for example
    // "std;x"), is refused before the driver sees it.
    if (login.dataSource.trimmed().isEmpty()
        || std::any_of(login.dataSource.cbegin(), login.dataSource.cend(),
                       [](QChar c) { return notInName.contains(c) || c.unicode() < 32; })) {
        m_connectionError = QStringLiteral("数据源名称“%1”无效").arg(login.dataSource);
        return false;
    }
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), m_connectionName);
    // QODBC would append user and password unquoted: a ";" in the password
    // would end it. The whole string is ours, each value quoted; QODBC puts
    // "DSN=" in front.
    db.setDatabaseName(OdbcConnectionTail(login));
    if (!db.open()) {
        // The driver's message is passed through WithoutPassword before it is stored.
        const QString reason = WithoutPassword(db.lastError().text());
        m_connectionError = login.database.isEmpty()
            ? QStringLiteral("无法通过数据源“%1”连接数据库：%2").arg(login.dataSource, reason)
            : QStringLiteral("无法通过数据源“%1”连接数据库“%2”：%3").arg(login.dataSource, login.database, reason);
        return false;
    }
    connected();
    return true;
}

bool TdmData::DataModuleCreate(const QByteArray &image, const QString &sourceName)
{
    dropConnection();
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
    // dropConnection clears m_connectionError, so the error is set after it. Resetting db first
    // means the local handle no longer holds the connection that dropConnection removes.
    const auto fail = [&](const QString &why) {
        db.close();
        db = QSqlDatabase();
        dropConnection();
        m_connectionError = QStringLiteral("数据库“%1”已损坏或不是数据库文件：%2").arg(sourceName, why);
        return false;
    };
    db.setDatabaseName(QStringLiteral(":memory:"));
    if (!db.open()) {
        m_connectionError = QStringLiteral("无法打开数据库“%1”：%2").arg(sourceName, db.lastError().text());
        return false;
    }
    const QVariant handle = db.driver()->handle();
    // The native handle is cast only after its type name confirms it is a SQLite connection.
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return fail(QStringLiteral("SQLite 驱动不可用"));
    sqlite3 *connection = *static_cast<sqlite3 *const *>(handle.constData());
    // SQLite takes the buffer over and frees it with the connection.
    auto *buffer = static_cast<unsigned char *>(sqlite3_malloc64(static_cast<sqlite3_uint64>(image.size()) + 1));
    if (!buffer)
        return fail(QStringLiteral("内存不足"));
    std::memcpy(buffer, image.constData(), static_cast<size_t>(image.size()));
    // Size and buffer size are equal and the database is read-only, so it can never grow past the
    // copy.
    const int rc = sqlite3_deserialize(connection, "main", buffer, image.size(), image.size(),
                                       SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_READONLY);
    if (rc != SQLITE_OK)
        return fail(QString::fromUtf8(sqlite3_errstr(rc)));
    QSqlQuery probe(db);
    // Deserializing does not read the image; the first query over the schema is what finds a
    // damaged one.
    if (!probe.exec(QStringLiteral("SELECT count(*) FROM sqlite_master"))) {
        const QString why = probe.lastError().databaseText();
        // The probe is released before fail closes and removes the connection.
        probe = QSqlQuery();
        return fail(why);
    }
    m_inMemory = true;
    return true;
}

bool TdmData::DataModuleCreate(const QString &databasePath, bool readOnly)
{
    dropConnection();
    // A file connection keeps no ODBC login from an earlier connection.
    m_login.reset();
    // SQLite would create an empty database for a missing file.
    if (!QFileInfo(databasePath).isFile()) {
        m_connectionError = QStringLiteral("找不到数据库文件“%1”").arg(databasePath);
        return false;
    }
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
    db.setDatabaseName(databasePath);
    if (readOnly)
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
    if (!db.open()) {
        m_connectionError = QStringLiteral("无法打开数据库“%1”：%2").arg(databasePath, db.lastError().text());
        return false;
    }
    // SQLite opens any file lazily; a damaged one must be told apart from a
    // database that merely lacks a table.
    QSqlQuery probe(db);
    if (!probe.exec(QStringLiteral("SELECT count(*) FROM sqlite_master"))) {
        m_connectionError = QStringLiteral("数据库“%1”已损坏或不是数据库文件：%2")
                                .arg(databasePath, probe.lastError().databaseText());
        // Closing leaves the connection registered but not open, so Connected reports false.
        probe = QSqlQuery();
        db.close();
        return false;
    }
    return true;
}

void TdmData::checkNames(const QString &table, std::initializer_list<QString> columns)
{
    // The catalogue is cached per table name exactly as given, so a table is looked up once per
    // connection.
    auto it = m_columns.find(table);
    if (it == m_columns.end()) {
        if (!Connected())
            throw TarquillError(m_connectionError.isEmpty() ? QStringLiteral("数据库未连接") : m_connectionError);
        // Quoted, the name keeps its letter case: a server's catalogue would
        // otherwise be asked for it in lower case.
        const QSqlRecord record =
            QSqlDatabase::database(m_connectionName, false).record(m_onServer ? QuoteIdentifier(table) : table);
        // An empty record means the table is missing; a table without columns reads the same way.
        if (record.isEmpty())
            throw TarquillError(DatabaseFaultText(QStringLiteral("没有表“%1”").arg(table)),
                                QStringLiteral("no such table: %1").arg(table));
        QStringList names;
        for (int i = 0; i < record.count(); ++i)
            names << FieldNameOf(record, i);
        // Without its row positions a server table gives its rows in no
        // fixed order, and the lookups would read the wrong ones.
        if (m_onServer && names.removeAll(m_query.m_orderColumn) == 0)
            throw TarquillError(DatabaseFaultText(QStringLiteral("服务器上的表“%1”没有行序列“%2”，不是由 tarquill-publish "
                                                                 "发布的，行的顺序无法保证")
                                                      .arg(table, m_query.m_orderColumn)));
        it = m_columns.insert(table, names);
    }
    for (const QString &column : columns) {
        // Empty names are skipped, which is how "*" and absent keys pass. Columns match
        // case-insensitively.
        if (!column.isEmpty() && !it.value().contains(column, Qt::CaseInsensitive))
            throw TarquillError(DatabaseFaultText(QStringLiteral("表“%1”没有列“%2”").arg(table, column)),
                                QStringLiteral("no such column: %1").arg(column));
    }
}

QSqlDatabase TdmData::adonData() const { return QSqlDatabase::database(m_connectionName, false); }

bool TdmData::Connected() const
{
    // Needs both a registered and an open connection.
    return QSqlDatabase::contains(m_connectionName) && QSqlDatabase::database(m_connectionName, false).isOpen();
}

// The statement of a read, line by line; a server keeps no order of its own.
QStringList TdmData::selectText(const QString &Fields, const QString &Table, const QString &KeyA,
                                const QString &KeyB) const
{
    QStringList sql;
    // Fields is either "*" or a single column name, quoted whole. For example, Fields "D", Table
    // "T", KeyA "K" gives SELECT "D", FROM "T", WHERE "K"= :A, then ORDER BY the order column when
    // one is set.
    sql << QStringLiteral("SELECT ") + (Fields == QLatin1String("*") ? Fields : QuoteIdentifier(Fields));
    sql << QStringLiteral("FROM ") + QuoteIdentifier(Table);
    if (!KeyA.isEmpty()) {
        // KeyB counts only together with KeyA.
        if (!KeyB.isEmpty())
            sql << QStringLiteral("WHERE ") + QuoteIdentifier(KeyA) + QStringLiteral("= :A and ") + QuoteIdentifier(KeyB)
                    + QStringLiteral("= :B");
        else
            sql << QStringLiteral("WHERE ") + QuoteIdentifier(KeyA) + QStringLiteral("= :A");
    }
    if (!m_query.m_orderColumn.isEmpty())
        sql << QStringLiteral("ORDER BY ") + QuoteIdentifier(m_query.m_orderColumn);
    return sql;
}

void TdmData::OpenQuery(const QString &Fields, const QString &Table, const QString &KeyA, const QString &ValueA,
                        const QString &KeyB, const QString &ValueB)
{
    CheckCurrent();
    openSelect(Fields, Table, KeyA, ValueA, KeyB, ValueB);
}

void TdmData::openSelect(const QString &Fields, const QString &Table, const QString &KeyA, const QString &ValueA,
                         const QString &KeyB, const QString &ValueB)
{
    QHash<QString, QString> params;
    // Parameters exist only for keys that selectText puts into the statement, so the names always
    // match.
    if (!KeyA.isEmpty()) {
        params.insert(QStringLiteral("A"), ValueA);
        if (!KeyB.isEmpty())
            params.insert(QStringLiteral("B"), ValueB);
    }
    QString where;
    if (!KeyA.isEmpty()) {
        where = KeyA + QLatin1Char('=') + ShortText(ValueA);
        if (!KeyB.isEmpty())
            where += QStringLiteral("、") + KeyB + QLatin1Char('=') + ShortText(ValueB);
    }
    // Closing before the checks means a failed check leaves the query closed, never showing the
    // previous result.
    m_query.close(Table, selectText(Fields, Table, KeyA, KeyB), params, where);
    // SQLite reads a double-quoted name that matches no column as a text
    // literal; a missing table or column must fail instead of reading as 0.
    checkNames(Table, {Fields == QLatin1String("*") ? QString() : Fields, KeyA, KeyA.isEmpty() ? QString() : KeyB});
    if (KeepsReadings())
        openKept();
    else
        m_query.open();
}

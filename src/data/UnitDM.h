#pragma once

#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <array>
#include <functional>
#include <memory>
#include <optional>

#include "data/CompiledTable.h"
#include "data/LookupWords.h"

class TSqliteReading;

// The one shared query of the program. Every reader acts on the result set
// of the last OpenQuery, whoever issued it; the rows are fetched whole when
// the query opens, in the table's natural order.
class TSharedQuery
{
public:
    explicit TSharedQuery(const QString &connectionName);

    // The SQL text as lines, and the text bound to parameter "A" or "B".
    const QStringList &SQL() const { return m_sql; }
    QString ParamValue(const QString &name) const { return m_params.value(name); }
    bool HasParam(const QString &name) const { return m_params.contains(name); }
    bool Active() const { return m_active; }
    // The table of the last OpenQuery.
    const QString &Table() const { return m_table; }

    // A fault of the standards database found while reading the result set:
    // the table and the current row are named, the lower layer's own words
    // go to the error's detail.
    [[noreturn]] void Fault(const QString &what, const QString &raw = QString()) const;
    // "D=20 的行" for a keyed result set, else "第 3 行" (the current record).
    QString RowDescription() const;

    // Cursor.
    void First();
    void Next();
    bool Eof() const;
    bool IsEmpty() const { return m_rows.isEmpty(); }
    int RecordCount() const { return m_rows.size(); }

    // Fields of the current record. An empty result set reads 0 or empty
    // text; a name the result set lacks fails with "Field '%s' not found",
    // a position outside the field list with "List index out of bounds (%d)".
    int FieldCount() const { return m_fields.size(); }
    QString FieldName(int index) const;
    int FieldIndex(const QString &name) const; // -1 when missing
    // The same, a missing field being the table's fault.
    int RequireField(const QString &name) const;
    QVariant FieldValue(int index) const;
    double FieldAsFloat(int index) const;
    QVariant FieldByName(const QString &name) const;
    double AsFloat(const QString &name) const;
    QString AsString(const QString &name) const;

    // Moves to the first record whose keyField equals value (letter case
    // ignored, numbers compared as numbers); a miss keeps the current record.
    bool Locate(const QString &keyField, const QString &value);

    // Editing, as the material coefficients need it: start a new record,
    // assign its fields, store it; delete the current record (one row only).
    void Insert();
    void SetFieldValue(const QString &name, const QVariant &value);
    void Post();
    void Delete();

private:
    friend class TdmData;
    void close(const QString &table, const QStringList &sql, const QHash<QString, QString> &params,
               const QString &where);
    // once: the statement is not kept prepared for the next time.
    void open(bool once = false);
    // The rows of the query's current result set become the result set.
    void readResult(QSqlQuery &query);
    // On a server: the row-order column, read but not shown, and a refusal
    // of writes the login may not make.
    bool onServer() const { return !m_orderColumn.isEmpty(); }
    void refuseReadOnly(const QString &privilege) const;
    QSqlQuery &prepared(const QString &text);

    QString m_connectionName;
    QString m_table;
    QString m_where; // "D=20", "宽度=10、深度=2" or empty
    QStringList m_sql;
    QHash<QString, QString> m_params;
    bool m_active = false;
    QStringList m_fields;
    QList<QMetaType> m_types; // each field's type, as the database describes the result
    QVector<QVector<QVariant>> m_rows;
    QVector<qint64> m_rowIds; // each row's position, on a server
    int m_current = 0;
    bool m_inserting = false;
    QVector<QVariant> m_insertBuffer;
    QHash<QString, QSqlQuery> m_statements;
    QString m_orderColumn;
    std::function<void()> m_written; // after every stored change
};

class QSqlRecord;
// The name of a result column as the database gave it.
QString FieldNameOf(const QSqlRecord &record, int index);

// The opening words of every message about a fault of the standards database.
QString DatabaseFaultText(const QString &what);

class QSqlError;
// Throws the driver's words; with fault, they become the detail of a message
// that says what could not be read.
[[noreturn]] void RaiseDatabaseError(const QSqlError &error, const QString &fault = QString(), bool write = false);

// Whether a value read from the database is a number (not text).
bool IsNumericValue(const QVariant &v);

// Quotes an SQL identifier: double quotes, embedded quotes doubled.
QString QuoteIdentifier(const QString &name);

// How the program logs in to an ODBC data source.
struct TDataSourceLogin
{
    QString dataSource;
    QString user;
    QString password; // never part of a message
    QString database; // the database it points at, for messages; may be empty
};

// A cell a lookup took its value from: the table, the row by the values of
// its key columns, the column by name.
struct TUsedCell
{
    QString table;
    QStringList keyColumns;
    QList<double> keys;
    QString column;
    bool operator==(const TUsedCell &) const = default;
};

// The way the lookups and coefficient reads go: on the tables read whole
// and compiled (the program's way), or through the shared query, one
// OpenQuery per step, as the reference that the compiled way must match.
enum class TLookupPath { Compiled, SharedQuery };

// The data module: the connection adonData to the standards database and
// the shared query adoqData.
class TdmData
{
public:
    TdmData();
    ~TdmData();
    TdmData(const TdmData &) = delete;
    TdmData &operator=(const TdmData &) = delete;

    // Opens the standards database. Returns false (and keeps the reason in
    // ConnectionError) when it cannot be opened; queries then fail with the
    // database error. readOnly never writes to the file.
    bool DataModuleCreate(const QString &databasePath, bool readOnly = false);
    // Opens the database behind an ODBC data source (unixODBC through
    // QODBC), as the program does. The same silence on failure; the reason
    // never holds the password.
    bool DataModuleCreate(const TDataSourceLogin &login);
    // Opens a database held in memory (the bytes of a database file), read
    // only, without anything on disk; sourceName names it in messages.
    bool DataModuleCreate(const QByteArray &image, const QString &sourceName);
    bool Connected() const;
    // True when the data source leads to a PostgreSQL server (standards put
    // there by tarquill-publish): rows are sorted by their source position,
    // what was read is kept until the publication record changes, and a
    // connection lost or never made is tried again at the next query.
    bool OnServer() const { return m_onServer; }
    // True when what was read is kept for the next query that asks the
    // same: on a server, and on a database held in memory read-only (which
    // nothing can change while it is open).
    bool KeepsReadings() const { return m_onServer || m_inMemory; }
    // Makes sure that what the data module keeps is current: on a server,
    // one look at the publication record (once per TQueryScope, else at
    // every OpenQuery). Fails with the connection's error when the server
    // cannot be reached. On a server with compiled lookups a publication
    // not yet read is read whole, every table of it, and the record looked
    // at again after, so that what is kept is one publication, never a mix.
    void CheckCurrent();
    // Counts the times what was read had to be dropped; whoever keeps
    // something read through the data module compares it.
    quint64 Generation() const { return m_generation; }
    // The connection to the standards database.
    QSqlDatabase adonData() const;
    QString ConnectionError() const { return m_connectionError; }

    // Rebuilds and opens the shared query:
    //   SELECT <Fields>
    //   FROM <Table>
    //   [WHERE <KeyA>= :A [and <KeyB>= :B]]
    // Identifiers are quoted; values are only ever bound, as text.
    void OpenQuery(const QString &Fields, const QString &Table, const QString &KeyA = QString(),
                   const QString &ValueA = QString(), const QString &KeyB = QString(),
                   const QString &ValueB = QString());

    TSharedQuery &adoqData;

    void SetLookupPath(TLookupPath path) { m_lookupPath = path; }
    TLookupPath LookupPath() const { return m_lookupPath; }

    // The table as "SELECT *" reads it, compiled for the lookups: kept as
    // long as readings are kept (KeepsReadings), else for the running
    // TQueryScope (read again by every call outside one). Fails as
    // OpenQuery("*", Table) fails.
    std::shared_ptr<const TCompiledTable> Compiled(const QString &Table);
    // The number this database reads a text bound against a column of
    // numbers of that affinity as: the key FloatToStr(v), or a text as
    // given; none where the text stays text (or, on a server, where only
    // the server can say).
    std::optional<double> KeyAsNumber(TColumnAffinity affinity, double v);
    std::optional<double> TextAsNumber(TColumnAffinity affinity, const QString &text);

    // Lines describing each step of a lookup and of the coefficient chain,
    // in the planner's words, for explaining a result; empty when nobody
    // listens.
    std::function<void(const QString &)> Trace;
    void TraceLine(const QString &line) const
    {
        if (Trace)
            Trace(line);
    }
    bool Tracing() const { return static_cast<bool>(Trace); }

    // What the running query's tables hold, by table and key column (the
    // numeric columns by an empty name, the list's value by "Hour"): set by
    // whoever knows the work item, for the explanation and the notices.
    // Without it a column stands for itself.
    std::function<TAxisWords(const QString &table, const QString &column)> AxisWords;
    TAxisWords WordsOf(const QString &table, const QString &column) const;

    // Each cell a lookup uses, for showing it in its table; empty when
    // nobody listens.
    std::function<void(const TUsedCell &)> CellUsed;
    void UseCell(const TUsedCell &cell) const
    {
        if (CellUsed)
            CellUsed(cell);
    }

    // The sizes of the running query that lay past a table's largest key or
    // column: its result is extrapolated. Cleared when a query starts.
    QStringList BeyondTable;
    void NoteBeyondTable(const QString &what)
    {
        if (!BeyondTable.contains(what))
            BeyondTable << what;
    }

private:
    friend class TQueryScope;
    void dropConnection();
    void connected();
    void dropReadings();
    QString publicationStamp();
    void openKept(bool once = false);
    QString keptKey() const;
    void keep();
    void checkNames(const QString &table, std::initializer_list<QString> columns);
    QStringList selectText(const QString &Fields, const QString &Table, const QString &KeyA, const QString &KeyB) const;
    void openSelect(const QString &Fields, const QString &Table, const QString &KeyA, const QString &ValueA,
                    const QString &KeyB, const QString &ValueB);
    std::shared_ptr<const TCompiledTable> compile(const QString &table);
    std::shared_ptr<const TCompiledTable> compileResult(const QString &table);
    void readTogether(const QStringList &tables);
    QVector<TColumnAffinity> affinities(const QString &table);
    QStringList publishedTables();
    void readWholePublication();

    QString m_connectionName;
    QString m_connectionError;
    TSharedQuery m_query;
    QHash<QString, QStringList> m_columns; // column names by table, read once
    std::optional<TDataSourceLogin> m_login; // to connect again
    bool m_onServer = false;
    bool m_inMemory = false; // a read-only image: what is read stays true
    QString m_stamp; // the publication record as last seen
    struct TKept
    {
        QStringList fields;
        QList<QMetaType> types;
        QVector<QVector<QVariant>> rows;
        QVector<qint64> rowIds;
    };
    QHash<QString, TKept> m_kept; // results by statement and values, when KeepsReadings()
    quint64 m_generation = 0;
    int m_scopeDepth = 0;
    bool m_checkedInScope = false;
    TLookupPath m_lookupPath = TLookupPath::Compiled;
    struct TCompiledEntry
    {
        std::shared_ptr<const TCompiledTable> table;
        quint64 scope = 0; // the scope it was read in, where readings are not kept
    };
    QHash<QString, TCompiledEntry> m_compiled;
    // The tables a query reads are few and the same again: compared by
    // name, they are found quicker than hashed.
    struct TRecent
    {
        QString name;
        TCompiledEntry entry;
    };
    std::array<TRecent, 8> m_recent;
    size_t m_recentNext = 0;
    quint64 m_scopeSerial = 0; // counts the outermost scopes
    bool m_wholePublication = false; // on a server: every table of the publication is compiled
    std::unique_ptr<TSqliteReading> m_sqliteReading;
};

// One query (or one list fill, or a whole batch) as the user sees it: the
// data module checks that its readings are current once, at the first read
// inside the scope, and answers everything inside from what it read then.
class TQueryScope
{
public:
    explicit TQueryScope(TdmData &dm) : m_dm(dm)
    {
        if (m_dm.m_scopeDepth++ == 0)
            ++m_dm.m_scopeSerial;
    }
    ~TQueryScope()
    {
        if (--m_dm.m_scopeDepth == 0)
            m_dm.m_checkedInScope = false;
    }
    TQueryScope(const TQueryScope &) = delete;
    TQueryScope &operator=(const TQueryScope &) = delete;

private:
    TdmData &m_dm;
};


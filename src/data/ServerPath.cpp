// The data module's way with a standards database on a PostgreSQL server:
// rows in their published order, readings kept while the publication stays
// the same, a lost connection made again, writes refused to a reader.

#include "data/ServerSchema.h"
#include "data/UnitDM.h"

#include "base/Errors.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <utility>

namespace {

// Readings kept at most; the standards tables and their rows are far fewer.
constexpr qsizetype kKeptLimit = 4096;

// Publications that land while one is being read: read again this often.
constexpr int kReadAttempts = 3;

const QString kReadOnlyMessage = QStringLiteral("标准数据在此服务器上只读，不能添加或删除材料！");

QString errorText(const QSqlError &error)
{
    QString text = error.databaseText().trimmed();
    return text.isEmpty() ? error.text().trimmed() : text;
}

} // namespace

void TSharedQuery::refuseReadOnly(const QString &privilege) const
{
    QSqlQuery q(QSqlDatabase::database(m_connectionName, false));
    const auto fail = [this](const QSqlError &error) {
        return TarquillError(QStringLiteral("无法查明服务器上的表“%1”能否写入：%2").arg(m_table, errorText(error)),
                             errorText(error));
    };
    if (!q.prepare(QStringLiteral("SELECT has_table_privilege(CAST(? AS text), CAST(? AS text))")))
        throw fail(q.lastError());
    q.addBindValue(QuoteIdentifier(m_table));
    q.addBindValue(privilege);
    if (!q.exec())
        throw fail(q.lastError());
    if (!q.next() || !q.value(0).toBool())
        throw TarquillError(kReadOnlyMessage);
}

void TdmData::connected()
{
    m_onServer = adonData().driver()->dbmsType() == QSqlDriver::PostgreSQL;
    if (m_onServer)
        m_query.m_orderColumn = ServerSchema::kOrderColumn;
    m_stamp.clear();
}

void TdmData::dropReadings()
{
    m_kept.clear();
    m_columns.clear();
    m_compiled.clear();
    m_recent.fill(TRecent());
    m_wholePublication = false;
    ++m_generation;
}

// The newest publication and the count of changes made to it since.
QString TdmData::publicationStamp()
{
    QSqlQuery q(adonData());
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT id, changes FROM %1 ORDER BY id DESC LIMIT 1").arg(ServerSchema::kPublicationTable)))
        throw TarquillError(errorText(q.lastError()));
    if (!q.next())
        return QStringLiteral("none");
    return q.value(0).toString() + QLatin1Char(':') + q.value(1).toString();
}

void TdmData::CheckCurrent()
{
    if (m_scopeDepth > 0 && m_checkedInScope)
        return;
    // Start-up may have found the server down; every query tries again.
    if (m_login && !Connected() && !DataModuleCreate(TDataSourceLogin(*m_login)))
        throw TarquillError(m_connectionError);
    if (m_onServer) {
        QString stamp;
        try {
            stamp = publicationStamp();
        } catch (const TarquillError &first) {
            // The server may have restarted since the last query: one new
            // connection, then the answer stands.
            if (!m_login || !DataModuleCreate(TDataSourceLogin(*m_login)))
                throw TarquillError(m_connectionError.isEmpty()
                                        ? QStringLiteral("无法读取服务器上的发布记录：%1").arg(first.message())
                                        : m_connectionError);
            try {
                stamp = m_onServer ? publicationStamp() : QString();
            } catch (const TarquillError &e) {
                throw TarquillError(QStringLiteral("服务器上没有可读的发布记录（表 %1），请先用 tarquill-publish 发布标准：%2")
                                        .arg(ServerSchema::kPublicationTable, e.message()));
            }
        }
        if (stamp != m_stamp) {
            dropReadings();
            m_stamp = stamp;
        }
        if (m_onServer && m_lookupPath == TLookupPath::Compiled && !m_wholePublication)
            readWholePublication();
    }
    if (m_scopeDepth > 0)
        m_checkedInScope = true;
}

QString TdmData::keptKey() const
{
    QString key = m_query.m_sql.join(QLatin1Char('\n'));
    for (const QString &name : {QStringLiteral("A"), QStringLiteral("B")}) {
        if (m_query.m_params.contains(name))
            key += QLatin1Char('\x1f') + m_query.m_params.value(name);
    }
    return key;
}

void TdmData::keep()
{
    // Keys come from the user's text too (a material, a roughness): a long
    // batch of ever new ones must not grow memory without end.
    if (m_kept.size() >= kKeptLimit)
        m_kept.clear();
    m_kept.insert(keptKey(), TKept{m_query.m_fields, m_query.m_types, m_query.m_rows, m_query.m_rowIds});
}

void TdmData::openKept(bool once)
{
    const auto hit = m_kept.constFind(keptKey());
    if (hit != m_kept.constEnd()) {
        m_query.m_fields = hit->fields;
        m_query.m_types = hit->types;
        m_query.m_rows = hit->rows;
        m_query.m_rowIds = hit->rowIds;
        m_query.m_active = true;
        return;
    }
    m_query.open(once);
    keep();
}

// The tables of the newest publication, as it lists them.
QStringList TdmData::publishedTables()
{
    QSqlQuery q(adonData());
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT tables FROM %1 ORDER BY id DESC LIMIT 1").arg(ServerSchema::kPublicationTable)))
        throw TarquillError(errorText(q.lastError()));
    if (!q.next())
        return {};
    return QJsonDocument::fromJson(q.value(0).toString().toUtf8()).object().keys();
}

void TdmData::readWholePublication()
{
    // Only this reading, never the query it serves, is traced.
    struct TQuiet
    {
        TdmData &dm;
        std::function<void(const QString &)> saved = std::exchange(dm.Trace, nullptr);
        ~TQuiet() { dm.Trace = std::move(saved); }
    } quiet{*this};
    for (int attempt = 1;; ++attempt) {
        QStringList tables;
        for (const QString &table : publishedTables()) {
            if (!m_compiled.contains(table))
                tables << table;
        }
        readTogether(tables);
        // Unchanged record: nothing was published or changed in between,
        // so every table read belongs to the publication it names.
        const QString stamp = publicationStamp();
        if (stamp == m_stamp) {
            m_wholePublication = true;
            return;
        }
        dropReadings();
        m_stamp = stamp;
        if (attempt == kReadAttempts)
            throw TarquillError(QStringLiteral("服务器上的标准在读取时一再改变（已试 %1 次），请稍后再查询！").arg(attempt));
    }
}

// The tables in one round trip: every read in one batch of statements, each
// as a set operation, since the driver asks the catalogue about every
// result that comes straight from a table. Whatever that cannot read is
// read table by table; a table the server lost is said by the query that
// needs it.
void TdmData::readTogether(const QStringList &tables)
{
    QString text;
    for (const QString &table : tables) {
        const QString name = QuoteIdentifier(table);
        text += QStringLiteral("SELECT * FROM %1 UNION ALL SELECT * FROM %1 WHERE false ORDER BY %2;\n")
                    .arg(name, QuoteIdentifier(m_query.m_orderColumn));
    }
    qsizetype read = 0;
    if (!tables.isEmpty()) {
        QSqlQuery query(adonData());
        query.setForwardOnly(true);
        if (query.exec(text)) {
            do {
                const QString &table = tables.at(read);
                m_query.close(table, selectText(QStringLiteral("*"), table, QString(), QString()), {}, QString());
                m_query.readResult(query);
                keep();
                compileResult(table);
            } while (++read < tables.size() && query.nextResult());
        }
    }
    for (; read < tables.size(); ++read) {
        try {
            compile(tables.at(read));
        } catch (const TarquillError &) {
        }
    }
}

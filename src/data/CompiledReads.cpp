// The data module's compiled tables: read once with "SELECT *" as the
// shared query reads them, with what the database needs to compare a key
// the way the shared query's "WHERE key = :A" does.

#include "base/Errors.h"
#include "data/SqliteReading.h"
#include "data/UnitDM.h"

#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

std::shared_ptr<const TCompiledTable> TdmData::Compiled(const QString &Table)
{
    CheckCurrent();
    // Without a scope every read is the only one of its query.
    if (!KeepsReadings() && m_scopeDepth == 0)
        ++m_scopeSerial;
    const auto current = [&](const TCompiledEntry &entry) {
        return entry.table && (KeepsReadings() || entry.scope == m_scopeSerial);
    };
    for (const TRecent &recent : m_recent) {
        if (recent.name == Table && current(recent.entry))
            return recent.entry.table;
    }
    const auto hit = m_compiled.constFind(Table);
    TCompiledEntry entry =
        hit != m_compiled.constEnd() && current(hit.value()) ? hit.value() : TCompiledEntry{compile(Table), m_scopeSerial};
    TRecent &slot = m_recent[m_recentNext];
    m_recentNext = (m_recentNext + 1) % m_recent.size();
    slot = TRecent{Table, std::move(entry)};
    return slot.entry.table;
}

std::shared_ptr<const TCompiledTable> TdmData::compile(const QString &table)
{
    // As OpenQuery("*", table) reads, but the catalogue is asked only when
    // the read fails, to say why as OpenQuery says it: a whole publication
    // is read at once, without a round trip more per table.
    m_query.close(table, selectText(QStringLiteral("*"), table, QString(), QString()), {}, QString());
    try {
        if (KeepsReadings())
            openKept(true);
        else
            m_query.open(true);
    } catch (const TarquillError &) {
        checkNames(table, {});
        throw;
    }
    return compileResult(table);
}

// The shared query's result set, compiled and kept.
std::shared_ptr<const TCompiledTable> TdmData::compileResult(const QString &table)
{
    auto compiled = std::make_shared<const TCompiledTable>(table, m_query.m_fields, m_query.m_rows, affinities(table));
    m_compiled.insert(table, TCompiledEntry{compiled, m_scopeSerial});
    return compiled;
}

QVector<TColumnAffinity> TdmData::affinities(const QString &table)
{
    const QStringList &fields = m_query.m_fields;
    QVector<TColumnAffinity> result(fields.size(), TColumnAffinity::None);
    if (!m_onServer) {
        // SQLite: each column's declared type.
        QSqlQuery info(adonData());
        if (info.exec(QStringLiteral("PRAGMA table_info(%1)").arg(QuoteIdentifier(table)))) {
            bool any = false;
            while (info.next()) {
                const qsizetype at = fields.indexOf(info.value(1).toString());
                if (at >= 0)
                    result[at] = DeclaredAffinity(info.value(2).toString());
                any = true;
            }
            if (any)
                return result;
        }
    }
    // A server compares with each column's own type.
    for (qsizetype i = 0; i < fields.size(); ++i) {
        const QMetaType type = m_query.m_types.value(i);
        const bool number = type.id() == QMetaType::Double || type.id() == QMetaType::Float
                            || type.id() == QMetaType::Int || type.id() == QMetaType::LongLong
                            || type.id() == QMetaType::UInt || type.id() == QMetaType::ULongLong;
        result[i] = number ? TColumnAffinity::ServerNumber : TColumnAffinity::ServerText;
    }
    return result;
}

std::optional<double> TdmData::KeyAsNumber(TColumnAffinity affinity, double v)
{
    switch (affinity) {
    case TColumnAffinity::Numeric:
        if (!m_sqliteReading)
            m_sqliteReading = std::make_unique<TSqliteReading>();
        return m_sqliteReading->KeyNumber(v);
    case TColumnAffinity::ServerNumber:
        return ServerReads(v);
    case TColumnAffinity::Text:
    case TColumnAffinity::None:
    case TColumnAffinity::ServerText:
        break;
    }
    return std::nullopt;
}

std::optional<double> TdmData::TextAsNumber(TColumnAffinity affinity, const QString &text)
{
    switch (affinity) {
    case TColumnAffinity::Numeric:
        if (!m_sqliteReading)
            m_sqliteReading = std::make_unique<TSqliteReading>();
        return m_sqliteReading->Number(text);
    case TColumnAffinity::ServerNumber:
        return PlainNumber(text);
    case TColumnAffinity::Text:
    case TColumnAffinity::None:
    case TColumnAffinity::ServerText:
        break;
    }
    return std::nullopt;
}

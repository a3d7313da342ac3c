#include "data/SqliteReading.h"

#include "base/Errors.h"
#include "base/NumberText.h"

#include <bit>
#include <cmath>
#include <sqlite3.h>

namespace {

// The keys of a database are few; a caller with ever new ones must not
// grow memory without end.
constexpr qsizetype kKeptLimit = 65536;

} // namespace

TSqliteReading::TSqliteReading()
{
    // A column of NUMERIC affinity converts what is stored in it exactly as
    // a comparison converts a text bound against such a column.
    const auto fail = [this](const char *what) {
        const QString reason = m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QStringLiteral("内存不足");
        throw TarquillError(QStringLiteral("SQLite 不可用（%1）：%2").arg(QLatin1String(what), reason));
    };
    if (sqlite3_open_v2(":memory:", &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
        fail("open");
    if (sqlite3_exec(m_db, "CREATE TABLE n (k INTEGER PRIMARY KEY, x NUMERIC)", nullptr, nullptr, nullptr) != SQLITE_OK)
        fail("create");
    if (sqlite3_prepare_v2(m_db, "INSERT OR REPLACE INTO n VALUES (1, ?1)", -1, &m_store, nullptr) != SQLITE_OK)
        fail("insert");
    if (sqlite3_prepare_v2(m_db, "SELECT x FROM n WHERE k = 1", -1, &m_read, nullptr) != SQLITE_OK)
        fail("select");
}

TSqliteReading::~TSqliteReading()
{
    sqlite3_finalize(m_store);
    sqlite3_finalize(m_read);
    sqlite3_close(m_db);
}

std::optional<double> TSqliteReading::Number(const QString &text)
{
    const auto hit = m_texts.constFind(text);
    if (hit != m_texts.constEnd())
        return hit.value();
    if (m_texts.size() >= kKeptLimit)
        m_texts.clear();
    return m_texts.insert(text, read(text)).value();
}

std::optional<double> TSqliteReading::read(const QString &text)
{
    sqlite3_reset(m_store);
    sqlite3_bind_text16(m_store, 1, text.utf16(), static_cast<int>(text.size() * 2), SQLITE_TRANSIENT);
    const int stored = sqlite3_step(m_store);
    sqlite3_clear_bindings(m_store);
    sqlite3_reset(m_read);
    if (stored != SQLITE_DONE || sqlite3_step(m_read) != SQLITE_ROW)
        throw TarquillError(QStringLiteral("SQLite 无法读取数值：%1").arg(QString::fromUtf8(sqlite3_errmsg(m_db))));
    std::optional<double> number;
    const int type = sqlite3_column_type(m_read, 0);
    if (type == SQLITE_INTEGER || type == SQLITE_FLOAT)
        number = sqlite3_column_double(m_read, 0);
    sqlite3_reset(m_read);
    return number;
}

std::optional<double> TSqliteReading::KeyNumber(double v)
{
    // A whole number of up to 15 digits is printed and read back exactly.
    if (v == std::trunc(v) && std::fabs(v) < 1e15)
        return v == 0 ? 0.0 : v;
    const quint64 bits = std::bit_cast<quint64>(v);
    const auto hit = m_keys.constFind(bits);
    if (hit != m_keys.constEnd())
        return hit.value();
    if (m_keys.size() >= kKeptLimit)
        m_keys.clear();
    return m_keys.insert(bits, read(FloatToStr(v))).value();
}

#pragma once

#include <QHash>
#include <QString>
#include <optional>

struct sqlite3;
struct sqlite3_stmt;

// SQLite's own reading of a text it compares with a column of numeric
// affinity ("D = :A" with A bound as text): a number where SQLite takes the
// text for one, by SQLite's own conversion (which is not always the nearest
// double), else none. Asks a private in-memory database, so it works
// whichever way the standards are reached.
class TSqliteReading
{
public:
    TSqliteReading();
    ~TSqliteReading();
    TSqliteReading(const TSqliteReading &) = delete;
    TSqliteReading &operator=(const TSqliteReading &) = delete;

    // Both kept for the next time.
    std::optional<double> Number(const QString &text);
    // The reading of FloatToStr(v).
    std::optional<double> KeyNumber(double v);

private:
    std::optional<double> read(const QString &text);

    sqlite3 *m_db = nullptr;
    sqlite3_stmt *m_store = nullptr;
    sqlite3_stmt *m_read = nullptr;
    QHash<quint64, std::optional<double>> m_keys;
    QHash<QString, std::optional<double>> m_texts;
};

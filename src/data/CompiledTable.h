#pragma once

// A standards table read whole and kept in the form the lookups read: keys
// and column names as numbers and as the texts the lookups compare, cells
// as doubles with empty cells marked, rows in the table's natural order.
// The lookups and coefficient reads run on it without building, running or
// parsing a query and without converting a number to text or back.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <optional>
#include <vector>

// How the database compares a column with a value bound as text, as the
// shared query binds every key ("WHERE key = :A").
enum class TColumnAffinity : quint8 {
    Numeric, // SQLite INTEGER, REAL, NUMERIC: a text that reads as a number compares as that number
    Text,    // SQLite TEXT: as text
    None,    // SQLite BLOB or no declared type: a stored number never equals text
    ServerNumber, // PostgreSQL double precision: the text is read as a number
    ServerText,   // PostgreSQL text: as text
};

// SQLite's rules for the affinity of a declared column type.
TColumnAffinity DeclaredAffinity(const QString &declaredType);

// The number that FloatToStr(v) reads back as through StrToFloat (15
// significant digits); none when that text is no number (not finite).
std::optional<double> RoundTrip(double v);

// What a PostgreSQL server reads the text FloatToStr(v) as: RoundTrip, and
// "INF", "-INF", "NAN" as themselves.
double ServerReads(double v);

// A text in plain decimal notation (ASCII blanks around it allowed) as a
// number; none for any other text. A server reads such a text the same.
std::optional<double> PlainNumber(const QString &text);

struct TCompiledCell
{
    enum Kind : quint8 { Null, Number, Text, Other };
    double number = 0;    // Number: the value; Text, Other: what it reads as (readsAsNumber)
    qint32 text = -1;     // Text, Other: its text (QVariant::toString) among the table's texts, each once
    Kind kind = Null;
    bool readsAsNumber = false; // Text, Other: StrToFloat takes the text
};

struct TCompiledColumn
{
    QString name;
    TColumnAffinity affinity = TColumnAffinity::None;
    bool hasText = false;          // some cell holds text (or another non-number)
    std::optional<int> asInt;      // StrToInt(name)
    std::optional<double> asFloat; // StrToFloat(name)
};

class TCompiledTable
{
public:
    // fields and rows as the shared query reads "SELECT *" (natural order);
    // affinities by field, as the database compares each column.
    TCompiledTable(const QString &table, const QStringList &fields, const QVector<QVector<QVariant>> &rows,
                   const QVector<TColumnAffinity> &affinities);

    const QString &Table() const { return m_table; }
    int RowCount() const { return m_rowCount; }
    int FieldCount() const { return static_cast<int>(m_columns.size()); }
    const TCompiledColumn &Column(int index) const { return m_columns[static_cast<size_t>(index)]; }
    const TCompiledCell &Cell(int row, int column) const
    {
        return m_cells[static_cast<size_t>(row) * m_columns.size() + static_cast<size_t>(column)];
    }
    const QString &Text(const TCompiledCell &cell) const { return m_texts[cell.text]; }

    // The first field of that name, letter case ignored; -1 when none.
    int FieldIndex(const QString &name) const;
    // The first field named FloatToStr(c), letter case ignored; -1 when none.
    int NumberedField(double c) const;

    // The text's place among the table's texts (equal texts, equal places);
    // -1 when no cell holds it.
    int TextId(const QString &text) const;

    // Whether the database's "column = :A" holds for the cell, with a text
    // bound to A: textId is its TextId, asNumber what the database reads it
    // as where the column holds numbers (TdmData::KeyAsNumber,
    // TextAsNumber), none where it stays text. None when only the server
    // can tell (it refuses a text that is no number for a column of
    // numbers).
    std::optional<bool> Matches(int row, int column, int textId, const std::optional<double> &asNumber) const;

private:
    QString m_table;
    int m_rowCount = 0;
    std::vector<TCompiledColumn> m_columns;
    std::vector<TCompiledCell> m_cells; // row by row
    QStringList m_texts;
    std::vector<std::pair<double, int>> m_numbered; // a field named FloatToStr(x): x and its index, first ones
};

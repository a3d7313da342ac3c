#pragma once

// The steps of the lookups, written once for any result set: the shared
// query (SharedRows.h) or a compiled table (CompiledRows.h). Both give the
// same operations with the same faults, so both paths scan, step past empty
// cells, fault, trace and report used cells alike. A source opens the
// result sets: OpenAll(table) reads a whole table, OpenKeyed(...) the rows
// whose key columns equal the values as the database compares them. The
// trace speaks the planner's words (LookupWords.h), naming each axis as the
// data module's AxisWords says.
//
// A result set offers, on its current record (the last one once past the
// end): IsEmpty, First, Next, Eof, FieldCount, FieldName (faulting outside
// the fields), RequireField (a missing field is the table's fault), IsNull,
// AsFloat (a text that is no number is the table's fault), NameAsInt and
// NameAsFloat (a field's name as a number, with the reason when it is none),
// NumberedField (the field named FloatToStr(c)), Locate (the first record
// whose field equals a key as the shared query's Locate compares it),
// RowDescription, Table and Fault.

#include "base/Errors.h"
#include "base/Interpolate.h"
#include "base/NumberText.h"
#include "data/LookupWords.h"
#include "data/UnitDM.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

namespace lookup {

inline QString num(double v) { return FloatToStr(v); }

// Interpolates. Keys that leave nothing to interpolate between (all 0) are
// the table's fault; a result too large for a double travels on as an
// overflow. what() names the step; it is only made for a fault.
template <class What>
double traced(const QString &table, const What &what, double X, double X1, double X2, double Y1, double Y2)
{
    double result = 0;
    try {
        result = Interpolate(X, X1, X2, Y1, Y2);
    } catch (const TOverflowError &) {
        throw;
    } catch (const TarquillError &e) {
        throw TarquillError(DatabaseFaultText(QStringLiteral("表“%1”%2无法插值：键 %3 与 %4")
                                                  .arg(table, what(), num(X1), num(X2))),
                            e.message());
    }
    if (!std::isfinite(result) || result < 0)
        throw TarquillError(
            DatabaseFaultText(QStringLiteral("表“%1”%2算得 %3，不是非负数").arg(table, what(), num(result))));
    return result;
}

// Says an interpolation as its formula, after `lead`; nothing where the
// input lies on a key.
inline void sayFormula(TdmData &dm, const QString &lead, double X, double X1, double X2, double Y1, double Y2,
                       double result)
{
    if (!dm.Tracing())
        return;
    const QString formula = FormulaWords(X, X1, X2, Y1, Y2, result);
    if (!formula.isEmpty())
        dm.TraceLine(lead + formula);
}

// The table a lookup reads, captioned with what its axes hold, and where
// the inputs lie among its keys.
inline void sayTable(TdmData &dm, const QString &table, const QStringList &keyColumns, bool grid,
                     const QStringList &brackets)
{
    if (!dm.Tracing())
        return;
    QList<TAxisWords> rows;
    for (const QString &k : keyColumns)
        rows << dm.WordsOf(table, k);
    const std::optional<TAxisWords> columns = grid ? std::optional(dm.WordsOf(table, QString())) : std::nullopt;
    dm.TraceLine(QStringLiteral("查“%1”表（%2）").arg(table, TableCaption(rows, columns)));
    // A bracket that says how the time follows has a comma of its own.
    const bool commas = std::any_of(brackets.begin(), brackets.end(),
                                    [](const QString &b) { return b.contains(QStringLiteral("，")); });
    dm.TraceLine(QStringLiteral("  ") + brackets.join(commas ? QStringLiteral("；") : QStringLiteral("，")));
}

// While alive, nothing is said: a row read again says what it said before.
class TMuted
{
public:
    TMuted(TdmData &dm, bool mute) : m_dm(dm)
    {
        if (mute)
            m_saved = std::exchange(dm.Trace, nullptr);
    }
    ~TMuted()
    {
        if (m_saved)
            m_dm.Trace = std::move(m_saved);
    }
    TMuted(const TMuted &) = delete;
    TMuted &operator=(const TMuted &) = delete;

private:
    TdmData &m_dm;
    std::function<void(const QString &)> m_saved;
};

// Scans the rows in natural order for the keys on either side of X.
template <class Rows>
void findRowBracket(TdmData &dm, Rows &q, const QString &keyColumn, double &RowLow, double &RowHigh, double X)
{
    if (q.IsEmpty())
        q.Fault(QStringLiteral("没有数据行"));
    const int field = q.RequireField(keyColumn);
    // An empty key would read as 0 and bracket silently wrong.
    const auto key = [&]() {
        if (q.IsNull(field))
            q.Fault(QStringLiteral("中 %1的键“%2”为空").arg(q.RowDescription(), keyColumn));
        return q.AsFloat(field);
    };
    q.First();
    // Below the first key the time shrinks in proportion (through 0): an
    // answer outside the table as much as one past its last key.
    const double first = key();
    const bool below = first > X;
    while (!q.Eof()) {
        const double v = key();
        if (v < X) {
            RowLow = v;
            q.Next();
        } else if (v > X) {
            RowHigh = v;
            break;
        } else {
            RowLow = v;
            RowHigh = v;
            break;
        }
    }
    if (RowHigh == 0)
        RowHigh = key();
    if (X > RowHigh)
        dm.NoteBeyondTable(AboveTableWords(dm.WordsOf(q.Table(), keyColumn), X, q.Table(), first, RowHigh));
    else if (below)
        dm.NoteBeyondTable(BelowTableWords(dm.WordsOf(q.Table(), keyColumn), X, q.Table(), first));
}

// Scans the numeric column names from field StartIndex on.
template <class Rows>
void findColumnBracket(TdmData &dm, Rows &q, double &ColLow, double &ColHigh, int StartIndex, double X)
{
    if (StartIndex >= q.FieldCount())
        q.Fault(QStringLiteral("没有数值列"));
    const auto column = [&q](int i) {
        QString why;
        if (const std::optional<int> c = q.NameAsInt(i, why))
            return *c;
        q.Fault(QStringLiteral("的列名“%1”不是整数").arg(ShortText(q.FieldName(i))), why);
    };
    int i = StartIndex;
    for (; i < q.FieldCount(); ++i) {
        const int c = column(i);
        if (c < X) {
            ColLow = c;
        } else if (c > X) {
            ColHigh = c;
            break;
        } else {
            ColHigh = c;
            ColLow = c;
            break;
        }
    }
    if (ColHigh == 0)
        ColHigh = column(i - 1);
    if (X > ColHigh)
        dm.NoteBeyondTable(
            AboveTableWords(dm.WordsOf(q.Table(), QString()), X, q.Table(), column(StartIndex), ColHigh));
    else if (X < column(StartIndex))
        dm.NoteBeyondTable(BelowTableWords(dm.WordsOf(q.Table(), QString()), X, q.Table(), column(StartIndex)));
}

// One side of readColumnPair: the cell at the field named after the
// remembered column, else the nearest non-empty one to its left (not below
// MinIndex), else to its right.
template <class Rows>
void readSide(Rows &q, double remembered, double &col, double &val, int MinIndex)
{
    const int start = q.NumberedField(remembered);
    if (start < 0)
        q.Fault(QStringLiteral("没有列“%1”").arg(num(remembered)),
                QStringLiteral("List index out of bounds (%1)").arg(start));
    if (q.IsEmpty())
        q.Fault(QStringLiteral("中没有 %1").arg(q.RowDescription()));
    // A cell is a time: empty (0) means no value, below 0 is no time at all.
    const auto cell = [&q](int p) {
        const double v = q.AsFloat(p);
        if (v < 0)
            q.Fault(QStringLiteral("中 %1、列“%2”的值 %3 为负数").arg(q.RowDescription(), q.FieldName(p), num(v)));
        return v;
    };
    const auto columnOf = [&q](int p) {
        QString why;
        if (const std::optional<double> c = q.NameAsFloat(p, why))
            return *c;
        q.Fault(QStringLiteral("中 %1在列“%2”之前没有非空的格，而列名“%3”不是数字")
                    .arg(q.RowDescription(), q.FieldName(p - 1), ShortText(q.FieldName(p))),
                why);
    };
    int p = start;
    val = cell(p);
    while (val == 0 && p > MinIndex) {
        --p;
        val = cell(p);
        col = columnOf(p);
    }
    if (val == 0 && p == MinIndex) {
        p = start;
        val = cell(p);
        while (val == 0) {
            if (p + 1 >= q.FieldCount())
                q.Fault(QStringLiteral("中 %1从列“%2”起没有非空的格").arg(q.RowDescription(), q.FieldName(MinIndex)),
                        QStringLiteral("List index out of bounds (%1)").arg(p + 1));
            ++p;
            val = cell(p);
            col = columnOf(p);
        }
    }
}

// Reads the cells at ColLow and ColHigh of the current record, stepping past
// empty cells; the columns actually used replace ColLow and ColHigh.
template <class Rows>
void readColumnPair(Rows &q, double &ColLow, double &ColHigh, double &ValLow, double RowKey, double &ValHigh,
                    int MinIndex)
{
    const double low = ColLow, high = ColHigh;
    if (RowKey == 0) {
        ValLow = 0;
        ValHigh = 0;
        return;
    }
    if (ColLow == 0)
        ValLow = 0;
    else
        readSide(q, low, ColLow, ValLow, MinIndex);
    readSide(q, high, ColHigh, ValHigh, MinIndex);
}

// Locates the rows whose keyColumn equals Key1 and Key2 and reads
// valueColumn from each (a miss keeps the current record; Key1 = 0 reads 0).
template <class Rows>
void readKeyedPair(Rows &q, const QString &keyColumn, const QString &valueColumn, double &Value1, double Key1,
                   double Key2, double &Value2)
{
    const auto value = [&]() {
        const double v = q.AsFloat(q.RequireField(valueColumn));
        if (v < 0)
            q.Fault(QStringLiteral("中 %1、列“%2”的值 %3 为负数").arg(q.RowDescription(), valueColumn, num(v)));
        return v;
    };
    if (Key1 == 0) {
        Value1 = 0;
    } else {
        q.Locate(keyColumn, Key1);
        Value1 = value();
    }
    q.Locate(keyColumn, Key2);
    Value2 = value();
}

// Opens one row of a grid and reads its bracketing cells along the columns.
template <class Source>
double readRow(TdmData &dm, Source &source, const QString &table, const QString &keyA, double valueA,
               const QString &keyB, double valueB, double rowKey, double Xc, double &ColLow, double &ColHigh,
               int MinIndex)
{
    auto q = source.OpenKeyed(table, keyA, valueA, keyB, valueB);
    double ValLow = 0, ValHigh = 0;
    const double askedLow = ColLow, askedHigh = ColHigh;
    readColumnPair(q, ColLow, ColHigh, ValLow, rowKey, ValHigh, MinIndex);
    if (dm.CellUsed && rowKey != 0) {
        TUsedCell cell{table, {keyA}, {valueA}, QString()};
        if (!keyB.isEmpty()) {
            cell.keyColumns << keyB;
            cell.keys << valueB;
        }
        if (ColLow != 0) {
            cell.column = num(ColLow);
            dm.UseCell(cell);
        }
        cell.column = num(ColHigh);
        dm.UseCell(cell);
    }
    const auto where = [&]() {
        QString text = keyA + QLatin1Char('=') + num(valueA);
        if (!keyB.isEmpty())
            text += QStringLiteral("，") + keyB + QLatin1Char('=') + num(valueB);
        return text;
    };
    // A row below the first key is no row of the table: its cells count 0,
    // as the bracket line says.
    if (dm.Tracing() && rowKey != 0) {
        const TAxisWords column = dm.WordsOf(table, QString());
        QString row = dm.WordsOf(table, keyA).name + QLatin1Char(' ') + num(valueA);
        if (!keyB.isEmpty())
            row += QStringLiteral("、") + dm.WordsOf(table, keyB).name + QLatin1Char(' ') + num(valueB);
        const auto cell = [&](double c, double v) { return QStringLiteral("%1 %2 为 %3").arg(column.name, num(c), num(v)); };
        QStringList cells;
        if (ColLow != 0 && ColLow != ColHigh)
            cells << cell(ColLow, ValLow);
        cells << cell(ColHigh, ValHigh);
        // Say where an empty cell moved the reading, since the columns used
        // carry over to the following rows.
        QStringList moved;
        if (askedLow != ColLow)
            moved << QStringLiteral("%1 %2 一格为空，改用 %3").arg(column.name, num(askedLow), num(ColLow));
        if (askedHigh != ColHigh)
            moved << QStringLiteral("%1 %2 一格为空，改用 %3").arg(column.name, num(askedHigh), num(ColHigh));
        dm.TraceLine(QStringLiteral("  %1 一行：%2%3")
                         .arg(row, cells.join(QStringLiteral("，")),
                              moved.isEmpty() ? QString() : QStringLiteral("（%1）").arg(moved.join(QStringLiteral("；")))));
    }
    const double V = traced(
        table, [&] { return QStringLiteral("沿列（%1）").arg(where()); }, Xc, ColLow, ColHigh, ValLow, ValHigh);
    if (rowKey != 0)
        sayFormula(dm, QStringLiteral("    "), Xc, ColLow, ColHigh, ValLow, ValHigh, V);
    return V;
}

// A list table: bracket X along bracketColumn, read "Hour" of the rows
// located by locateColumn, interpolate.
template <class Source>
double oneWay(TdmData &dm, Source &source, const QString &table, const QString &bracketColumn,
              const QString &locateColumn, double X)
{
    double RowLow = 0, RowHigh = 0;
    auto q = source.OpenAll(table);
    findRowBracket(dm, q, bracketColumn, RowLow, RowHigh, X);
    // The words are built only when someone listens: this is the hot path.
    if (dm.Tracing())
        sayTable(dm, table, {bracketColumn}, false,
                 {BracketWords(dm.WordsOf(table, bracketColumn), X, RowLow, RowHigh)});
    double Y1 = 0, Y2 = 0;
    const QString hour = QStringLiteral("Hour");
    readKeyedPair(q, locateColumn, hour, Y1, RowLow, RowHigh, Y2);
    if (dm.CellUsed) {
        if (RowLow != 0)
            dm.UseCell({table, {locateColumn}, {RowLow}, hour});
        dm.UseCell({table, {locateColumn}, {RowHigh}, hour});
    }
    if (dm.Tracing()) {
        const TAxisWords key = dm.WordsOf(table, bracketColumn);
        const auto value = [&](double k, double v) { return QStringLiteral("%1 %2 为 %3").arg(key.name, num(k), num(v)); };
        QStringList values;
        if (RowLow != 0 && RowLow != RowHigh)
            values << value(RowLow, Y1);
        values << value(RowHigh, Y2);
        dm.TraceLine(QStringLiteral("  ") + values.join(QStringLiteral("，")));
    }
    const double V = traced(
        table, [&] { return QStringLiteral("沿 %1").arg(bracketColumn); }, X, RowLow, RowHigh, Y1, Y2);
    sayFormula(dm, QStringLiteral("    "), X, RowLow, RowHigh, Y1, Y2, V);
    return V;
}

// A grid by one key: row input Xr along keyColumn, column input Xc along
// the numeric columns from StartIndex.
template <class Source>
double twoWay(TdmData &dm, Source &source, const QString &table, const QString &keyColumn, double Xr, double Xc,
              int StartIndex, int MinIndex)
{
    double RowLow = 0, RowHigh = 0, ColLow = 0, ColHigh = 0;
    {
        auto q = source.OpenAll(table);
        findRowBracket(dm, q, keyColumn, RowLow, RowHigh, Xr);
        findColumnBracket(dm, q, ColLow, ColHigh, StartIndex, Xc);
    }
    if (dm.Tracing())
        sayTable(dm, table, {keyColumn}, true,
                 {BracketWords(dm.WordsOf(table, keyColumn), Xr, RowLow, RowHigh),
                  BracketWords(dm.WordsOf(table, QString()), Xc, ColLow, ColHigh)});
    const double V1 =
        readRow(dm, source, table, keyColumn, RowLow, QString(), 0, RowLow, Xc, ColLow, ColHigh, MinIndex);
    double V2 = 0;
    {
        const TMuted again(dm, RowHigh == RowLow);
        V2 = readRow(dm, source, table, keyColumn, RowHigh, QString(), 0, RowHigh, Xc, ColLow, ColHigh, MinIndex);
    }
    const double V = traced(
        table, [&] { return QStringLiteral("沿 %1").arg(keyColumn); }, Xr, RowLow, RowHigh, V1, V2);
    if (dm.Tracing())
        sayFormula(dm, QStringLiteral("  沿%1：").arg(dm.WordsOf(table, keyColumn).name), Xr, RowLow, RowHigh, V1, V2,
                   V);
    return V;
}

// A grid by two keys (one row for every combination).
template <class Source>
double threeWay(TdmData &dm, Source &source, const QString &table, const QString &outerColumn, double Xouter,
                const QString &innerColumn, double Xinner, double Xc, int StartIndex, int MinIndex)
{
    double OuterLow = 0, OuterHigh = 0, InnerLow = 0, InnerHigh = 0, ColLow = 0, ColHigh = 0;
    {
        auto q = source.OpenAll(table);
        findRowBracket(dm, q, outerColumn, OuterLow, OuterHigh, Xouter);
        findRowBracket(dm, q, innerColumn, InnerLow, InnerHigh, Xinner);
        findColumnBracket(dm, q, ColLow, ColHigh, StartIndex, Xc);
    }
    const bool tracing = dm.Tracing();
    TAxisWords outerWords, innerWords;
    if (tracing) {
        outerWords = dm.WordsOf(table, outerColumn);
        innerWords = dm.WordsOf(table, innerColumn);
        sayTable(dm, table, {outerColumn, innerColumn}, true,
                 {BracketWords(outerWords, Xouter, OuterLow, OuterHigh),
                  BracketWords(innerWords, Xinner, InnerLow, InnerHigh),
                  BracketWords(dm.WordsOf(table, QString()), Xc, ColLow, ColHigh)});
    }
    // A corner whose keys an earlier corner had is read again unsaid. Below
    // the first outer key the low corners stand for outer key 0: they read as
    // zero, as a row of key 0 does along the inner key, so the time shrinks
    // in proportion to the outer size too.
    const auto corner = [&](double outer, double inner, bool again) {
        const TMuted muted(dm, again);
        return readRow(dm, source, table, outerColumn, outer, innerColumn, inner, outer == 0 ? 0 : inner, Xc,
                       ColLow, ColHigh, MinIndex);
    };
    const bool oneInner = InnerLow == InnerHigh, oneOuter = OuterLow == OuterHigh;
    const double T1 = corner(OuterLow, InnerLow, false);
    const double T2 = corner(OuterLow, InnerHigh, oneInner);
    const double T3 = corner(OuterHigh, InnerLow, oneOuter);
    const double T4 = corner(OuterHigh, InnerHigh, oneInner || oneOuter);
    const auto along = [&](double outer) {
        return [&, outer] { return QStringLiteral("沿 %1（%2=%3）").arg(innerColumn, outerColumn, num(outer)); };
    };
    const auto sayAlong = [&](double outer, double T_low, double T_high, double U) {
        if (tracing)
            sayFormula(dm, QStringLiteral("  沿%1（%2 %3）：").arg(innerWords.name, outerWords.name, num(outer)),
                       Xinner, InnerLow, InnerHigh, T_low, T_high, U);
    };
    const double U1 = traced(table, along(OuterLow), Xinner, InnerLow, InnerHigh, T1, T2);
    sayAlong(OuterLow, T1, T2, U1);
    const double U2 = traced(table, along(OuterHigh), Xinner, InnerLow, InnerHigh, T3, T4);
    if (!oneOuter)
        sayAlong(OuterHigh, T3, T4, U2);
    const double U = traced(
        table, [&] { return QStringLiteral("沿 %1").arg(outerColumn); }, Xouter, OuterLow, OuterHigh, U1, U2);
    if (tracing)
        sayFormula(dm, QStringLiteral("  沿%1：").arg(outerWords.name), Xouter, OuterLow, OuterHigh, U1, U2, U);
    return U;
}

} // namespace lookup

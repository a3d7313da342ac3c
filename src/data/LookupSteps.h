#pragma once

// The steps of the lookups, written once for any result set: the shared
// query (SharedRows.h) or a compiled table (CompiledRows.h). Both give the
// same operations with the same faults, so both paths scan, step past empty
// cells, fault, trace and report used cells alike. A source opens the
// result sets: OpenAll(table) reads a whole table, OpenKeyed(...) the rows
// whose key columns equal the values as the database compares them; each
// traces its read as OpenQuery does.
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
#include "data/UnitDM.h"

#include <cmath>

namespace lookup {

inline QString num(double v) { return FloatToStr(v); }

// Interpolates and, when someone listens, says what it did. Keys that leave
// nothing to interpolate between (all 0) are the table's fault; a result too
// large for a double travels on as an overflow. what() names the step; it
// is only made for a trace or a fault.
template <class What>
double traced(TdmData &dm, const QString &table, const What &what, double X, double X1, double X2, double Y1, double Y2)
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
    if (dm.Tracing()) {
        dm.TraceLine(QStringLiteral("  插值 %1：x=%2 在 (%3, %4) 与 (%5, %6) 之间 → %7")
                         .arg(what(), num(X), num(X1), num(Y1), num(X2), num(Y2), num(result)));
    }
    return result;
}

inline void traceBracket(TdmData &dm, const QString &what, double X, double low, double high)
{
    if (dm.Tracing())
        dm.TraceLine(QStringLiteral("  %1 %2 的括号：%3 … %4").arg(what, num(X), num(low), num(high)));
}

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
    const bool below = key() > X;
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
        dm.NoteBeyondTable(QStringLiteral("%1 %2 大于表“%3”中最大的 %1 %4")
                               .arg(keyColumn, num(X), q.Table(), num(RowHigh)));
    else if (below)
        dm.NoteBeyondTable(QStringLiteral("%1 %2 小于表“%3”中最小的 %1 %4")
                               .arg(keyColumn, num(X), q.Table(), num(RowHigh)));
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
        dm.NoteBeyondTable(QStringLiteral("%1 大于表“%2”中最大的列 %3").arg(num(X), q.Table(), num(ColHigh)));
    else if (X < column(StartIndex))
        dm.NoteBeyondTable(
            QStringLiteral("%1 小于表“%2”中最小的列 %3").arg(num(X), q.Table(), num(column(StartIndex))));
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
    if (dm.Tracing()) {
        // Say where an empty cell moved the reading, since the columns used
        // carry over to the following rows.
        QString moved;
        if (askedLow != ColLow)
            moved += QStringLiteral("；列 %1 为空，改用列 %2").arg(num(askedLow), num(ColLow));
        if (askedHigh != ColHigh)
            moved += QStringLiteral("；列 %1 为空，改用列 %2").arg(num(askedHigh), num(ColHigh));
        if (rowKey == 0)
            moved += QStringLiteral("；键为 0，两格都计 0");
        dm.TraceLine(QStringLiteral("  行 %1：列 %2 的值 %3，列 %4 的值 %5%6")
                         .arg(where(), num(ColLow), num(ValLow), num(ColHigh), num(ValHigh), moved));
    }
    return traced(
        dm, table, [&] { return QStringLiteral("沿列（%1）").arg(where()); }, Xc, ColLow, ColHigh, ValLow, ValHigh);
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
    traceBracket(dm, bracketColumn, X, RowLow, RowHigh);
    double Y1 = 0, Y2 = 0;
    const QString hour = QStringLiteral("Hour");
    readKeyedPair(q, locateColumn, hour, Y1, RowLow, RowHigh, Y2);
    if (dm.CellUsed) {
        if (RowLow != 0)
            dm.UseCell({table, {locateColumn}, {RowLow}, hour});
        dm.UseCell({table, {locateColumn}, {RowHigh}, hour});
    }
    if (dm.Tracing()) {
        dm.TraceLine(QStringLiteral("  %1=%2 的 Hour %3，%1=%4 的 Hour %5")
                         .arg(locateColumn, num(RowLow), num(Y1), num(RowHigh), num(Y2)));
    }
    return traced(
        dm, table, [&] { return QStringLiteral("沿 %1").arg(bracketColumn); }, X, RowLow, RowHigh, Y1, Y2);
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
    traceBracket(dm, keyColumn, Xr, RowLow, RowHigh);
    traceBracket(dm, QStringLiteral("列"), Xc, ColLow, ColHigh);
    const double V1 =
        readRow(dm, source, table, keyColumn, RowLow, QString(), 0, RowLow, Xc, ColLow, ColHigh, MinIndex);
    const double V2 =
        readRow(dm, source, table, keyColumn, RowHigh, QString(), 0, RowHigh, Xc, ColLow, ColHigh, MinIndex);
    return traced(
        dm, table, [&] { return QStringLiteral("沿 %1").arg(keyColumn); }, Xr, RowLow, RowHigh, V1, V2);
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
    traceBracket(dm, outerColumn, Xouter, OuterLow, OuterHigh);
    traceBracket(dm, innerColumn, Xinner, InnerLow, InnerHigh);
    traceBracket(dm, QStringLiteral("列"), Xc, ColLow, ColHigh);
    // Below the first outer key the low corners stand for outer key 0: they
    // read as zero, as a row of key 0 does along the inner key, so the time
    // shrinks in proportion to the outer size too.
    const auto corner = [&](double outer, double inner) {
        return readRow(dm, source, table, outerColumn, outer, innerColumn, inner, outer == 0 ? 0 : inner, Xc,
                       ColLow, ColHigh, MinIndex);
    };
    const double T1 = corner(OuterLow, InnerLow);
    const double T2 = corner(OuterLow, InnerHigh);
    const double T3 = corner(OuterHigh, InnerLow);
    const double T4 = corner(OuterHigh, InnerHigh);
    const auto along = [&](double outer) {
        return [&, outer] { return QStringLiteral("沿 %1（%2=%3）").arg(innerColumn, outerColumn, num(outer)); };
    };
    const double U1 = traced(dm, table, along(OuterLow), Xinner, InnerLow, InnerHigh, T1, T2);
    const double U2 = traced(dm, table, along(OuterHigh), Xinner, InnerLow, InnerHigh, T3, T4);
    return traced(
        dm, table, [&] { return QStringLiteral("沿 %1").arg(outerColumn); }, Xouter, OuterLow, OuterHigh, U1, U2);
}

} // namespace lookup

#include "data/Lookups.h"

#include "base/Errors.h"
#include "base/NumberText.h"
#include "base/Interpolate.h"
#include "data/UnitDM.h"

#include <cmath>

namespace {

QString num(double v) { return FloatToStr(v); }

// Interpolates and, when someone listens, says what it did. Keys that leave
// nothing to interpolate between (all 0) are the table's fault; a result too
// large for a double travels on as an overflow.
double traced(TdmData &dm, const QString &table, const QString &what, double X, double X1, double X2, double Y1,
              double Y2)
{
    double result = 0;
    try {
        result = Interpolate(X, X1, X2, Y1, Y2);
    } catch (const TOverflowError &) {
        throw;
    } catch (const TarquillError &e) {
        throw TarquillError(DatabaseFaultText(QStringLiteral("表“%1”%2无法插值：键 %3 与 %4")
                                                  .arg(table, what, num(X1), num(X2))),
                            e.message());
    }
    if (!std::isfinite(result) || result < 0)
        throw TarquillError(DatabaseFaultText(QStringLiteral("表“%1”%2算得 %3，不是非负数").arg(table, what, num(result))));
    if (dm.Tracing()) {
        dm.TraceLine(QStringLiteral("  插值 %1：x=%2 在 (%3, %4) 与 (%5, %6) 之间 → %7")
                         .arg(what, num(X), num(X1), num(Y1), num(X2), num(Y2), num(result)));
    }
    return result;
}

// One side of ReadColumnPair: the cell at the remembered column, else the
// nearest non-empty one to its left (not below MinIndex), else to its right.
void readSide(TSharedQuery &q, const QString &remembered, double &col, double &val, int MinIndex)
{
    const int start = q.FieldIndex(remembered);
    if (start < 0)
        q.Fault(QStringLiteral("没有列“%1”").arg(remembered),
                QStringLiteral("List index out of bounds (%1)").arg(start));
    if (q.IsEmpty())
        q.Fault(QStringLiteral("中没有 %1").arg(q.RowDescription()));
    // A cell is a time: empty (0) means no value, below 0 is no time at all.
    const auto cell = [&q](int p) {
        const double v = q.FieldAsFloat(p);
        if (v < 0)
            q.Fault(QStringLiteral("中 %1、列“%2”的值 %3 为负数").arg(q.RowDescription(), q.FieldName(p), num(v)));
        return v;
    };
    const auto columnOf = [&q](int p) {
        try {
            return StrToFloat(q.FieldName(p));
        } catch (const TarquillError &e) {
            q.Fault(QStringLiteral("中 %1在列“%2”之前没有非空的格，而列名“%3”不是数字")
                        .arg(q.RowDescription(), q.FieldName(p - 1), ShortText(q.FieldName(p))),
                    e.message());
        }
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

// Opens one row of a grid and reads its bracketing cells along the columns.
double readRow(TdmData &dm, const QString &table, const QString &keyA, double valueA, const QString &keyB,
               double valueB, double rowKey, double Xc, double &ColLow, double &ColHigh, int MinIndex)
{
    if (keyB.isEmpty())
        dm.OpenQuery(QStringLiteral("*"), table, keyA, num(valueA));
    else
        dm.OpenQuery(QStringLiteral("*"), table, keyA, num(valueA), keyB, num(valueB));
    double ValLow = 0, ValHigh = 0;
    const double askedLow = ColLow, askedHigh = ColHigh;
    ReadColumnPair(dm, ColLow, ColHigh, ValLow, rowKey, ValHigh, MinIndex);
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
    QString where = keyA + QLatin1Char('=') + num(valueA);
    if (!keyB.isEmpty())
        where += QStringLiteral("，") + keyB + QLatin1Char('=') + num(valueB);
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
                         .arg(where, num(ColLow), num(ValLow), num(ColHigh), num(ValHigh), moved));
    }
    return traced(dm, table, QStringLiteral("沿列（%1）").arg(where), Xc, ColLow, ColHigh, ValLow, ValHigh);
}

void traceBracket(TdmData &dm, const QString &what, double X, double low, double high)
{
    if (dm.Tracing())
        dm.TraceLine(QStringLiteral("  %1 %2 的括号：%3 … %4").arg(what, num(X), num(low), num(high)));
}

} // namespace

void FindRowBracket(TdmData &dm, const QString &keyColumn, double &RowLow, double &RowHigh, double X)
{
    TSharedQuery &q = dm.adoqData;
    if (q.IsEmpty())
        q.Fault(QStringLiteral("没有数据行"));
    // An empty key would read as 0 and bracket silently wrong.
    const auto key = [&]() {
        if (q.FieldByName(keyColumn).isNull())
            q.Fault(QStringLiteral("中 %1的键“%2”为空").arg(q.RowDescription(), keyColumn));
        return q.AsFloat(keyColumn);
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

void FindColumnBracket(TdmData &dm, double &ColLow, double &ColHigh, int StartIndex, double X)
{
    TSharedQuery &q = dm.adoqData;
    if (StartIndex >= q.FieldCount())
        q.Fault(QStringLiteral("没有数值列"));
    const auto column = [&q](int i) {
        try {
            return StrToInt(q.FieldName(i));
        } catch (const TarquillError &e) {
            q.Fault(QStringLiteral("的列名“%1”不是整数").arg(ShortText(q.FieldName(i))), e.message());
        }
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
        dm.NoteBeyondTable(QStringLiteral("%1 小于表“%2”中最小的列 %3").arg(num(X), q.Table(), num(column(StartIndex))));
}

void ReadColumnPair(TdmData &dm, double &ColLow, double &ColHigh, double &ValLow, double RowKey, double &ValHigh,
                    int MinIndex)
{
    TSharedQuery &q = dm.adoqData;
    const QString lowText = FloatToStr(ColLow);
    const QString highText = FloatToStr(ColHigh);
    if (RowKey == 0) {
        ValLow = 0;
        ValHigh = 0;
        return;
    }
    if (ColLow == 0)
        ValLow = 0;
    else
        readSide(q, lowText, ColLow, ValLow, MinIndex);
    readSide(q, highText, ColHigh, ValHigh, MinIndex);
}

void ReadKeyedPair(TdmData &dm, const QString &keyColumn, const QString &valueColumn, double &Value1, double Key1,
                   double Key2, double &Value2)
{
    TSharedQuery &q = dm.adoqData;
    const QString text1 = FloatToStr(Key1);
    const QString text2 = FloatToStr(Key2);
    const auto value = [&]() {
        const double v = q.AsFloat(valueColumn);
        if (v < 0)
            q.Fault(QStringLiteral("中 %1、列“%2”的值 %3 为负数").arg(q.RowDescription(), valueColumn, num(v)));
        return v;
    };
    if (Key1 == 0) {
        Value1 = 0;
    } else {
        q.Locate(keyColumn, text1);
        Value1 = value();
    }
    q.Locate(keyColumn, text2);
    Value2 = value();
}

double OneWayLookup(TdmData &dm, const QString &table, const QString &bracketColumn, const QString &locateColumn,
                    double X)
{
    double RowLow = 0, RowHigh = 0;
    dm.OpenQuery(QStringLiteral("*"), table);
    FindRowBracket(dm, bracketColumn, RowLow, RowHigh, X);
    traceBracket(dm, bracketColumn, X, RowLow, RowHigh);
    double Y1 = 0, Y2 = 0;
    ReadKeyedPair(dm, locateColumn, QStringLiteral("Hour"), Y1, RowLow, RowHigh, Y2);
    if (RowLow != 0)
        dm.UseCell({table, {locateColumn}, {RowLow}, QStringLiteral("Hour")});
    dm.UseCell({table, {locateColumn}, {RowHigh}, QStringLiteral("Hour")});
    if (dm.Tracing()) {
        dm.TraceLine(QStringLiteral("  %1=%2 的 Hour %3，%1=%4 的 Hour %5")
                         .arg(locateColumn, num(RowLow), num(Y1), num(RowHigh), num(Y2)));
    }
    return traced(dm, table, QStringLiteral("沿 %1").arg(bracketColumn), X, RowLow, RowHigh, Y1, Y2);
}

double TwoWayLookup(TdmData &dm, const QString &table, const QString &keyColumn, double Xr, double Xc,
                    int StartIndex, int MinIndex)
{
    double RowLow = 0, RowHigh = 0, ColLow = 0, ColHigh = 0;
    dm.OpenQuery(QStringLiteral("*"), table);
    FindRowBracket(dm, keyColumn, RowLow, RowHigh, Xr);
    FindColumnBracket(dm, ColLow, ColHigh, StartIndex, Xc);
    traceBracket(dm, keyColumn, Xr, RowLow, RowHigh);
    traceBracket(dm, QStringLiteral("列"), Xc, ColLow, ColHigh);
    const double V1 = readRow(dm, table, keyColumn, RowLow, QString(), 0, RowLow, Xc, ColLow, ColHigh, MinIndex);
    const double V2 = readRow(dm, table, keyColumn, RowHigh, QString(), 0, RowHigh, Xc, ColLow, ColHigh, MinIndex);
    return traced(dm, table, QStringLiteral("沿 %1").arg(keyColumn), Xr, RowLow, RowHigh, V1, V2);
}

double ThreeWayLookup(TdmData &dm, const QString &table, const QString &outerColumn, double Xouter,
                      const QString &innerColumn, double Xinner, double Xc, int StartIndex, int MinIndex)
{
    double OuterLow = 0, OuterHigh = 0, InnerLow = 0, InnerHigh = 0, ColLow = 0, ColHigh = 0;
    dm.OpenQuery(QStringLiteral("*"), table);
    FindRowBracket(dm, outerColumn, OuterLow, OuterHigh, Xouter);
    // Below the first outer key the low corners would be rows of key 0,
    // which no table has: the size lies outside the table.
    if (OuterLow == 0 && Xouter < OuterHigh)
        throw TarquillError(QStringLiteral("%1 %2 小于表“%3”中最小的 %1 %4，表中查不到！")
                                .arg(outerColumn, num(Xouter), table, num(OuterHigh)));
    FindRowBracket(dm, innerColumn, InnerLow, InnerHigh, Xinner);
    FindColumnBracket(dm, ColLow, ColHigh, StartIndex, Xc);
    traceBracket(dm, outerColumn, Xouter, OuterLow, OuterHigh);
    traceBracket(dm, innerColumn, Xinner, InnerLow, InnerHigh);
    traceBracket(dm, QStringLiteral("列"), Xc, ColLow, ColHigh);
    const auto corner = [&](double outer, double inner) {
        return readRow(dm, table, outerColumn, outer, innerColumn, inner, inner, Xc, ColLow, ColHigh, MinIndex);
    };
    const double T1 = corner(OuterLow, InnerLow);
    const double T2 = corner(OuterLow, InnerHigh);
    const double T3 = corner(OuterHigh, InnerLow);
    const double T4 = corner(OuterHigh, InnerHigh);
    const double U1 = traced(dm, table, QStringLiteral("沿 %1（%2=%3）").arg(innerColumn, outerColumn, num(OuterLow)),
                             Xinner, InnerLow, InnerHigh, T1, T2);
    const double U2 = traced(dm, table, QStringLiteral("沿 %1（%2=%3）").arg(innerColumn, outerColumn, num(OuterHigh)),
                             Xinner, InnerLow, InnerHigh, T3, T4);
    return traced(dm, table, QStringLiteral("沿 %1").arg(outerColumn), Xouter, OuterLow, OuterHigh, U1, U2);
}

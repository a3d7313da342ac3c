#include "LookupCheck.h"

#include "Builder.h"
#include "Layout.h"
#include "base/Errors.h"
#include "base/NumberText.h"
#include "data/Lookups.h"
#include "data/UnitDM.h"

#include <functional>

namespace {

// One input of a lookup: its name in reports, its points in ascending
// order, and the allow-list word that excuses a fall along it.
struct Axis
{
    QString name;
    QVector<double> points;
    QString allowWord;
};

// The table's values and, where asked, the midpoints between neighbours.
QVector<double> fine(QVector<double> values, bool midpoints = true)
{
    std::sort(values.begin(), values.end());
    values.erase(std::unique(values.begin(), values.end()), values.end());
    QVector<double> out;
    for (int i = 0; i < values.size(); ++i) {
        if (i > 0 && midpoints)
            out << (values[i - 1] + values[i]) / 2;
        out << values[i];
    }
    return out;
}

// Between two rows of a table without empty cells the lookup interpolates
// cells the cell rules have seen rise, so the keys themselves suffice;
// an empty cell makes the lookup step aside, which shows between keys.
bool hasEmptyCell(const CsvTable &t)
{
    for (const QStringList &row : t.rows) {
        for (const QString &cell : row) {
            if (cell.isEmpty())
                return true;
        }
    }
    return false;
}

QVector<double> keyValues(const CsvTable &t, const QString &column)
{
    const int field = t.header.indexOf(column);
    QVector<double> values;
    for (const QStringList &row : t.rows)
        values << StrToFloat(row.value(field));
    return fine(values, hasEmptyCell(t));
}

QVector<double> columnValues(const CsvTable &t, int start)
{
    QVector<double> values;
    for (int i = start; i < t.header.size(); ++i)
        values << StrToFloat(t.header[i]);
    return fine(values);
}

using Lookup = std::function<double(const QVector<double> &)>;

// Every point of the grid once; then, along each axis not allowed to fall,
// the first pair of neighbours whose answer falls.
void checkGrid(const QString &table, const QVector<Axis> &axes, const Lookup &lookup, const QStringList &allowed,
               QStringList &out)
{
    QVector<int> size;
    qsizetype total = 1;
    for (const Axis &a : axes) {
        size << a.points.size();
        total *= a.points.size();
    }
    const auto pointOf = [&](qsizetype index) {
        QVector<double> x;
        for (int a = axes.size() - 1; a >= 0; --a) {
            x.prepend(axes[a].points[index % size[a]]);
            index /= size[a];
        }
        return x;
    };
    QVector<double> values(total);
    for (qsizetype i = 0; i < total; ++i)
        values[i] = lookup(pointOf(i));
    QVector<qsizetype> strides(axes.size(), 1);
    for (int a = axes.size() - 2; a >= 0; --a)
        strides[a] = strides[a + 1] * size[a + 1];
    for (int a = 0; a < axes.size(); ++a) {
        const qsizetype stride = strides[a];
        if (allowed.contains(axes[a].allowWord) || allowed.contains(axes[a].name))
            continue;
        for (qsizetype i = 0; i < total; ++i) {
            if ((i / stride) % size[a] == size[a] - 1)
                continue;
            const double here = values[i], next = values[i + stride];
            // Interpolation may differ in the last bits; a fall is a fall of
            // at least a thousandth of a minute.
            if (next < here - 1e-3) {
                const QVector<double> x = pointOf(i);
                QStringList at;
                for (int b = 0; b < axes.size(); ++b) {
                    if (b != a)
                        at << axes[b].name + QLatin1Char(' ') + FloatToStr(x[b]);
                }
                out << QStringLiteral("%1: lookup falls as %2 grows from %3 to %4 (%5): %6 → %7 min")
                           .arg(table, axes[a].name, FloatToStr(x[a]), FloatToStr(pointOf(i + stride)[a]),
                                at.join(QStringLiteral(", ")), FloatToStr(here), FloatToStr(next));
                break;
            }
        }
    }
}

void checkTable(TdmData &dm, const CsvTable &t, const TWorkItem &item, const QStringList &allowed,
                QStringList &out)
{
    const QString key = QStringLiteral("key"), column = QStringLiteral("column");
    switch (item.lookup) {
    case TItemLookup::TwoWay: {
        const QString &k = item.keys[0];
        const Axis rows{k, keyValues(t, k), key};
        const Axis cols{QStringLiteral("列"), columnValues(t, 1), column};
        checkGrid(t.name, {rows, cols}, [&](const QVector<double> &x) {
            return TwoWayLookup(dm, t.name, k, x[0], x[1], 1, 1);
        }, allowed, out);
        break;
    }
    case TItemLookup::LongPlusShort:
    case TItemLookup::MeanOfThree: {
        // The program adds or averages lookups along single key columns:
        // each of them must rise on its own.
        const int start = KeyFields(item).size();
        QStringList keys;
        if (item.lookup == TItemLookup::MeanOfThree)
            keys = item.keys;
        else
            keys << (t.name.endsWith(QStringLiteral("（长）")) ? item.keys[0] : item.keys[1]);
        for (const QString &k : keys) {
            const Axis rows{k, keyValues(t, k), key};
            const Axis cols{QStringLiteral("列"), columnValues(t, start), column};
            checkGrid(t.name, {rows, cols}, [&](const QVector<double> &x) {
                return TwoWayLookup(dm, t.name, k, x[0], x[1], start, start);
            }, allowed, out);
        }
        break;
    }
    case TItemLookup::ThreeWay: {
        const QString &k1 = item.keys[0], &k2 = item.keys[1];
        const Axis outer{k1, keyValues(t, k1), key};
        const Axis inner{k2, keyValues(t, k2), key};
        const Axis cols{QStringLiteral("列"), columnValues(t, 2), column};
        checkGrid(t.name, {outer, inner, cols}, [&](const QVector<double> &x) {
            return ThreeWayLookup(dm, t.name, k1, x[0], k2, x[1], x[2], 2, 2);
        }, allowed, out);
        break;
    }
    case TItemLookup::OneWay: {
        const QString &bracket = item.keys.first(), &locate = item.keys.last();
        checkGrid(t.name, {Axis{bracket, keyValues(t, bracket), key}},
                  [&](const QVector<double> &x) { return OneWayLookup(dm, t.name, bracket, locate, x[0]); },
                  allowed, out);
        break;
    }
    case TItemLookup::NoStandard:
        break;
    }
}

} // namespace

QStringList CheckLookups(const Sources &sources, const QStringList &only)
{
    TSourcesDatabase database(sources);
    QStringList out;
    ForEachItemTable(sources.lists, [&](const QString &table, const TWorkItem &item) {
        if (!sources.standards.contains(table) || (!only.isEmpty() && !only.contains(table)))
            return;
        try {
            checkTable(database.Data(), sources.standards[table], item, AllowedFalls(sources, table), out);
        } catch (const TarquillError &e) {
            out << table + QStringLiteral(": lookup fails: ") + e.message();
        }
    });
    return out;
}

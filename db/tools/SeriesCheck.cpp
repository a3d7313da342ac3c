/*
 * Reports standard-time tables whose times barely rise as the work grows. For each table a work
 * item uses, checkTable builds series of (size, minutes) points, first along the key over the runs
 * from keyRuns, then along each row's numeric columns, keeping the upper half of each axis.
 * flatPair scans a series for a size and the first one at least kWorkGrowth times larger whose
 * time is under kLeastRise times as large. Each axis gives at most one line per table; an axis in
 * the allowed falls is skipped.
 */
#include "SeriesCheck.h"

#include "Layout.h"
#include "base/NumberText.h"

#include <algorithm>

namespace {

// Worked case: from size 20 the partner is the first size of 30 or more, and a time of 10.0 there
// must reach 10.3.
constexpr double kWorkGrowth = 1.5;
constexpr double kLeastRise = 1.03;

struct Point
{
    double size;
    double minutes;
};

// The middle one of the distinct values (the lower of the two middle ones).
double median(QVector<double> values)
{
    // Duplicates go before picking: {4, 2, 2, 8} gives 4, and {2, 4, 6, 8} gives the lower middle,
    // 4; an empty list gives 0.
    std::sort(values.begin(), values.end());
    values.erase(std::unique(values.begin(), values.end()), values.end());
    return values.isEmpty() ? 0 : values[(values.size() - 1) / 2];
}

// The first pair of the series (sizes ascending) whose time rises too
// little over a growth of the work by half or more.
std::optional<std::pair<Point, Point>> flatPair(const QVector<Point> &series)
{
    QVector<double> sizes;
    for (const Point &p : series)
        sizes << p.size;
    const double middle = median(sizes);
    // Each start is compared with its first partner only. Example: sizes 10, 20, 30, 40 at 5, 6,
    // 6.1, 7 min have middle 20; from 20 the partner is 30, and 6.1 < 1.03·6 = 6.18, so (20, 30)
    // is returned.
    for (int i = 0; i < series.size(); ++i) {
        if (series[i].size < middle)
            continue;
        for (int j = i + 1; j < series.size(); ++j) {
            if (series[j].size < kWorkGrowth * series[i].size)
                continue;
            if (series[j].minutes < kLeastRise * series[i].minutes)
                return std::make_pair(series[i], series[j]);
            break;
        }
    }
    return std::nullopt;
}

// An empty or unparsable cell reads as 0, which the series builders drop as having no time.
double number(const QString &text) { return text.isEmpty() ? 0 : text.toDouble(); }

QString describe(const std::pair<Point, Point> &p)
{
    return QStringLiteral("%1 → %2: %3 → %4 min")
        .arg(FloatToStr(p.first.size), FloatToStr(p.second.size), FloatToStr(p.first.minutes),
             FloatToStr(p.second.minutes));
}

// Rows grouped as the lookup walks them: one group, or one per first key
// of a two-key grid, and the sequences across the groups.
QVector<QVector<int>> keyRuns(const CsvTable &t, bool twoKeys)
{
    QVector<QVector<int>> groups;
    for (int r = 0; r < t.rows.size(); ++r) {
        if (groups.isEmpty() || (twoKeys && t.rows[r][0] != t.rows[r - 1][0]))
            groups.append(QVector<int>());
        groups.last() << r;
    }
    if (!twoKeys)
        return groups;
    // Across runs take the i-th row of each group, one per row of the first group: rows (10,1),
    // (10,2), (20,1), (20,2), (20,3) give groups [0,1], [2,3,4] and across runs [0,2], [1,3]; row
    // 4 joins none.
    QVector<QVector<int>> runs = groups;
    for (int i = 0; i < groups.first().size(); ++i) {
        QVector<int> across;
        for (const QVector<int> &g : groups) {
            if (i < g.size())
                across << g[i];
        }
        runs << across;
    }
    return runs;
}

void checkTable(const Sources &s, const CsvTable &t, const TWorkItem &item, QStringList &out)
{
    // A ragged or empty table is the cell rules' to report.
    if (t.rows.isEmpty())
        return;
    for (const QStringList &row : t.rows) {
        if (row.size() != t.header.size())
            return;
    }
    const QStringList allowed = AllowedFalls(s, t.name);
    const int start = KeyFields(item).size();
    const bool list = item.lookup == TItemLookup::OneWay;
    // A OneWay table checks only column start-1 along its key, with no column-middle filter, and
    // skips the column axis.
    const int first = list ? start - 1 : start;
    const int last = list ? start : int(t.header.size());
    // The key a run ascends by: the second key within a group of a grid.
    const bool twoKeys = item.lookup == TItemLookup::ThreeWay;
    const int sortKey = item.lookup == TItemLookup::LongPlusShort && t.name.endsWith(QStringLiteral("（短）")) ? 1 : 0;
    QVector<double> columns, keys;
    for (int c = start; c < t.header.size(); ++c)
        columns << t.header[c].toDouble();
    for (const QStringList &row : t.rows)
        keys << number(row[sortKey]);
    const double middleColumn = median(columns), middleKey = median(keys);
    if (!allowed.contains(QStringLiteral("key")) && !allowed.contains(QStringLiteral("flat-key"))) {
        const QVector<QVector<int>> runs = keyRuns(t, twoKeys);
        QVector<double> firstKeys, secondKeys;
        for (const QStringList &row : t.rows) {
            firstKeys << number(row[0]);
            secondKeys << (twoKeys ? number(row[1]) : 0);
        }
        for (int k = 0; k < runs.size(); ++k) {
            // Group runs come first and ascend by field 1, across runs by sortKey: with two groups
            // of two rows, runs 0 and 1 use field 1, runs 2 and 3 sortKey.
            const int keyField = twoKeys && k < runs.size() - runs.first().size() ? 1 : sortKey;
            // A run of a grid holds the other key fixed: from its middle up.
            const int otherField = keyField == 1 ? 0 : 1;
            // The fixed key is read from the run's first row and compared with that key's middle
            // over all rows.
            if (twoKeys && number(t.rows[runs[k].first()][otherField])
                               < median(otherField == 0 ? firstKeys : secondKeys))
                continue;
            bool reported = false;
            for (int c = first; c < last && !reported; ++c) {
                if (!list && t.header[c].toDouble() < middleColumn)
                    continue;
                QVector<Point> series;
                for (int r : runs[k]) {
                    if (number(t.rows[r][c]) > 0)
                        series << Point{number(t.rows[r][keyField]), number(t.rows[r][c])};
                }
                if (const auto flat = flatPair(series)) {
                    out << QStringLiteral("%1: times stay flat as %2 grows (column %3): %4")
                               .arg(t.name, t.header[keyField], t.header[c], describe(*flat));
                    reported = true;
                }
            }
            // One flat run settles the key axis for this table.
            if (reported)
                break;
        }
    }
    if (list || allowed.contains(QStringLiteral("column")) || allowed.contains(QStringLiteral("flat-column")))
        return;
    for (const QStringList &row : t.rows) {
        // Each remaining row's series runs over its numeric columns, with the header value as the
        // size.
        if (number(row[sortKey]) < middleKey)
            continue;
        QVector<Point> series;
        for (int c = start; c < row.size(); ++c) {
            if (number(row[c]) > 0)
                series << Point{t.header[c].toDouble(), number(row[c])};
        }
        if (const auto flat = flatPair(series)) {
            // The row's key fields, joined by spaces, name the flat row.
            out << QStringLiteral("%1: times stay flat as the column grows (row %2): %3")
                       .arg(t.name, row.mid(0, start).join(QLatin1Char(' ')), describe(*flat));
            return;
        }
    }
}

} // namespace

QStringList CheckFlatSeries(const Sources &sources)
{
    QStringList out;
    ForEachItemTable(sources.lists, [&](const QString &table, const TWorkItem &item) {
        if (sources.standards.contains(table))
            checkTable(sources, sources.standards[table], item, out);
    });
    return out;
}

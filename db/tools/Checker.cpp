/*
 * Validates the source tables and gathers each problem as a text line, prefixed with the table or
 * process it concerns. CheckSources matches the process lists against the work items the program
 * expects. It checks each standard-time table they reference for header, keys, cells and rising
 * times, then checks notes, flat series, materials, and the roughness and thread coefficients. The
 * helpers share one output list through Report. The table-shape checks stop at the first problem
 * of their kind, so clearing one can bring out the next. ReadSources loads the folder these checks
 * run on, and AllowedFalls reads the allow-list that relaxes the rising-time rule per table.
 */
#include "Checker.h"

#include "Layout.h"
#include "SeriesCheck.h"
#include "base/Errors.h"
#include "base/NumberText.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <optional>

namespace {

// Turns StrToFloat's TarquillError into an empty result, so callers can report bad text instead of
// aborting.
std::optional<double> number(const QString &text)
{
    try {
        return StrToFloat(text);
    } catch (const TarquillError &) {
        return std::nullopt;
    }
}

// Collects problems of one table, the table name in front.
struct Report
{
    // Holds a reference, so a Report must not outlive the list it writes to.
    QStringList &out;
    QString table;
    void operator()(const QString &what) const { out << table + QStringLiteral(": ") + what; }
};

bool headerIs(const CsvTable &t, const QStringList &expected, const Report &report)
{
    // Only the leading fields are compared; the columns after the keys are checked elsewhere.
    if (t.header.mid(0, expected.size()) == expected)
        return true;
    report(QStringLiteral("header must start with %1, not %2").arg(expected.join(','), t.header.join(',')));
    return false;
}

bool rowsComplete(const CsvTable &t, const Report &report)
{
    for (int r = 0; r < t.rows.size(); ++r) {
        // Stops at the first row whose width differs from the header; rows count from 1. The later
        // checks index row fields directly and rely on every row matching the header.
        if (t.rows[r].size() != t.header.size()) {
            report(QStringLiteral("row %1 has %2 fields, the header %3").arg(r + 1).arg(t.rows[r].size()).arg(t.header.size()));
            return false;
        }
    }
    return true;
}

// Numeric column names: plain whole numbers, ascending.
void checkColumns(const CsvTable &t, int start, const Report &report)
{
    // Rejects leading zeros, signs and decimals, so "05" or "5.0" fails.
    static const QRegularExpression plain(QStringLiteral("^[1-9][0-9]*$"));
    if (t.header.size() <= start)
        report(QStringLiteral("no numeric columns"));
    for (int i = start; i < t.header.size(); ++i) {
        if (!plain.match(t.header[i]).hasMatch()) {
            report(QStringLiteral("column \"%1\" is not a plain whole number").arg(t.header[i]));
            return;
        }
        // Compared as numbers, not text: 9 then 10 ascends, while 10, 20, 15 is reported at 15.
        if (i > start && t.header[i].toLongLong() <= t.header[i - 1].toLongLong()) {
            report(QStringLiteral("column %1 does not ascend after %2").arg(t.header[i], t.header[i - 1]));
            return;
        }
    }
}

// Key values: positive numbers written the way the program writes them.
QVector<double> keyValues(const CsvTable &t, int field, const Report &report)
{
    QVector<double> keys;
    for (const QStringList &row : t.rows) {
        const auto v = number(row[field]);
        // The text must equal what FloatToStr writes for its value, so a key the program would
        // write differently is rejected even when it parses; zero and negatives fail too.
        if (!v || *v <= 0 || FloatToStr(*v) != row[field]) {
            report(QStringLiteral("key %1 \"%2\" is not a plain positive number").arg(t.header[field], row[field]));
            // An empty result after the first bad key makes checkAscending and checkFullGrid check
            // nothing more.
            return {};
        }
        keys << *v;
    }
    return keys;
}

void checkAscending(const CsvTable &t, int field, const Report &report)
{
    const QVector<double> keys = keyValues(t, field, report);
    for (int r = 1; r < keys.size(); ++r) {
        // Strict: two equal keys count as not ascending.
        if (keys[r] <= keys[r - 1]) {
            report(QStringLiteral("key %1 does not ascend at %2").arg(t.header[field], t.rows[r][field]));
            return;
        }
    }
}

// Cells: empty or a number not below 0; returns them as numbers (0 = none).
QVector<QVector<double>> cells(const CsvTable &t, int start, const Report &report)
{
    QVector<QVector<double>> grid;
    for (const QStringList &row : t.rows) {
        QVector<double> values;
        for (int i = start; i < row.size(); ++i) {
            // An empty cell counts as 0, which falls treats as no time.
            const auto v = row[i].isEmpty() ? std::optional<double>(0) : number(row[i]);
            if (!v || *v < 0) {
                report(QStringLiteral("cell \"%1\" is not a time in minutes").arg(row[i]));
                // An empty grid after a bad cell leaves checkRising nothing to check.
                return {};
            }
            values << *v;
        }
        grid << values;
    }
    return grid;
}

// Times along a sequence of cells must not fall (empty cells skipped).
bool falls(const QVector<double> &values)
{
    // Example: 3, empty, 2 falls because 2 < 3; empty, 2, 5 does not; equal times are allowed.
    double last = 0;
    for (double v : values) {
        if (v == 0)
            continue;
        if (v < last)
            return true;
        last = v;
    }
    return false;
}

// Along each row (growing column) and along each group of rows (growing key).
void checkRising(const QVector<QVector<double>> &grid, const QVector<QVector<int>> &keyRuns, const Report &report,
                 const QStringList &allowed)
{
    // "column" in the allow-list turns off the check along rows, and "key" turns off the check
    // along runs. Only the first falling row and the first falling run are reported.
    if (!allowed.contains(QStringLiteral("column"))) {
        for (int r = 0; r < grid.size(); ++r) {
            if (falls(grid[r])) {
                report(QStringLiteral("times fall as the column grows in row %1").arg(r + 1));
                break;
            }
        }
    }
    if (allowed.contains(QStringLiteral("key")) || grid.isEmpty())
        return;
    for (const QVector<int> &run : keyRuns) {
        // After rowsComplete every row has the header's width, so the first row's width serves
        // every run.
        for (int c = 0; c < grid[0].size(); ++c) {
            QVector<double> values;
            for (int r : run)
                values << grid[r][c];
            if (falls(values)) {
                report(QStringLiteral("times fall as the key grows (rows %1..%2, column %3)")
                           .arg(run.first() + 1).arg(run.last() + 1).arg(c + 1));
                return;
            }
        }
    }
}

QVector<int> allRows(int n)
{
    QVector<int> rows;
    for (int i = 0; i < n; ++i)
        rows << i;
    return rows;
}

// A two-key grid: every first key with the same ascending second keys.
// The runs along the first key are left out when `acrossFirst` is false.
QVector<QVector<int>> checkFullGrid(const CsvTable &t, const Report &report, bool acrossFirst)
{
    const QVector<double> k1 = keyValues(t, 0, report), k2 = keyValues(t, 1, report);
    if (k1.isEmpty() || k2.isEmpty())
        return {};
    QVector<QVector<int>> groups; // rows of each first key
    // Consecutive equal first keys form one group, and a drop in the first key is reported.
    // Example: first keys 10,10,20,20 with second keys 1,2,1,2 give groups {0,1} and {2,3}.
    for (int r = 0; r < k1.size(); ++r) {
        if (r == 0 || k1[r] != k1[r - 1]) {
            if (r > 0 && k1[r] < k1[r - 1]) {
                report(QStringLiteral("first key does not ascend at row %1").arg(r + 1));
                return {};
            }
            groups.append(QVector<int>());
        }
        groups.last() << r;
    }
    for (const QVector<int> &g : groups) {
        for (int i = 0; i < g.size(); ++i) {
            const QVector<int> &first = groups.first();
            // Each group must match the first group's size and second keys, and its second keys
            // must ascend.
            if (g.size() != first.size() || k2[g[i]] != k2[first[i]] || (i > 0 && k2[g[i]] <= k2[g[i - 1]])) {
                report(QStringLiteral("not a full grid with ascending second keys at row %1").arg(g[i] + 1));
                return {};
            }
        }
    }
    // Runs along the second key (each group) and along the first key.
    QVector<QVector<int>> runs = groups;
    // The i-th row of every group forms a run across the first key: {0,2} and {1,3} in the example
    // above.
    for (int i = 0; acrossFirst && i < groups.first().size(); ++i) {
        QVector<int> across;
        for (const QVector<int> &g : groups)
            across << g[i];
        runs << across;
    }
    return runs;
}

void checkStandardTable(const CsvTable &t, const TWorkItem &item, const QStringList &allowed, QStringList &out)
{
    const Report report{out, t.name};
    QStringList keys = KeyFields(item);
    if (!headerIs(t, keys, report) || !rowsComplete(t, report))
        return;
    if (t.rows.isEmpty()) {
        report(QStringLiteral("no rows"));
        return;
    }
    // A list's header must be just the key fields. Its cells start at the last key field, one time
    // per row, and the whole table is one run, so times must not fall down the table.
    if (item.lookup == TItemLookup::OneWay) {
        const int hour = keys.size() - 1;
        if (t.header.size() != keys.size())
            report(QStringLiteral("a list has only the columns %1").arg(keys.join(',')));
        checkAscending(t, 0, report);
        for (const QStringList &row : t.rows) {
            // A second key column repeats the first.
            if (item.keys.size() > 1 && row[1] != row[0]) {
                report(QStringLiteral("%1 %2 differs from %3 %4").arg(keys[1], row[1], keys[0], row[0]));
                break;
            }
        }
        checkRising(cells(t, hour, report), {allRows(t.rows.size())}, report, allowed);
        return;
    }
    const int start = keys.size();
    checkColumns(t, start, report);
    // Each row's cells start after the keys. By default all rows form one run for the check along
    // the key.
    QVector<QVector<int>> runs{allRows(t.rows.size())};
    switch (item.lookup) {
    case TItemLookup::TwoWay:
        checkAscending(t, 0, report);
        break;
    case TItemLookup::LongPlusShort:
        // A table whose name ends in （短） must ascend in its second key; the others ascend in their
        // first.
        checkAscending(t, t.name.endsWith(QStringLiteral("（短）")) ? 1 : 0, report);
        break;
    case TItemLookup::MeanOfThree:
        for (int f = 0; f < item.keys.size(); ++f)
            checkAscending(t, f, report);
        break;
    case TItemLookup::ThreeWay:
        // A key named in the allow-list (not a size, such as 面数) may fall.
        runs = checkFullGrid(t, report, !allowed.contains(item.keys[0]));
        break;
    default:
        break;
    }
    // An empty result from checkFullGrid leaves no runs, so only the rows are checked.
    checkRising(cells(t, start, report), runs, report, allowed);
}

// Process tables and their tables; gives the item names by process.
QMap<QString, QStringList> checkProcesses(const Sources &s, QStringList &out)
{
    QMap<QString, QStringList> items;
    // seen spans all processes, so a work item name may appear in only one process list.
    QSet<QString> seen, referenced;
    for (TProcess process : kProcesses) {
        const QString name = ProcessKey(process);
        const auto expected = ListedWorkItems(process);
        const Report report{out, name};
        if (!s.lists.contains(name)) {
            report(QStringLiteral("process list missing"));
            continue;
        }
        const CsvTable &list = s.lists[name];
        // Any header other than the single column 工步, or a ragged row, skips the process. Its
        // tables then go unreferenced and are reported below as unused.
        if (list.header != QStringList{QStringLiteral("工步")} || !rowsComplete(list, report)) {
            report(QStringLiteral("a process list has the one column 工步"));
            continue;
        }
        // Items are matched to ListedWorkItems by position, so the list must have exactly the
        // expected count.
        if (list.rows.size() != qsizetype(expected.size())) {
            report(QStringLiteral("%1 work items, the program expects %2").arg(list.rows.size()).arg(expected.size()));
            continue;
        }
        for (int i = 0; i < list.rows.size(); ++i) {
            const QString item = list.rows[i][0];
            if (item.isEmpty() || seen.contains(item)) {
                report(QStringLiteral("work item %1 \"%2\" is empty or named twice").arg(i + 1).arg(item));
                continue;
            }
            seen << item;
            items[name] << item;
            const TWorkItem &shape = expected[i];
            // A table named after an item that the program gives no table to would never be read,
            // so it is reported.
            if (!HasTable(shape) && s.standards.contains(item))
                Report{out, item}(QStringLiteral("this work item has no table in the program"));
            for (const QString &table : TablesOf(item, shape)) {
                referenced << table;
                if (!s.standards.contains(table))
                    Report{out, table}(QStringLiteral("standard-time table missing"));
                else
                    checkStandardTable(s.standards[table], shape, AllowedFalls(s, table), out);
            }
        }
    }
    // Every table that TablesOf named for no accepted item is reported, including the tables of
    // skipped processes or items.
    for (const QString &table : s.standards.keys()) {
        if (!referenced.contains(table))
            Report{out, table}(QStringLiteral("no work item uses this table"));
    }
    return items;
}

const CsvTable *requireTable(const Sources &s, const QString &name, const QStringList &header, QStringList &out)
{
    const Report report{out, name};
    if (!s.lists.contains(name)) {
        report(QStringLiteral("table missing"));
        return nullptr;
    }
    const CsvTable &t = *s.lists.constFind(name);
    // The header must match exactly, so extra or reordered columns are refused; on any failure the
    // caller gets null and skips its checks.
    if (t.header != header) {
        report(QStringLiteral("columns must be %1").arg(header.join(',')));
        return nullptr;
    }
    return rowsComplete(t, report) ? &t : nullptr;
}

// A note's fields, in this order, each starting a segment; a segment
// without a label continues the field before it.
QString noteFieldProblem(const QString &note)
{
    static const QList<QStringList> fields = {
        {QStringLiteral("含：")},   {QStringLiteral("不含：")},
        {QStringLiteral("装卸：")}, {QStringLiteral("切削用量："), QStringLiteral("手工定额：")},
        {QStringLiteral("基准：")}, {QStringLiteral("时间构成：")}};
    // Example: "含：a；不含：b；装卸：c；切削用量：d；基准：e；时间构成：f" passes, and so does an extra unlabelled segment,
    // which extends the field before it. Swapping the first two segments fails at 不含： as out of
    // order. The fourth field's two labels are alternatives, and giving both fails as out of
    // order.
    int next = 0;
    for (const QString &segment : note.split(QStringLiteral("；"))) {
        for (int f = 0; f < fields.size(); ++f) {
            for (const QString &label : fields[f]) {
                if (!segment.startsWith(label))
                    continue;
                if (f != next)
                    return QStringLiteral("field %1 out of order (expected %2)").arg(label, fields[next].first());
                ++next;
            }
        }
        // Only the first segment can trip this, since next never returns to 0.
        if (next == 0)
            return QStringLiteral("does not start with %1").arg(fields[0].first());
    }
    if (next < fields.size())
        return QStringLiteral("lacks the field %1").arg(fields[next].join(QLatin1Char('|')));
    // A label inside another field's text says the field twice ("不含："
    // holds "含：").
    for (const QStringList &labels : fields) {
        for (const QString &label : labels) {
            // For the note above, 含： counts 2 and 不含： counts 1, so 含： is taken once.
            const qsizetype times = note.count(label) - (label == fields[0].first() ? note.count(fields[1].first()) : 0);
            if (times > 1)
                return QStringLiteral("field %1 twice").arg(label);
        }
    }
    return {};
}

void checkNotes(const Sources &s, const QStringList &items, QStringList &out)
{
    const CsvTable *t = requireTable(s, kNotesTable, {QStringLiteral("工艺"), kNotesTable}, out);
    if (!t)
        return;
    const Report report{out, kNotesTable};
    QSet<QString> noted;
    // The else-if chain reports at most one problem per row.
    for (const QStringList &row : t->rows) {
        if (!items.contains(row[0]))
            report(QStringLiteral("note for unknown work item \"%1\"").arg(row[0]));
        else if (noted.contains(row[0]))
            report(QStringLiteral("\"%1\" noted twice").arg(row[0]));
        else if (row[1].trimmed().isEmpty())
            report(QStringLiteral("empty note for \"%1\"").arg(row[0]));
        else if (const QString problem = noteFieldProblem(row[1]); !problem.isEmpty())
            report(QStringLiteral("note for \"%1\": %2").arg(row[0], problem));
        // Every row marks its item, even a faulty one, so an item with only a bad note is not also
        // reported as having none.
        noted << row[0];
    }
    for (const QString &item : items) {
        if (!noted.contains(item))
            report(QStringLiteral("no note for \"%1\"").arg(item));
    }
}

// The program finds a material by its name and process (first row), so a
// second row of the same material in one process would never be read.
void checkMaterials(const Sources &s, const QStringList &processes, QStringList &out)
{
    const CsvTable *t = requireTable(s, kMaterialTable, {QStringLiteral("工艺"), QStringLiteral("材料"), QStringLiteral("系数")}, out);
    if (!t)
        return;
    const Report report{out, kMaterialTable};
    QMap<QString, QSet<QString>> byProcess;
    QString carbonSteel;
    for (const QStringList &row : t->rows) {
        // Rows of an unknown process are skipped whole and count toward no process.
        if (!processes.contains(row[0])) {
            report(QStringLiteral("unknown process \"%1\"").arg(row[0]));
            continue;
        }
        if (!number(row[2]))
            report(QStringLiteral("coefficient \"%1\" is not a number").arg(row[2]));
        else if (row[1] == QStringLiteral("碳钢") && *number(row[2]) != 0)
            carbonSteel = row[0];
        if (byProcess[row[0]].contains(row[1]))
            report(QStringLiteral("%1 is listed twice under %2").arg(row[1], row[0]));
        byProcess[row[0]] << row[1];
    }
    static const QStringList required = {QStringLiteral("铸铁"), QStringLiteral("碳钢"), QStringLiteral("合金钢"),
                                         QStringLiteral("不锈钢"), QStringLiteral("铜合金"), QStringLiteral("铝锌合金")};
    // Each process the program knows must list all six materials, in any order.
    for (const QString &p : processes) {
        for (const QString &m : required) {
            if (!byProcess[p].contains(m))
                report(QStringLiteral("%1 lacks %2").arg(p, m));
        }
    }
    if (!carbonSteel.isEmpty())
        report(QStringLiteral("碳钢 is the reference and must be 0 (under %1)").arg(carbonSteel));
}

void checkNamedCoefficients(const Sources &s, const QString &name, const QString &keyColumn, const QStringList &keys,
                            const QString &zeroKey, QStringList &out)
{
    const CsvTable *t = requireTable(s, name, {keyColumn, QStringLiteral("系数")}, out);
    if (!t)
        return;
    const Report report{out, name};
    QStringList found;
    for (const QStringList &row : t->rows) {
        if (!keys.contains(row[0]))
            report(QStringLiteral("unknown item \"%1\"").arg(row[0]));
        else if (!number(row[1]))
            report(QStringLiteral("coefficient \"%1\" is not a number").arg(row[1]));
        else if (row[0] == zeroKey && *number(row[1]) != 0)
            report(QStringLiteral("%1 is the reference and must be 0").arg(zeroKey));
        found << row[0];
    }
    // Compared as ordered lists, so a missing, extra, repeated or reordered row fails this.
    if (found != keys)
        report(QStringLiteral("rows must be %1").arg(keys.join(',')));
}

} // namespace

QStringList AllowedFalls(const Sources &sources, const QString &table)
{
    QStringList axes;
    for (const QString &line : sources.allowFalling) {
        // Lines of any other word count are ignored. The second word is matched against "column"
        // and "key" in checkRising, and against a ThreeWay table's first key name in
        // checkStandardTable.
        const QStringList words = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (words.size() == 2 && words[0] == table)
            axes << words[1];
    }
    return axes;
}

Sources ReadSources(const QString &folder)
{
    const QDir dir(folder);
    Sources s;
    s.lists = ReadCsvFolder(dir.filePath(QStringLiteral("lists")));
    s.standards = ReadCsvFolder(dir.filePath(QStringLiteral("standards")));
    // The audit folder and smallest-sizes.csv are optional; CheckAudit skips what was not read.
    if (dir.exists(QStringLiteral("audit")))
        s.audit = ReadCsvFolder(dir.filePath(QStringLiteral("audit")));
    if (QFile::exists(dir.filePath(QStringLiteral("smallest-sizes.csv"))))
        s.smallest = ReadCsv(dir.filePath(QStringLiteral("smallest-sizes.csv")));
    QFile allow(dir.filePath(QStringLiteral("allow-falling.txt")));
    if (allow.open(QIODevice::ReadOnly)) {
        for (const QString &line : QString::fromUtf8(allow.readAll()).split(QLatin1Char('\n'))) {
            // Text after # is dropped and each line trimmed, which also removes a trailing
            // carriage return; blank lines are skipped. Without the file, no table may fall.
            const QString entry = line.section(QLatin1Char('#'), 0, 0).trimmed();
            if (!entry.isEmpty())
                s.allowFalling << entry;
        }
    }
    return s;
}

QStringList CheckSources(const Sources &sources)
{
    QStringList out;
    const QMap<QString, QStringList> items = checkProcesses(sources, out);
    QStringList allItems;
    // Item names of all processes are flattened into one list, and notes are matched against it
    // regardless of process.
    for (const QStringList &names : items)
        allItems << names;
    checkNotes(sources, allItems, out);
    out << CheckFlatSeries(sources);
    // Every process the program knows, whether or not its list was accepted.
    QStringList processes;
    for (TProcess p : kProcesses)
        processes << ProcessKey(p);
    checkMaterials(sources, processes, out);
    // Roughness rows must be exactly these values, written as text in this order, with 3.2 as the
    // zero reference.
    checkNamedCoefficients(sources, kRoughnessTable, QStringLiteral("粗糙度"),
                           {"0.2", "0.4", "0.8", "1.6", "3.2", "6.3", "12.5", "25"}, QStringLiteral("3.2"), out);
    checkNamedCoefficients(sources, kThreadTable, QStringLiteral("螺纹"),
                           {QStringLiteral("不通孔螺纹"), QStringLiteral("普通螺纹"), QStringLiteral("方牙螺纹"),
                            QStringLiteral("梯形螺纹"), QStringLiteral("双头螺纹"), QStringLiteral("放磨")},
                           QStringLiteral("普通螺纹"), out);
    return out;
}

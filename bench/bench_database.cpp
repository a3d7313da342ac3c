/*
 * Builds a SQLite standards database for the benchmark inside one transaction. For each process in
 * kBenchProcesses, itemsOf gives the lookup kind of every work item, and BuildBenchDatabase
 * creates one table per item (two for LongShort), then an index table for the process, and finally
 * the three coefficient tables before committing. Builder owns a named Qt connection that opens
 * with BEGIN, so nothing is committed unless commit() is reached. Cell values come from a fixed
 * formula of a seed that rises by one per item, so the same build always gives the same data.
 */
#include "bench_database.h"

#include "base/Errors.h"
#include "data/UnitDM.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

#include <cmath>

namespace {

const QStringList kMaterials{"45钢", "Q235", "40Cr", "HT200", "不锈钢", "铝合金", "黄铜", "铸钢"};
const QStringList kRoughness{"12.5", "6.3", "3.2", "1.6", "0.8", "0.4", "0.2", "0.1"};
const QStringList kThreads{"普通螺纹", "梯形螺纹", "矩形螺纹", "锯齿形螺纹", "蜗杆"};
// Each kind selects the table shape BuildBenchDatabase writes for an item.
enum class Kind { TwoWay, ThreeWay, OneWay, OneWayByL, LongShort, MeanOfThree };

// key is read only for TwoWay and ThreeWay tables; OneWay and OneWayByL tables use fixed column
// names whatever key holds.
struct Item
{
    Kind kind;
    QString key;      // two-way key, or the outer key of three-way
    QString inner;    // three-way inner key
};

// The lookup kind of each work item, in the order the computations expect.
std::vector<Item> itemsOf(TProcess process)
{
    std::vector<Item> items;
    const auto two = [](const char *key) { return Item{Kind::TwoWay, QString::fromUtf8(key), QString()}; };
    const auto three = [](const char *outer, const char *inner) {
        return Item{Kind::ThreeWay, QString::fromUtf8(outer), QString::fromUtf8(inner)};
    };
    // Item counts per process: Lathe 20 (items 1–15 two-way, 16 long/short, 17 mean of three,
    // 18–20 one-way), Fitter 15, Milling 12, Planing 9, Grinding 6, Boring 4. A process not listed
    // gets no items.
    switch (process) {
    case TProcess::Lathe:
        for (int i = 1; i <= 15; ++i)
            items.push_back(two("D"));
        items.push_back({Kind::LongShort, {}, {}});
        items.push_back({Kind::MeanOfThree, {}, {}});
        for (int i = 18; i <= 20; ++i)
            items.push_back({Kind::OneWay, "D", {}});
        break;
    case TProcess::Fitter:
        for (int i = 1; i <= 15; ++i)
            items.push_back(i == 6 || i == 10 || i == 11 ? Item{Kind::OneWayByL, "D", {}} : two("D"));
        break;
    case TProcess::Milling:
        for (int i = 1; i <= 12; ++i)
            items.push_back((i >= 2 && i <= 5) || i == 11 ? three("宽度", "深度") : two("L"));
        break;
    case TProcess::Planing:
        for (int i = 1; i <= 9; ++i)
            items.push_back(i == 4 || i == 6 || i == 9 ? three("L", "W") : two("L"));
        break;
    case TProcess::Grinding:
        for (int i = 1; i <= 6; ++i)
            items.push_back(two(i == 2 || i == 3 ? "W" : "D"));
        break;
    case TProcess::Boring:
        for (int i = 1; i <= 4; ++i)
            items.push_back(two("D"));
        break;
    }
    return items;
}

class Builder
{
public:
    explicit Builder(const QString &path)
    {
        // A fixed connection name; a second Builder alive at the same time would reuse it.
        db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench-build"));
        db.setDatabaseName(path);
        if (!db.open())
            throw TarquillError(db.lastError().text());
        // All CREATE and INSERT statements run in this one transaction; without it SQLite would
        // commit each insert on its own.
        exec(QStringLiteral("BEGIN"));
    }
    // The handle is reset before removeDatabase because Qt expects no QSqlDatabase to refer to a
    // connection when it is removed. An uncommitted transaction is dropped when the connection
    // closes.
    ~Builder()
    {
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("bench-build"));
    }
    void commit() { exec(QStringLiteral("COMMIT")); }

    void exec(const QString &sql)
    {
        QSqlQuery q(db);
        if (!q.exec(sql))
            throw TarquillError(sql + QStringLiteral(": ") + q.lastError().text());
    }

    // Creates the table and fills it with one prepared INSERT reused for every row, binding values
    // by position. Any column not in texts is declared REAL, including the index table's number
    // column.
    void table(const QString &name, const QStringList &columns, const std::vector<QVariantList> &rows)
    {
        QStringList defs, marks;
        for (const QString &c : columns) {
            // The text columns as the shipped database declares them (a
            // Latin-1 literal would never equal these names).
            static const QStringList texts{"工步", "工艺", "材料", "粗糙度", "螺纹"};
            defs << QuoteIdentifier(c) + (texts.contains(c) ? QStringLiteral(" TEXT") : QStringLiteral(" REAL"));
            marks << QStringLiteral("?");
        }
        exec(QStringLiteral("CREATE TABLE %1 (%2)").arg(QuoteIdentifier(name), defs.join(',')));
        QSqlQuery q(db);
        q.prepare(QStringLiteral("INSERT INTO %1 VALUES (%2)").arg(QuoteIdentifier(name), marks.join(',')));
        for (const QVariantList &row : rows) {
            for (int i = 0; i < row.size(); ++i)
                q.bindValue(i, row.at(i));
            if (!q.exec())
                throw TarquillError(name + QStringLiteral(": ") + q.lastError().text());
        }
    }

private:
    QSqlDatabase db;
};

// Ten numeric columns 20 … 200 after the key columns.
QStringList gridColumns(const QStringList &keys)
{
    // Example: keys {"D"} give D, 20, 40, …, 200.
    QStringList columns = keys;
    for (int c = 1; c <= 10; ++c)
        columns << QString::number(20 * c);
    return columns;
}

// A plausible time that grows with every key; now and then an empty cell
// (never the first column, so the reading always finds a value).
QVariant cell(int seed, int keyIndex, int innerIndex, int column)
{
    // About one cell in 19 is left NULL. Example: seed 1, key 0, inner 0, column 2 gives 31 + 26 =
    // 57, a multiple of 19, so that cell is empty. Column 3 gives 70 % 19 = 13, so it holds (0.3 +
    // 0.12) × 1 × 1.01 = 0.4242, which rounds to 0.42.
    if (column > 0 && (seed * 31 + keyIndex * 17 + innerIndex * 7 + column * 13) % 19 == 0)
        return QVariant();
    const double v = (0.3 + 0.05 * keyIndex + 0.04 * column) * (1 + 0.1 * innerIndex) * (1 + 0.01 * (seed % 7));
    return std::round(v * 100) / 100;
}

// Each row is leading key columns of 10·(k+1)·(l+1), then ten cells with inner index 0. Example: k
// = 2 with two leading keys gives 30 and 60.
std::vector<QVariantList> gridRows(int seed, int keyCount, int leading)
{
    std::vector<QVariantList> rows;
    for (int k = 0; k < keyCount; ++k) {
        QVariantList row;
        for (int l = 0; l < leading; ++l)
            row << 10.0 * (k + 1) * (l + 1);
        for (int c = 0; c < 10; ++c)
            row << cell(seed, k, 0, c);
        rows.push_back(row);
    }
    return rows;
}

} // namespace

void BuildBenchDatabase(const QString &path)
{
    Builder b(path);
    // Counts across all processes, so no two items get the same seed from this increment.
    int seed = 0;
    for (TProcess process : kBenchProcesses) {
        const QString key = ProcessKey(process);
        const std::vector<Item> items = itemsOf(process);
        std::vector<QVariantList> list;
        for (size_t i = 0; i < items.size(); ++i) {
            // Example: item 1 of a process keyed X is named "X工步1". The index row pairs that
            // number with that name.
            const QString name = QStringLiteral("%1工步%2").arg(key).arg(i + 1);
            list.push_back({static_cast<int>(i + 1), name});
            const Item &item = items[i];
            ++seed;
            switch (item.kind) {
            case Kind::TwoWay:
                b.table(name, gridColumns({item.key}), gridRows(seed, 10, 1));
                break;
            case Kind::LongShort:
                // Two tables with suffixed names, the second seeded one higher. No table carries
                // the plain name.
                b.table(name + QStringLiteral("（长）"), gridColumns({"D1", "D2"}), gridRows(seed, 10, 2));
                b.table(name + QStringLiteral("（短）"), gridColumns({"D1", "D2"}), gridRows(seed + 1, 10, 2));
                break;
            case Kind::MeanOfThree:
                b.table(name, gridColumns({"D2", "D1", "h"}), gridRows(seed, 10, 3));
                break;
            case Kind::OneWay:
            case Kind::OneWayByL: {
                std::vector<QVariantList> rows;
                // Ten rows with no empty cells: key 10·k (repeated as L for OneWayByL) and Hour
                // 0.5 + 0.3·k. Example: k = 1 gives Hour 0.8.
                for (int k = 1; k <= 10; ++k) {
                    QVariantList row{10.0 * k};
                    if (item.kind == Kind::OneWayByL)
                        row << 10.0 * k;
                    row << std::round((0.5 + 0.3 * k) * 100) / 100;
                    rows.push_back(row);
                }
                b.table(name, item.kind == Kind::OneWayByL ? QStringList{"D", "L", "Hour"} : QStringList{"D", "Hour"},
                        rows);
                break;
            }
            case Kind::ThreeWay: {
                std::vector<QVariantList> rows;
                // Ten outer keys × eight inner keys give 80 rows, each with ten cells whose values
                // also grow with the inner index.
                for (int o = 0; o < 10; ++o) {
                    for (int n = 0; n < 8; ++n) {
                        QVariantList row{10.0 * (o + 1), 10.0 * (n + 1)};
                        for (int c = 0; c < 10; ++c)
                            row << cell(seed, o, n, c);
                        rows.push_back(row);
                    }
                }
                b.table(name, gridColumns({item.key, item.inner}), rows);
                break;
            }
            }
        }
        // The process's index table, named by its key, lists every item's number and table name in
        // order.
        b.table(key, {"序号", "工步"}, list);
    }
    std::vector<QVariantList> materials, roughness, threads;
    // One row per process and material with coefficient 0.05·m − 0.1. For example, m = 0 gives
    // −0.1 and m = 2 gives 0. Roughness r gives 0.1·(r − 2), and thread t gives 0.2·t.
    for (TProcess process : kBenchProcesses) {
        for (int m = 0; m < kMaterials.size(); ++m)
            materials.push_back({ProcessKey(process), kMaterials[m], 0.05 * m - 0.1});
    }
    for (int r = 0; r < kRoughness.size(); ++r)
        roughness.push_back({kRoughness[r], 0.1 * (r - 2)});
    for (int t = 0; t < kThreads.size(); ++t)
        threads.push_back({kThreads[t], 0.2 * t});
    b.table(QStringLiteral("材料系数"), {"工艺", "材料", "系数"}, materials);
    b.table(QStringLiteral("粗糙度系数"), {"粗糙度", "系数"}, roughness);
    b.table(QStringLiteral("车螺纹系数"), {"螺纹", "系数"}, threads);
    // Without this the destructor closes with the transaction still open and the file keeps no
    // tables.
    b.commit();
}

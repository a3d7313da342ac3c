// Speed of complete queries (validation, lookups, coefficients, rounding)
// through one data module, as the window and the query tool run them.
//
//   tarquill-bench [--db FILE [--config FILE]] [--queries N] [--seed S] [--normal-locking]
//   tarquill-bench --dsn NAME [--db FILE] [--config FILE] [--queries N] [--seed S]
//
// The queries run on the query tool's private copy of the database, which
// keeps its file lock for the whole session; --normal-locking locks and
// unlocks the file around every statement, as the program does.
//
// Without --db it builds a standards database of realistic size in a
// temporary directory: every process with its lookup kinds (two-way,
// three-way, one-way, long/short, mean of three), 10 keys × 10 columns.
//
// With --dsn the same queries run twice in one process: through the ODBC
// data source (a PostgreSQL server holding the published standards, logged
// in as the program does) and on the embedded file that was published
// (--db, by default data.mdb beside this program).

#include "app/QueryTool.h"
#include "common/Errors.h"
#include "common/NumberText.h"
#include "standards/Computations.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <vector>

namespace {

const QStringList kMaterials{"45钢", "Q235", "40Cr", "HT200", "不锈钢", "铝合金", "黄铜", "铸钢"};
const QStringList kRoughness{"12.5", "6.3", "3.2", "1.6", "0.8", "0.4", "0.2", "0.1"};
const QStringList kThreads{"普通螺纹", "梯形螺纹", "矩形螺纹", "锯齿形螺纹", "蜗杆"};
const std::vector<TProcess> kProcesses{TProcess::Lathe,    TProcess::Fitter,   TProcess::Milling,
                                       TProcess::Planing,  TProcess::Grinding, TProcess::Boring};

enum class Kind { TwoWay, ThreeWay, OneWay, OneWayByL, LongShort, MeanOfThree };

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
        db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench-build"));
        db.setDatabaseName(path);
        if (!db.open())
            throw TarquillError(db.lastError().text());
        exec(QStringLiteral("BEGIN"));
    }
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

    void table(const QString &name, const QStringList &columns, const std::vector<QVariantList> &rows)
    {
        QStringList defs, marks;
        for (const QString &c : columns) {
            defs << QuoteIdentifier(c) + (c == QLatin1String("工步") || c == QLatin1String("工艺")
                                                  || c == QLatin1String("材料") || c == QLatin1String("粗糙度")
                                                  || c == QLatin1String("螺纹")
                                              ? QStringLiteral(" TEXT")
                                              : QStringLiteral(" REAL"));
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
    QStringList columns = keys;
    for (int c = 1; c <= 10; ++c)
        columns << QString::number(20 * c);
    return columns;
}

// A plausible time that grows with every key; now and then an empty cell
// (never the first column, so the reading always finds a value).
QVariant cell(int seed, int keyIndex, int innerIndex, int column)
{
    if (column > 0 && (seed * 31 + keyIndex * 17 + innerIndex * 7 + column * 13) % 19 == 0)
        return QVariant();
    const double v = (0.3 + 0.05 * keyIndex + 0.04 * column) * (1 + 0.1 * innerIndex) * (1 + 0.01 * (seed % 7));
    return std::round(v * 100) / 100;
}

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

void buildDatabase(const QString &path)
{
    Builder b(path);
    int seed = 0;
    for (TProcess process : kProcesses) {
        const QString key = ProcessKey(process);
        const std::vector<Item> items = itemsOf(process);
        std::vector<QVariantList> list;
        for (size_t i = 0; i < items.size(); ++i) {
            const QString name = QStringLiteral("%1工步%2").arg(key).arg(i + 1);
            list.push_back({static_cast<int>(i + 1), name});
            const Item &item = items[i];
            ++seed;
            switch (item.kind) {
            case Kind::TwoWay:
                b.table(name, gridColumns({item.key}), gridRows(seed, 10, 1));
                break;
            case Kind::LongShort:
                b.table(name + QStringLiteral("（长）"), gridColumns({"D1", "D2"}), gridRows(seed, 10, 2));
                b.table(name + QStringLiteral("（短）"), gridColumns({"D1", "D2"}), gridRows(seed + 1, 10, 2));
                break;
            case Kind::MeanOfThree:
                b.table(name, gridColumns({"D2", "D1", "h"}), gridRows(seed, 10, 3));
                break;
            case Kind::OneWay:
            case Kind::OneWayByL: {
                std::vector<QVariantList> rows;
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
        b.table(key, {"序号", "工步"}, list);
    }
    std::vector<QVariantList> materials, roughness, threads;
    for (TProcess process : kProcesses) {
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
    b.commit();
}

long peakMemoryKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

struct Query
{
    TProcess process;
    TQueryState state;
};

double percentile(std::vector<double> &sorted, double p)
{
    if (sorted.empty())
        return 0;
    const size_t i = std::min(sorted.size() - 1, static_cast<size_t>(p * (sorted.size() - 1) + 0.5));
    return sorted[i];
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QString database, config;
    int count = 30000;
    unsigned seed = 1;
    bool normalLocking = false;
    QString dataSource;
    const QStringList args = app.arguments().mid(1);
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        const bool hasValue = i + 1 < args.size();
        if (a == QLatin1String("--db") && hasValue)
            database = args[++i];
        else if (a == QLatin1String("--config") && hasValue)
            config = args[++i];
        else if (a == QLatin1String("--queries") && hasValue)
            count = std::max(1, args[++i].toInt());
        else if (a == QLatin1String("--seed") && hasValue)
            seed = args[++i].toUInt();
        else if (a == QLatin1String("--normal-locking"))
            normalLocking = true;
        else if (a == QLatin1String("--dsn") && hasValue)
            dataSource = args[++i];
        else {
            std::fprintf(stderr, "usage: tarquill-bench [--db FILE [--config FILE]] [--queries N] [--seed S] [--normal-locking]\n"
                                 "       tarquill-bench --dsn NAME [--db FILE] [--config FILE] [--queries N] [--seed S]\n");
            return 2;
        }
    }
    if (!dataSource.isEmpty() && database.isEmpty())
        database = ExecutableDir() + QStringLiteral("data.mdb");

    QTemporaryDir dir;
    try {
        if (database.isEmpty()) {
            database = dir.filePath(QStringLiteral("data.mdb"));
            config = dir.filePath(QStringLiteral("config.ini"));
            buildDatabase(database);
            QFile ini(config);
            if (!ini.open(QIODevice::WriteOnly))
                throw TarquillError(QStringLiteral("cannot write config.ini"));
            ini.write("[Config]\nDBdata=1\n车=1.0\n钳=1.1\n铣=1.2\n刨=0.9\n磨=1.0\n镗=1.05\n");
        } else if (config.isEmpty()) {
            // The shipped database is sealed; a missing config.ini says so.
            config = QFileInfo(database).absolutePath() + QStringLiteral("/config.ini");
        }

        TQuerySession session(database, config);
        std::unique_ptr<TQuerySession> server;
        if (!dataSource.isEmpty())
            server = std::make_unique<TQuerySession>(TQuerySession::DataSource{dataSource}, config);
        TdmData &dm = session.Data();
        if (normalLocking) {
            QSqlQuery pragma(dm.adonData());
            pragma.exec(QStringLiteral("PRAGMA locking_mode=NORMAL"));
        }

        // A mixed list: every process, every work item, random dimensions
        // and options.
        std::mt19937 rng(seed);
        std::uniform_real_distribution<double> size(10, 200);
        const auto pick = [&](const QStringList &list) {
            if (list.isEmpty())
                return QString();
            return list[std::uniform_int_distribution<int>(0, list.size() - 1)(rng)];
        };
        // Coefficients the database holds: a query with one it lacks is
        // refused before any lookup and would time nothing.
        const auto column = [&](const QString &field, const QString &table, const QString &key = QString(),
                                 const QString &value = QString()) {
            dm.OpenQuery(field, table, key, value);
            QStringList values;
            for (dm.adoqData.First(); !dm.adoqData.Eof(); dm.adoqData.Next())
                values << dm.adoqData.AsString(field);
            return values;
        };
        const QStringList roughness = column(QStringLiteral("粗糙度"), QStringLiteral("粗糙度系数"));
        const QStringList threads = column(QStringLiteral("螺纹"), QStringLiteral("车螺纹系数"));
        std::map<TProcess, QStringList> materials;
        std::vector<std::pair<TProcess, int>> items;
        for (TProcess process : kProcesses) {
            materials[process] = column(QStringLiteral("材料"), QStringLiteral("材料系数"), QStringLiteral("工艺"),
                                        ProcessKey(process));
            dm.OpenQuery(QStringLiteral("*"), ProcessKey(process));
            for (int i = 1; i <= dm.adoqData.RecordCount(); ++i)
                items.push_back({process, i});
        }
        std::vector<Query> queries;
        queries.reserve(count);
        for (int n = 0; n < count; ++n) {
            const auto [process, item] = items[n % items.size()];
            TQueryRequest request;
            request.process = ProcessKey(process);
            request.item = QString::number(item);
            for (QString &in : request.inputs)
                in = FloatToStr(std::round(size(rng) * 10) / 10);
            request.material = pick(materials[process]);
            request.roughness = pick(roughness);
            request.thread = pick(threads);
            request.sizeTolerance = rng() % 2;
            request.formTolerance = rng() % 2;
            request.throughHole = rng() % 2;
            request.taperedHole = rng() % 2;
            request.angle = rng() % 2 ? 19 : 30;
            queries.push_back({process, session.StateFor(process, request)});
        }
        std::shuffle(queries.begin(), queries.end(), rng);

        // The queries through one session: one pass to fill the statement
        // and column caches (and, on a server, the readings kept), then the
        // timed pass. Gives queries per second and the p50 of all.
        const auto measure = [&](TQuerySession &on, const char *path) {
            TdmData &data = on.Data();
            std::map<TProcess, QString> firstFailure;
            const auto runOne = [&](const Query &q) -> bool {
                QString why;
                try {
                    const TQueryOutcome outcome = RunQuery(q.process, q.state, data, on.Settings());
                    if (!outcome.notice)
                        return true;
                    why = outcome.notice->text;
                } catch (const TarquillError &e) {
                    why = e.message();
                }
                if (!firstFailure.count(q.process))
                    firstFailure[q.process] = QStringLiteral("item %1 (%2): %3")
                                                  .arg(q.state.itemIndex)
                                                  .arg(QStringList(q.state.inputs.begin(), q.state.inputs.end()).join(QLatin1Char(' ')), why);
                return false;
            };
            for (const Query &q : queries)
                runOne(q);

            std::map<TProcess, std::vector<double>> latency;
            std::map<TProcess, int> failed;
            using clock = std::chrono::steady_clock;
            const auto start = clock::now();
            for (const Query &q : queries) {
                const auto t0 = clock::now();
                const bool ok = runOne(q);
                const auto t1 = clock::now();
                latency[q.process].push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
                if (!ok)
                    ++failed[q.process];
            }
            const double seconds = std::chrono::duration<double>(clock::now() - start).count();

            std::printf("path: %s\n", path);
            std::printf("queries: %d in %.3f s, %.0f queries/s\n", count, seconds, count / seconds);
            std::printf("%-6s %8s %10s %10s %10s %10s\n", "process", "queries", "no result", "p50 µs", "p99 µs", "max µs");
            std::vector<double> all;
            for (auto &[process, values] : latency) {
                all.insert(all.end(), values.begin(), values.end());
                std::sort(values.begin(), values.end());
                std::printf("%-6s %8zu %10d %10.1f %10.1f %10.1f\n", qPrintable(ProcessKey(process)), values.size(),
                            failed[process], percentile(values, 0.5), percentile(values, 0.99), values.back());
            }
            std::sort(all.begin(), all.end());
            std::printf("%-6s %8zu %10s %10.1f %10.1f %10.1f\n", "all", all.size(), "", percentile(all, 0.5),
                        percentile(all, 0.99), all.back());
            for (const auto &[process, why] : firstFailure)
                std::printf("first failure %s: %s\n", qPrintable(ProcessKey(process)), qPrintable(why));
            return std::make_pair(count / seconds, percentile(all, 0.5));
        };

        std::printf("database: %s\n", qPrintable(QFileInfo(database).fileName() == QLatin1String("data.mdb") &&
                                                         database.startsWith(dir.path())
                                                     ? QStringLiteral("generated (10 keys × 10 columns, 80 × 10 three-way)")
                                                     : database));
        std::printf("locking: %s\n", normalLocking ? "per statement" : "held for the session");
        const auto embedded = measure(session, "embedded file");
        if (server) {
            const std::string name = "server through data source " + dataSource.toStdString();
            const auto remote = measure(*server, name.c_str());
            std::printf("server / embedded: %.2f × the time per query at p50, %.2f × fewer queries/s\n",
                        remote.second / embedded.second, embedded.first / remote.first);
        }
        std::printf("peak memory (VmHWM): %.1f MB\n", peakMemoryKiB() / 1024.0);
    } catch (const TarquillError &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    }
    return 0;
}

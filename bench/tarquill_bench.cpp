// Speed of complete queries (validation, lookups, coefficients, rounding)
// through one data module, as the window and the query tool run them.
//
//   tarquill-bench [--db FILE [--config FILE]] [--queries N] [--seed S]
//   tarquill-bench --batch-rows N [--db FILE [--config FILE]] [--seed S]
//   tarquill-bench --dsn NAME [--db FILE] [--config FILE] [--queries N] [--seed S]
//
// The queries run on the query tool's private copy of the database, read
// into memory and unsealed there.
//
// --batch-rows N writes the same kind of queries as an N-row batch CSV and
// runs the tarquill-query beside this program on it (--batch), once with a
// tenth of the rows and once with all: rows per second of the full run and
// the peak memory of each (the tool streams, so the two should match).
//
// Without --db it builds a standards database of realistic size in a
// temporary directory: every process with its lookup kinds (two-way,
// three-way, one-way, long/short, mean of three), 10 keys × 10 columns.
//
// With --dsn the same queries run twice in one process: through the ODBC
// data source (a PostgreSQL server holding the published standards, logged
// in as the program does) and on the embedded file that was published
// (--db, by default data.mdb beside this program).

#include "bench_batch.h"
#include "bench_database.h"

#include "platform/ProgramFolder.h"
#include "tools/CommandLine.h"
#include "tools/QueryTool.h"
#include "base/Errors.h"
#include "base/NumberText.h"
#include "standards/Computations.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <vector>

namespace {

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
    TQueryRequest request;
};

double percentile(std::vector<double> &sorted, double p)
{
    if (sorted.empty())
        return 0;
    const size_t i = std::min(sorted.size() - 1, static_cast<size_t>(p * (sorted.size() - 1) + 0.5));
    return sorted[i];
}

struct Options
{
    QString database, config, dataSource;
    int count = 30000;
    unsigned seed = 1;
    int batchRows = 0;
};

// Every option takes a value as the next argument; one given again counts
// with its last value.
std::optional<Options> readCommandLine(const QStringList &arguments)
{
    const QList<QCommandLineOption> known{
        QCommandLineOption(QStringLiteral("db"), QString(), QStringLiteral("FILE")),
        QCommandLineOption(QStringLiteral("config"), QString(), QStringLiteral("FILE")),
        QCommandLineOption(QStringLiteral("queries"), QString(), QStringLiteral("N")),
        QCommandLineOption(QStringLiteral("seed"), QString(), QStringLiteral("S")),
        QCommandLineOption(QStringLiteral("batch-rows"), QString(), QStringLiteral("N")),
        QCommandLineOption(QStringLiteral("dsn"), QString(), QStringLiteral("NAME")),
    };
    Options options;
    for (const TGivenArgument &arg : ReadCommandLine(known, arguments)) {
        if (arg.kind != TGivenArgument::Option || arg.inlineValue || !arg.value)
            return std::nullopt;
        const QString &value = *arg.value;
        if (arg.name == QLatin1String("db"))
            options.database = value;
        else if (arg.name == QLatin1String("config"))
            options.config = value;
        else if (arg.name == QLatin1String("queries"))
            options.count = std::max(1, value.toInt());
        else if (arg.name == QLatin1String("seed"))
            options.seed = value.toUInt();
        else if (arg.name == QLatin1String("batch-rows"))
            options.batchRows = std::max(10, value.toInt());
        else
            options.dataSource = value;
    }
    return options;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc > 1 && std::strcmp(argv[1], "--measure") == 0)
        return MeasureChild(argc, argv);
    QCoreApplication app(argc, argv);
    const std::optional<Options> options = readCommandLine(app.arguments().mid(1));
    if (!options) {
        std::fprintf(stderr, "usage: tarquill-bench [--db FILE [--config FILE]] [--queries N] [--seed S]\n"
                             "       tarquill-bench --batch-rows N [--db FILE [--config FILE]] [--seed S]\n"
                             "       tarquill-bench --dsn NAME [--db FILE] [--config FILE] [--queries N] [--seed S]\n");
        return 2;
    }
    QString database = options->database, config = options->config;
    int count = options->count;
    const unsigned seed = options->seed;
    const int batchRows = options->batchRows;
    const QString dataSource = options->dataSource;
    if (!dataSource.isEmpty() && database.isEmpty())
        database = TProgramFolder::ExecutableDir() + QStringLiteral("data.mdb");

    QTemporaryDir dir;
    try {
        if (database.isEmpty()) {
            database = dir.filePath(QStringLiteral("data.mdb"));
            config = dir.filePath(QStringLiteral("config.ini"));
            BuildBenchDatabase(database);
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
        if (batchRows > 0)
            count = batchRows;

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
        for (TProcess process : kBenchProcesses) {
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
            queries.push_back({process, session.StateFor(process, request), request});
        }
        std::shuffle(queries.begin(), queries.end(), rng);

        if (batchRows > 0) {
            std::vector<TQueryRequest> requests;
            requests.reserve(queries.size());
            for (const Query &q : queries)
                requests.push_back(q.request);
            return RunBatches(requests, batchRows, database, config, dir);
        }

        // The queries through one session: one pass to fill the statement
        // and column caches (and, on a server, the readings kept), then the
        // timed pass. Gives queries per second and the p50 of all.
        const auto measure = [&](TQuerySession &on, const char *path) {
            TdmData &data = on.Data();
            std::map<TProcess, QString> firstFailure;
            const auto runOne = [&](const Query &q) -> bool {
                QString why;
                try {
                    const TQueryOutcome outcome = RunQuery(q.process, q.state, data, FactorsOf(on.Settings()));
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

// Speed of complete queries (validation, lookups, coefficients, rounding)
// through one data module, as the window and the query tool run them.
//
//   tarquill-bench [--db FILE [--config FILE]] [--queries N] [--seed S]
//   tarquill-bench --batch-rows N [--dsn NAME] [--db FILE [--config FILE]] [--seed S]
//   tarquill-bench --dsn NAME [--db FILE] [--config FILE] [--queries N] [--seed S]
//
// The queries run on the query tool's private copy of the database, read
// into memory and unsealed there, on both lookup paths of the one data
// module: the compiled tables and the shared query, block by block in turn;
// it prints each path's figures, the speed-up of the compiled tables over
// the shared query (p50 against p50) and how many answers differ.
//
// --batch-rows N writes the same kind of queries as an N-row batch CSV and
// runs the tarquill-query beside this program on it (--batch), once with a
// tenth of the rows and once with all: rows per second of the full run and
// the peak memory of each (the tool streams, so the two should match). With
// --dsn the full batch runs once more through the data source, and the
// ratio of the two batch times is printed.
//
// Without --db it builds a standards database of realistic size in a
// temporary directory: every process with its lookup kinds (two-way,
// three-way, one-way, long/short, mean of three), 10 keys × 10 columns.
//
// With --dsn (and no --batch-rows) the same queries run in one process
// through the ODBC data source (a PostgreSQL server holding the published
// standards, logged in as the program does) and on the embedded file that
// was published (--db, by default data.mdb beside this program).

#include "bench_batch.h"
#include "bench_database.h"
#include "bench_queries.h"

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
                             "       tarquill-bench --batch-rows N [--dsn NAME] [--db FILE [--config FILE]] [--seed S]\n"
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
        if (!dataSource.isEmpty() && batchRows == 0)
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
        std::vector<TBenchQuery> queries;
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
            for (const TBenchQuery &q : queries)
                requests.push_back(q.request);
            return RunBatches(requests, batchRows, database, config, dataSource, dir);
        }

        std::printf("database: %s\n", qPrintable(QFileInfo(database).fileName() == QLatin1String("data.mdb") &&
                                                         database.startsWith(dir.path())
                                                     ? QStringLiteral("generated (10 keys × 10 columns, 80 × 10 three-way)")
                                                     : database));
        std::vector<TLane> lanes;
        if (server) {
            lanes.push_back({"embedded file", &session, TLookupPath::Compiled});
            lanes.push_back({"server through data source " + dataSource.toStdString(), server.get(),
                             TLookupPath::Compiled});
        } else {
            lanes.push_back({"compiled tables", &session, TLookupPath::Compiled});
            lanes.push_back({"shared query", &session, TLookupPath::SharedQuery});
        }
        RunLanes(lanes, queries);
        const auto first = PrintLane(lanes[0]);
        const auto second = PrintLane(lanes[1]);
        QString firstDifference;
        const size_t differ = CountDifferences(lanes[0], lanes[1], firstDifference);
        if (server)
            std::printf("server / embedded: %.2f × the time per query at p50, %.2f × fewer queries/s\n",
                        second.second / first.second, first.first / second.first);
        else
            std::printf("speed-up over the shared query: %.1f×\n", second.second / first.second);
        std::printf("answers differ: %zu\n", differ);
        if (differ > 0)
            std::printf("  first: %s\n", qPrintable(firstDifference));
        std::printf("peak memory (VmHWM): %.1f MB\n", peakMemoryKiB() / 1024.0);
        if (differ > 0)
            return 1;
    } catch (const TarquillError &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    }
    return 0;
}

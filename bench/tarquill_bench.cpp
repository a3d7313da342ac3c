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

#include "platform/ProgramFolder.h"
#include "tools/QueryTool.h"
#include "base/Csv.h"
#include "base/Errors.h"
#include "base/NumberText.h"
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
#include <cstring>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

extern char **environ;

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
    TQueryRequest request;
};

struct ToolRun
{
    int exitCode = -1;
    double seconds = 0;
    long peakKiB = -1;
};

// Runs argv with stdin from /dev/null and stdout, stderr into files; gives
// the wait status and the resource use of the child.
std::pair<int, rusage> spawnAndWait(const std::vector<std::string> &arguments, const char *outPath,
                                    const char *errPath)
{
    std::vector<std::string> storage = arguments;
    std::vector<char *> argv;
    for (std::string &s : storage)
        argv.push_back(s.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files, 1, outPath, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&files, 2, errPath, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    if (rc != 0)
        throw TarquillError(QStringLiteral("cannot run %1: %2")
                                .arg(QString::fromStdString(arguments[0]), QString::fromLocal8Bit(std::strerror(rc))));
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid)
        throw TarquillError(QStringLiteral("lost %1").arg(QString::fromStdString(arguments[0])));
    return {status, usage};
}

// The peak memory a child reports includes the memory of the process it
// was started from (the kernel keeps the larger); this benchmark holds all
// its queries, so the tool is started from a small copy of it instead
// (--measure), which reports the tool's exit code and peak memory.
int measureChild(int argc, char *argv[])
{
    // --measure OUT ERR PROGRAM ARGS...
    if (argc < 5)
        return 2;
    std::vector<std::string> arguments(argv + 4, argv + argc);
    try {
        const auto [status, usage] = spawnAndWait(arguments, argv[2], argv[3]);
        std::printf("%d %ld\n", WIFEXITED(status) ? WEXITSTATUS(status) : -1, usage.ru_maxrss);
    } catch (const TarquillError &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    }
    return 0;
}

// Runs a program with stdout and stderr into files, and gives its exit
// code, its wall time and its own peak memory (not this process's).
ToolRun runTool(const QString &program, const QStringList &arguments, const QString &outPath,
                const QString &errPath, const QString &reportPath)
{
    std::vector<std::string> argv{QCoreApplication::applicationFilePath().toStdString(), "--measure",
                                  outPath.toStdString(), errPath.toStdString(), program.toStdString()};
    for (const QString &a : arguments)
        argv.push_back(a.toStdString());
    ToolRun run;
    const auto start = std::chrono::steady_clock::now();
    const std::string report = reportPath.toStdString();
    spawnAndWait(argv, report.c_str(), "/dev/null");
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    QFile file(reportPath);
    if (!file.open(QIODevice::ReadOnly) || std::sscanf(file.readAll().constData(), "%d %ld", &run.exitCode, &run.peakKiB) != 2)
        throw TarquillError(QStringLiteral("cannot run %1").arg(program));
    return run;
}

// What an answered batch holds: rows without minutes (the first one's
// reason), and rows answered with a notice (extrapolated).
struct BatchOutcome
{
    qint64 unanswered = 0;
    qint64 notices = 0;
    QString firstError;
};

BatchOutcome readAnswers(const QString &path)
{
    BatchOutcome outcome;
    QFile file(path);
    TCsvLineReader reader(file);
    QStringList row;
    QString error;
    if (!file.open(QIODevice::ReadOnly) || !reader.Next(row, error))
        throw TarquillError(QStringLiteral("no answers in %1").arg(path));
    const qsizetype minutes = row.indexOf(QStringLiteral("minutes")), why = row.indexOf(QStringLiteral("error"));
    while (reader.Next(row, error)) {
        if (!error.isEmpty() || row.value(minutes).isEmpty()) {
            if (outcome.unanswered++ == 0)
                outcome.firstError = error.isEmpty() ? row.value(why) : error;
        } else if (!row.value(why).isEmpty()) {
            ++outcome.notices;
        }
    }
    return outcome;
}

// The batch CSV of the queries: a header of request fields, one row each.
void writeBatch(const QString &path, const std::vector<Query> &queries, size_t rows)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw TarquillError(QStringLiteral("cannot write %1").arg(path));
    const QStringList &fields = RequestFields();
    file.write(CsvRecord(fields).toUtf8());
    QStringList row;
    for (size_t n = 0; n < rows; ++n) {
        row.clear();
        for (const QString &f : fields)
            row << RequestField(queries[n].request, f);
        file.write(CsvRecord(row).toUtf8());
    }
}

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
    if (argc > 1 && std::strcmp(argv[1], "--measure") == 0)
        return measureChild(argc, argv);
    QCoreApplication app(argc, argv);
    QString database, config;
    int count = 30000;
    unsigned seed = 1;
    int batchRows = 0;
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
        else if (a == QLatin1String("--batch-rows") && hasValue)
            batchRows = std::max(10, args[++i].toInt());
        else if (a == QLatin1String("--dsn") && hasValue)
            dataSource = args[++i];
        else {
            std::fprintf(stderr, "usage: tarquill-bench [--db FILE [--config FILE]] [--queries N] [--seed S]\n"
                                 "       tarquill-bench --batch-rows N [--db FILE [--config FILE]] [--seed S]\n"
                                 "       tarquill-bench --dsn NAME [--db FILE] [--config FILE] [--queries N] [--seed S]\n");
            return 2;
        }
    }
    if (!dataSource.isEmpty() && database.isEmpty())
        database = TProgramFolder::ExecutableDir() + QStringLiteral("data.mdb");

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
            queries.push_back({process, session.StateFor(process, request), request});
        }
        std::shuffle(queries.begin(), queries.end(), rng);

        if (batchRows > 0) {
            const QString tool = TProgramFolder::ExecutableDir() + QStringLiteral("tarquill-query");
            const QString answers = dir.filePath(QStringLiteral("answers.csv"));
            const QString messages = dir.filePath(QStringLiteral("messages.txt"));
            std::printf("database: %s\n", qPrintable(database));
            std::vector<std::pair<int, ToolRun>> runs;
            for (const int rows : {batchRows / 10, batchRows}) {
                const QString csv = dir.filePath(QStringLiteral("batch-%1.csv").arg(rows));
                writeBatch(csv, queries, rows);
                runs.push_back({rows, runTool(tool, {QStringLiteral("--db"), database, QStringLiteral("--config"), config,
                                                     QStringLiteral("--batch"), csv},
                                              answers, messages, dir.filePath(QStringLiteral("report.txt")))});
                const ToolRun &run = runs.back().second;
                const BatchOutcome outcome = readAnswers(answers);
                std::printf("batch of %d rows: %.2f s, %.0f rows/s, exit %d, peak memory (ru_maxrss) %.1f MB; "
                            "%lld rows without an answer, %lld extrapolated\n",
                            rows, run.seconds, rows / run.seconds, run.exitCode, run.peakKiB / 1024.0,
                            static_cast<long long>(outcome.unanswered), static_cast<long long>(outcome.notices));
                if (outcome.unanswered > 0)
                    std::printf("  first row without an answer: %s\n", qPrintable(outcome.firstError));
                if (run.exitCode > 1) {
                    QFile text(messages);
                    text.open(QIODevice::ReadOnly);
                    std::fprintf(stderr, "%s", text.readAll().constData());
                    return 1;
                }
            }
            std::printf("peak memory, %d rows over %d rows: %+.1f MB\n", batchRows, batchRows / 10,
                        (runs[1].second.peakKiB - runs[0].second.peakKiB) / 1024.0);
            return 0;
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

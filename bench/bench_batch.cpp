#include "bench_batch.h"

#include "base/Csv.h"
#include "base/Errors.h"
#include "platform/ProgramFolder.h"

#include <QCoreApplication>
#include <QFile>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

extern char **environ;

namespace {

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
void writeBatch(const QString &path, const std::vector<TQueryRequest> &requests, size_t rows)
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
            row << RequestField(requests[n], f);
        file.write(CsvRecord(row).toUtf8());
    }
}
} // namespace

// The peak memory a child reports includes the memory of the process it
// was started from (the kernel keeps the larger); this benchmark holds all
// its queries, so the tool is started from a small copy of it instead
// (--measure), which reports the tool's exit code and peak memory.
int MeasureChild(int argc, char *argv[])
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

namespace {

void printRun(const char *what, int rows, const ToolRun &run, const BatchOutcome &outcome)
{
    std::printf("%s of %d rows: %.2f s, %.0f rows/s, exit %d, peak memory (ru_maxrss) %.1f MB; "
                "%lld rows without an answer, %lld extrapolated\n",
                what, rows, run.seconds, rows / run.seconds, run.exitCode, run.peakKiB / 1024.0,
                static_cast<long long>(outcome.unanswered), static_cast<long long>(outcome.notices));
    if (outcome.unanswered > 0)
        std::printf("  first row without an answer: %s\n", qPrintable(outcome.firstError));
}

// The lines of two answer files that differ.
qint64 differingLines(const QString &a, const QString &b)
{
    QFile fa(a), fb(b);
    if (!fa.open(QIODevice::ReadOnly) || !fb.open(QIODevice::ReadOnly))
        throw TarquillError(QStringLiteral("no answers in %1 or %2").arg(a, b));
    qint64 differ = 0;
    while (!fa.atEnd() || !fb.atEnd())
        differ += fa.readLine() != fb.readLine() ? 1 : 0;
    return differ;
}

} // namespace

int RunBatches(const std::vector<TQueryRequest> &requests, int batchRows, const QString &database,
               const QString &config, const QString &dataSource, const QTemporaryDir &dir)
{
    const QString tool = TProgramFolder::ExecutableDir() + QStringLiteral("tarquill-query");
    const QString answers = dir.filePath(QStringLiteral("answers.csv"));
    const QString messages = dir.filePath(QStringLiteral("messages.txt"));
    const QString report = dir.filePath(QStringLiteral("report.txt"));
    std::printf("database: %s\n", qPrintable(database));
    std::vector<std::pair<int, ToolRun>> runs;
    QString csv;
    for (const int rows : {batchRows / 10, batchRows}) {
        csv = dir.filePath(QStringLiteral("batch-%1.csv").arg(rows));
        writeBatch(csv, requests, rows);
        runs.push_back({rows, runTool(tool, {QStringLiteral("--db"), database, QStringLiteral("--config"), config,
                                             QStringLiteral("--batch"), csv},
                                      answers, messages, report)});
        const ToolRun &run = runs.back().second;
        printRun("batch", rows, run, readAnswers(answers));
        if (run.exitCode > 1) {
            QFile text(messages);
            text.open(QIODevice::ReadOnly);
            std::fprintf(stderr, "%s", text.readAll().constData());
            return 1;
        }
    }
    std::printf("peak memory, %d rows over %d rows: %+.1f MB\n", batchRows, batchRows / 10,
                (runs[1].second.peakKiB - runs[0].second.peakKiB) / 1024.0);
    if (dataSource.isEmpty())
        return 0;
    // The full batch through the server and on the file in turn, seven times
    // each, so that the load of a busy machine falls on both alike; the
    // best run of each is compared, the one the load disturbed least.
    const QString served = dir.filePath(QStringLiteral("answers-server.csv"));
    const QStringList onFile{QStringLiteral("--db"), database, QStringLiteral("--config"), config, QStringLiteral("--batch"), csv};
    const QStringList onServer{QStringLiteral("--dsn"), dataSource, QStringLiteral("--config"), config,
                               QStringLiteral("--batch"), csv};
    std::vector<double> fileSeconds{runs[1].second.seconds}, serverSeconds;
    constexpr int kRounds = 7;
    for (int round = 0; round < kRounds; ++round) {
        const ToolRun run = runTool(tool, onServer, served, messages, report);
        if (round == 0)
            printRun("through the data source, batch", batchRows, run, readAnswers(served));
        if (run.exitCode > 1) {
            QFile text(messages);
            text.open(QIODevice::ReadOnly);
            std::fprintf(stderr, "%s", text.readAll().constData());
            return 1;
        }
        serverSeconds.push_back(run.seconds);
        if (round < kRounds - 1)
            fileSeconds.push_back(runTool(tool, onFile, answers, messages, report).seconds);
    }
    const auto best = [](const std::vector<double> &v) { return *std::min_element(v.begin(), v.end()); };
    const auto list = [](const std::vector<double> &v) {
        QStringList text;
        for (double s : v)
            text << QString::number(s, 'f', 2);
        return text.join(QStringLiteral(", "));
    };
    std::printf("full batch, %d runs each in turn: file %s s, server %s s; best %.2f s and %.2f s\n", kRounds,
                qPrintable(list(fileSeconds)), qPrintable(list(serverSeconds)), best(fileSeconds),
                best(serverSeconds));
    std::printf("server / embedded: %.2f × the batch time\n", best(serverSeconds) / best(fileSeconds));
    const qint64 differ = differingLines(answers, served);
    std::printf("answers differ: %lld\n", static_cast<long long>(differ));
    return differ > 0 ? 1 : 0;
}

/*
 * Times the same queries through several lanes and compares their answers. RunLanes first runs
 * every query once per lane untimed, then walks the queries in blocks of kBlock, where each lane
 * runs a block before the next lane runs the same block. Before each run it sets the lane's lookup
 * path on its session, because lanes can share one session. Latencies are kept per process in
 * microseconds, and every answer's text is kept by query index for CountDifferences. PrintLane
 * reports percentiles of sorted copies of those latencies.
 */
#include "bench_queries.h"

#include "base/Errors.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace {

// Queries per block; a lane runs a block, then the next lane.
constexpr size_t kBlock = 500;

// Nearest rank with rounding: the index is round(p·(n−1)). Example: n = 100 and p = 0.99 give
// 98.51, which truncates to index 98. An empty list gives 0.
double percentile(std::vector<double> &sorted, double p)
{
    if (sorted.empty())
        return 0;
    const size_t i = std::min(sorted.size() - 1, static_cast<size_t>(p * (sorted.size() - 1) + 0.5));
    return sorted[i];
}

// One query as the window runs it; its answer as text, ok when it gave a time.
bool runOne(TLane &lane, const TBenchQuery &q, QString &answer)
{
    TdmData &dm = lane.session->Data();
    try {
        const TQueryOutcome outcome = RunQuery(q.process, q.state, dm, FactorsOf(lane.session->Settings()));
        if (outcome.notice) {
            answer = QStringLiteral("notice: ") + outcome.notice->text;
            return false;
        }
        answer = outcome.result.value_or(QString()) + QStringLiteral(" | ") + BeyondTableNotice(outcome);
        return true;
    } catch (const TarquillError &e) {
        answer = QStringLiteral("error: ") + e.message();
        return false;
    }
}

void noteFailure(TLane &lane, const TBenchQuery &q, const QString &answer)
{
    // Only the first failure of each process is kept.
    if (!lane.firstFailure.count(q.process))
        lane.firstFailure[q.process] =
            QStringLiteral("item %1 (%2): %3")
                .arg(q.state.itemIndex)
                .arg(QStringList(q.state.inputs.begin(), q.state.inputs.end()).join(QLatin1Char(' ')), answer);
}

} // namespace

void RunLanes(std::vector<TLane> &lanes, const std::vector<TBenchQuery> &queries)
{
    using clock = std::chrono::steady_clock;
    QString answer;
    for (TLane &lane : lanes) {
        // Untimed warm-up pass, so that everything a lane reads has already been read once before
        // timing starts.
        lane.session->Data().SetLookupPath(lane.path);
        for (const TBenchQuery &q : queries)
            runOne(lane, q, answer);
        // Resets the answers after the warm-up so the timed pass fills exactly one slot per query.
        lane.answers.assign(queries.size(), QString());
    }
    // Example: 30000 queries make 60 blocks, and the lanes alternate block by block.
    for (size_t start = 0; start < queries.size(); start += kBlock) {
        const size_t end = std::min(queries.size(), start + kBlock);
        for (TLane &lane : lanes) {
            lane.session->Data().SetLookupPath(lane.path);
            const auto blockStart = clock::now();
            for (size_t n = start; n < end; ++n) {
                const TBenchQuery &q = queries[n];
                const auto t0 = clock::now();
                const bool ok = runOne(lane, q, answer);
                const auto t1 = clock::now();
                lane.latency[q.process].push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
                lane.answers[n] = answer;
                if (!ok) {
                    ++lane.failed[q.process];
                    noteFailure(lane, q, answer);
                }
            }
            // lane.seconds sums the blocks alone, including the clock calls around each query.
            lane.seconds += std::chrono::duration<double>(clock::now() - blockStart).count();
        }
    }
}

std::pair<double, double> PrintLane(const TLane &lane)
{
    size_t count = 0;
    for (const auto &[process, values] : lane.latency)
        count += values.size();
    std::printf("path: %s\n", lane.name.c_str());
    std::printf("queries: %zu in %.3f s, %.0f queries/s\n", count, lane.seconds, count / lane.seconds);
    std::printf("%-6s %8s %10s %10s %10s %10s\n", "process", "queries", "no result", "p50 µs", "p99 µs", "max µs");
    std::vector<double> all;
    // values is a copy, so sorting it leaves the const lane untouched. Every vector in latency
    // holds at least one entry, so back() gives the maximum.
    for (auto [process, values] : lane.latency) {
        all.insert(all.end(), values.begin(), values.end());
        std::sort(values.begin(), values.end());
        const auto failed = lane.failed.find(process);
        std::printf("%-6s %8zu %10d %10.1f %10.1f %10.1f\n", qPrintable(ProcessKey(process)), values.size(),
                    failed == lane.failed.end() ? 0 : failed->second, percentile(values, 0.5),
                    percentile(values, 0.99), values.back());
    }
    std::sort(all.begin(), all.end());
    std::printf("%-6s %8zu %10s %10.1f %10.1f %10.1f\n", "all", all.size(), "", percentile(all, 0.5),
                percentile(all, 0.99), all.back());
    for (const auto &[process, why] : lane.firstFailure)
        std::printf("first failure %s: %s\n", qPrintable(ProcessKey(process)), qPrintable(why));
    // Gives queries per second and the p50 of all queries, the two figures main compares between
    // lanes.
    return {count / lane.seconds, percentile(all, 0.5)};
}

// first is written only at the first mismatch. Extra answers in the longer lane count as
// differences without setting first. Example: 3 answers against 5 with one mismatch gives 1 + 2 =
// 3.
size_t CountDifferences(const TLane &a, const TLane &b, QString &first)
{
    size_t differ = 0;
    for (size_t n = 0; n < a.answers.size() && n < b.answers.size(); ++n) {
        if (a.answers[n] != b.answers[n] && differ++ == 0)
            first = QStringLiteral("query %1: %2 / %3").arg(n + 1).arg(a.answers[n], b.answers[n]);
    }
    return differ + (a.answers.size() > b.answers.size() ? a.answers.size() - b.answers.size()
                                                          : b.answers.size() - a.answers.size());
}

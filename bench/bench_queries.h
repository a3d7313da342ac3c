#pragma once

// The timed passes of the benchmark: the same queries through several
// lanes (a data module on one lookup path), block by block in turn so that
// the machine's load falls on every lane alike, with each query's answer.

#include "standards/Computations.h"
#include "standards/QueryRequest.h"
#include "tools/QueryTool.h"

#include <QString>
#include <map>
#include <string>
#include <vector>

struct TBenchQuery
{
    TProcess process;
    TQueryState state;
    TQueryRequest request;
};

struct TLane
{
    TLane(std::string name, TQuerySession *session, TLookupPath path)
        : name(std::move(name)), session(session), path(path)
    {
    }
    std::string name;
    TQuerySession *session = nullptr;
    TLookupPath path = TLookupPath::Compiled;
    // Filled by RunLanes:
    std::map<TProcess, std::vector<double>> latency; // µs per query, by process
    std::map<TProcess, int> failed;
    std::map<TProcess, QString> firstFailure;
    std::vector<QString> answers; // by query: the result, notice or error
    double seconds = 0;           // the timed pass alone
};

// Runs every query once on every lane untimed (what a lane reads is then
// read), then timed.
void RunLanes(std::vector<TLane> &lanes, const std::vector<TBenchQuery> &queries);

// Prints a lane's queries per second and latencies by process; gives its
// queries per second and p50 of all.
std::pair<double, double> PrintLane(const TLane &lane);

// How many queries two lanes answered differently; the first one in first.
size_t CountDifferences(const TLane &a, const TLane &b, QString &first);

#pragma once

// The benchmark's batch runs: its queries written as batch CSV and answered
// by the tarquill-query beside it, timed, with the tool's own peak memory.

#include "standards/QueryRequest.h"

#include <QString>
#include <QTemporaryDir>
#include <vector>

// The child that starts the tool and reports on it: argv is
// PROGRAM --measure OUT ERR TOOL ARGS...
int MeasureChild(int argc, char *argv[]);

// Runs the tool on a batch of a tenth of batchRows requests and on one of
// all, in dir, and prints what each took; with a dataSource, the batch of
// all once more through it, with the ratio of the two times and how many
// answers differ. Gives the exit code of the benchmark; throws a
// TarquillError when the tool cannot be run.
int RunBatches(const std::vector<TQueryRequest> &requests, int batchRows, const QString &database,
               const QString &config, const QString &dataSource, const QTemporaryDir &dir);

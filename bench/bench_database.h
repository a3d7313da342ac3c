#pragma once

// The benchmark's own standards database, of realistic size: every process
// with its lookup kinds (two-way, three-way, one-way, long/short, mean of
// three), 10 keys × 10 columns, and the coefficient tables.

#include "standards/QueryState.h"

#include <QString>
#include <vector>

inline const std::vector<TProcess> kBenchProcesses{TProcess::Lathe,   TProcess::Fitter,   TProcess::Milling,
                                                   TProcess::Planing, TProcess::Grinding, TProcess::Boring};

// Writes the database as a new SQLite file; throws a TarquillError when it
// cannot.
void BuildBenchDatabase(const QString &path);

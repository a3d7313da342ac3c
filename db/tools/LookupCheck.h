#pragma once

#include "Checker.h"

// Runs the program's own lookups over each standard-time table on a fine
// grid (every key and column value and the midpoints between them) and
// reports every table whose answer falls as one input grows, unless the
// table and axis are in the allow-list. The cells may all rise while an
// answer falls: an empty cell next to a reachable input makes the lookup
// step to a neighbour. Builds a temporary database of the sources; one
// line per problem, "<table>: <what>". With a list of tables, only those.
QStringList CheckLookups(const Sources &sources, const QStringList &only = {});

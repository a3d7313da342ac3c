#pragma once

#include "Checker.h"

// Times that stay flat where the work grows: along a table's key (within
// each group of a two-key grid, and across the groups) and along its
// columns, from a size to the first size at least 1.5 times it the time
// must rise by at least 3 %. The rule holds over the upper half of each
// axis (from its middle value up, at columns and keys from their middle
// value up): below it the fixed times of a step rightly outweigh its work. "<table> flat-key" or "<table> flat-column"
// in allow-falling.txt excuses an axis (as "key" and "column" do, which
// allow it to fall). One line per table and axis that stays flat.
QStringList CheckFlatSeries(const Sources &sources);

#pragma once

#include "Checker.h"

// Whole queries through the program's own computation (carbon steel,
// Ra 3.2, no options, factor 1) on a temporary database of the sources:
// every row of every audit table (audit/*.csv: process, item, in1…in4,
// estimate, work) must answer within ×1.5 of its estimate, and every
// smallest everyday size (smallest-sizes.csv: process, item, in1…in4)
// must answer inside its table, without an error or a notice.
QStringList CheckAudit(const Sources &sources);

#pragma once

#include "standards/QueryState.h"

#include <QString>
#include <QStringList>
#include <optional>

class TdmData;

// The tail every computation ends with: the coefficient sum (material,
// roughness, thread type, option increments), the process factor from
// section "Config" of config.ini, rounding half to even at the process's
// decimals, and the result text.
QString FinishResult(TProcess process, double baseTime, const TQueryState &state, TdmData &dm,
                     const TFactors &factors);

// The process options that count in a query of this state, by their
// captions: the thread type, the tolerances, the hole kinds, the tool angle.
QStringList AppliedOptions(TProcess process, const TQueryState &state);
// A material (of the process), roughness or thread type (where it applies)
// that its coefficient table lacks: the message refusing the query.
std::optional<TNotice> RefuseMissingCoefficients(TProcess process, const TQueryState &state, TdmData &dm);

// Round(value × scale) / scale, half to even, in extended precision.
double RoundHalfEven(double value, int scale);

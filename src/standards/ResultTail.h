#pragma once

#include "standards/QueryState.h"

#include <QString>

class TdmData;
class TIniFile;

// The tail every computation ends with: the coefficient sum (material,
// roughness, thread type, option increments), the process factor from
// section "Config" of config.ini, rounding half to even at the process's
// decimals, and the result text.
QString FinishResult(TProcess process, double baseTime, const TQueryState &state, TdmData &dm,
                     const TIniFile &settings);

// Round(value × scale) / scale, half to even, in extended precision.
double RoundHalfEven(double value, int scale);

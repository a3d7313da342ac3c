#pragma once

#include <QString>

// Numbers as text, in one fixed notation (a point as decimal separator)
// whatever the machine's locale, so that stored keys, column names and
// settings read the same everywhere.

// Text to double. Surrounding blanks are allowed; anything else that is not
// a complete finite number fails with "'%s' is not a valid floating point value".
double StrToFloat(const QString &text);

// Text to a whole number (leading zeros and a sign allowed), failing with
// "'%s' is not a valid integer value".
int StrToInt(const QString &text);

// Like StrToInt, but gives fallback instead of failing.
int StrToIntDef(const QString &text, int fallback);

// Double to the shortest text of up to 15 significant digits, without
// trailing zeros: 12.30 -> "12.3", 7.00 -> "7", -0 -> "0".
QString FloatToStr(double value);

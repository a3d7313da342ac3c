/*
 * Linear interpolation evaluated in long double, with every undefined or unrepresentable outcome
 * turned into an exception instead of a returned value.
 */
#include "base/Interpolate.h"

#include "base/Errors.h"

#include <cmath>

double Interpolate(double X, double X1, double X2, double Y1, double Y2)
{
    const long double x = X, x1 = X1, x2 = X2, y1 = Y1, y2 = Y2;
    long double result;
    if (x1 != x2) {
        result = y1 + (x - x1) / (x2 - x1) * (y2 - y1);
    } else {
        // With both X values zero there is no line through the origin: X = 0 gives 0/0, any other
        // X a division by zero.
        if (x2 == 0) {
            if (x == 0)
                throw TarquillError(QStringLiteral("Invalid floating point operation"));
            throw TarquillError(QStringLiteral("Floating point division by zero"));
        }
        result = x / x2 * y2;
    }
    if (std::isnan(result))
        throw TarquillError(QStringLiteral("Invalid floating point operation"));
    const double rounded = static_cast<double>(result);
    if (std::isinf(rounded))
        throw TOverflowError(QStringLiteral("Floating point overflow"));
    return rounded;
}

#pragma once

// Linear interpolation through (X1, Y1) and (X2, Y2); when X1 = X2 the line
// through the origin and (X2, Y2). Computed in long double, rounded to
// double. Raises "Floating point division by zero" or "Invalid floating point
// operation" instead of returning an infinite or undefined number.
double Interpolate(double X, double X1, double X2, double Y1, double Y2);

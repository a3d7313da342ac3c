#include "data/Lookups.h"
#include "standards/ComputeSupport.h"
#include "standards/Computations.h"

using namespace compute;

double LookupFitterTimeByD(TdmData &dm, const QString &table, double rowValue, double columnValue)
{
    return TwoWayLookup(dm, table, QStringLiteral("D"), rowValue, columnValue, 1, 1);
}

// The list items bracket along "D" and locate their rows by "L".
double LookupFitterTimeHour(TdmData &dm, const QString &table, double x)
{
    return OneWayLookup(dm, table, QStringLiteral("D"), QStringLiteral("L"), x);
}

TQueryOutcome ComputeFitterTime(const TQueryState &state, TdmData &dm, const TFactors &factors)
{
    TraceItem(dm, state);
    const int item = state.itemIndex;
    const double X1 = Input(state, 1);
    double base = 0;
    if (item == 6 || item == 10 || item == 11) {
        if (auto refused = RefuseBadSizes({X1}))
            return *refused;
        base = LookupFitterTimeHour(dm, state.itemText, X1);
    } else {
        const double X3 = Input(state, 3);
        if (auto refused = RefuseBadSizes({X1, X3}))
            return *refused;
        base = LookupFitterTimeByD(dm, state.itemText, X1, X3);
    }
    return Finish(TProcess::Fitter, base, state, dm, factors);
}

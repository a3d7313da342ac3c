#include "data/Lookups.h"
#include "standards/ComputeSupport.h"
#include "standards/Computations.h"

using namespace compute;

double LookupPlaningTimeByL(TdmData &dm, const QString &table, double rowValue, double columnValue)
{
    return TwoWayLookup(dm, table, QStringLiteral("L"), rowValue, columnValue, 1, 1);
}

double LookupPlaningTimeByLW(TdmData &dm, const QString &table, double lValue, double wValue, double columnValue)
{
    return ThreeWayLookup(dm, table, QStringLiteral("L"), lValue, QStringLiteral("W"), wValue, columnValue, 2, 2);
}

TQueryOutcome ComputePlaningTime(const TQueryState &state, TdmData &dm, const TFactors &factors)
{
    TraceItem(dm, state);
    const int item = state.itemIndex;
    const QString &table = state.itemText;
    // The width (or height, depth) field first: it feeds the "L" key.
    const double X3 = Input(state, 3);
    const double X1 = Input(state, 1);
    double base = 0;
    switch (item) {
    case 1: case 2: case 3: case 5: case 7: case 8:
        if (auto refused = RefuseBadSizes({X3, X1}))
            return *refused;
        base = LookupPlaningTimeByL(dm, table, X3, X1);
        break;
    case 4: case 6: case 9: {
        const double X2 = Input(state, 2);
        if (auto refused = RefuseBadSizes({X3, X1, X2}))
            return *refused;
        base = LookupPlaningTimeByLW(dm, table, X3, X1, X2);
        break;
    }
    default:
        return NoStandard();
    }
    return Finish(TProcess::Planing, base, state, dm, factors);
}

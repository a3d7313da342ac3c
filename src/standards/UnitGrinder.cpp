#include "data/Lookups.h"
#include "standards/ComputeSupport.h"
#include "standards/Computations.h"

using namespace compute;

// Steps and slots: only the sum of width and height selects the row.
double LookupGrindingTimeByW(TdmData &dm, const QString &table, double length, double width, double height)
{
    return TwoWayLookup(dm, table, QStringLiteral("W"), width + height, length, 1, 1);
}

double LookupGrindingTimeByD(TdmData &dm, const QString &table, double rowValue, double columnValue)
{
    return TwoWayLookup(dm, table, QStringLiteral("D"), rowValue, columnValue, 1, 1);
}

TQueryOutcome ComputeGrindingTime(const TQueryState &state, TdmData &dm, const TFactors &factors)
{
    TraceItem(dm, state);
    const int item = state.itemIndex;
    const double X1 = Input(state, 1);
    double base = 0;
    if (item == 2 || item == 3) {
        const double X2 = Input(state, 2);
        const double X3 = Input(state, 3);
        if (auto refused = RefuseBadSizes({X1, X2, X3}))
            return *refused;
        base = LookupGrindingTimeByW(dm, state.itemText, X1, X2, X3);
    } else {
        const double X3 = Input(state, 3);
        if (auto refused = RefuseBadSizes({X1, X3}))
            return *refused;
        base = LookupGrindingTimeByD(dm, state.itemText, X1, X3);
    }
    return Finish(TProcess::Grinding, base, state, dm, factors);
}

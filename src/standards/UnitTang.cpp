#include "data/Lookups.h"
#include "standards/ComputeSupport.h"
#include "standards/Computations.h"

using namespace compute;

double LookupBoringTimeByD(TdmData &dm, const QString &table, double diameter, double length)
{
    return TwoWayLookup(dm, table, QStringLiteral("D"), diameter, length, 1, 1);
}

// Every boring item reads the same two fields from its own table.
TQueryOutcome ComputeBoringTime(const TQueryState &state, TdmData &dm, const TFactors &factors)
{
    TraceItem(dm, state);
    const double X1 = Input(state, 1);
    const double X3 = Input(state, 3);
    if (auto refused = RefuseBadSizes({X1, X3}))
        return *refused;
    const double base = LookupBoringTimeByD(dm, state.itemText, X1, X3);
    return Finish(TProcess::Boring, base, state, dm, factors);
}

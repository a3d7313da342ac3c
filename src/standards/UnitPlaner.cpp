#include "standards/ComputeSupport.h"
#include "standards/Computations.h"

using namespace compute;

// The planing lookups by themselves, each as the work item that names it.

double LookupPlaningTimeByL(TdmData &dm, const QString &table, double rowValue, double columnValue)
{
    return LookUpBaseTime(dm, WorkItemAt(TProcess::Planing, 1), table, {rowValue, columnValue});
}

double LookupPlaningTimeByLW(TdmData &dm, const QString &table, double lValue, double wValue, double columnValue)
{
    return LookUpBaseTime(dm, WorkItemAt(TProcess::Planing, 4), table, {lValue, wValue, columnValue});
}

TQueryOutcome ComputePlaningTime(const TQueryState &state, TdmData &dm, const TFactors &factors)
{
    return ComputeWorkItem(TProcess::Planing, state, dm, factors);
}

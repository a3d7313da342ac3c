#include "standards/ComputeSupport.h"
#include "standards/Computations.h"

using namespace compute;

// The milling lookups by themselves, each as the work item that names it.

double LookupMillingTimeByL(TdmData &dm, const QString &table, double rowValue, double columnValue)
{
    return LookUpBaseTime(dm, WorkItemAt(TProcess::Milling, 1), table, {rowValue, columnValue});
}

double LookupMillingTimeByWidthDepth(TdmData &dm, const QString &table, double columnValue, double width,
                                     double depth)
{
    return LookUpBaseTime(dm, WorkItemAt(TProcess::Milling, 2), table, {width, depth, columnValue});
}

TQueryOutcome ComputeMillingTime(const TQueryState &state, TdmData &dm, const TFactors &factors)
{
    return ComputeWorkItem(TProcess::Milling, state, dm, factors);
}

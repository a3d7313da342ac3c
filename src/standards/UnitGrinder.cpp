#include "standards/ComputeSupport.h"
#include "standards/Computations.h"

using namespace compute;

// The grinding lookups by themselves, each as the work item that names it.

// Steps and slots: only the sum of width and height selects the row.
double LookupGrindingTimeByW(TdmData &dm, const QString &table, double length, double width, double height)
{
    return LookUpBaseTime(dm, WorkItemAt(TProcess::Grinding, 2), table, {width + height, length});
}

double LookupGrindingTimeByD(TdmData &dm, const QString &table, double rowValue, double columnValue)
{
    return LookUpBaseTime(dm, WorkItemAt(TProcess::Grinding, 1), table, {rowValue, columnValue});
}

TQueryOutcome ComputeGrindingTime(const TQueryState &state, TdmData &dm, const TFactors &factors)
{
    return ComputeWorkItem(TProcess::Grinding, state, dm, factors);
}

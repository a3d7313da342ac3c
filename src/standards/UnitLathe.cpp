#include "standards/ComputeSupport.h"
#include "standards/Computations.h"

using namespace compute;

// The lathe lookups by themselves, each as the work item that names it.

double LookupLatheTimeByD(TdmData &dm, const QString &table, double rowValue, double columnValue)
{
    return LookUpBaseTime(dm, WorkItemAt(TProcess::Lathe, 1), table, {rowValue, columnValue});
}

double LookupLatheTimeLongShort(TdmData &dm, const QString &table, double D, double d, double H, double h)
{
    return LookUpBaseTime(dm, WorkItemAt(TProcess::Lathe, 16), table, {D, H, d, h});
}

double LookupLatheTimeMeanOfThree(TdmData &dm, const QString &table, double d, double d1, double H, double h)
{
    return LookUpBaseTime(dm, WorkItemAt(TProcess::Lathe, 17), table, {d, d1, h, H});
}

double LookupLatheTimeHourByD(TdmData &dm, const QString &table, double x)
{
    return LookUpBaseTime(dm, WorkItemAt(TProcess::Lathe, 18), table, {x});
}

TQueryOutcome ComputeLatheTime(const TQueryState &state, TdmData &dm, const TFactors &factors)
{
    return ComputeWorkItem(TProcess::Lathe, state, dm, factors);
}

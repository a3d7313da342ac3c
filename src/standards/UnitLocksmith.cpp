#include "standards/ComputeSupport.h"
#include "standards/Computations.h"

using namespace compute;

// The fitter's lookups by themselves, each as the work item that names it.

double LookupFitterTimeByD(TdmData &dm, const QString &table, double rowValue, double columnValue)
{
    return LookUpBaseTime(dm, WorkItemAt(TProcess::Fitter, 1), table, {rowValue, columnValue});
}

double LookupFitterTimeHour(TdmData &dm, const QString &table, double x)
{
    return LookUpBaseTime(dm, WorkItemAt(TProcess::Fitter, 6), table, {x});
}

TQueryOutcome ComputeFitterTime(const TQueryState &state, TdmData &dm, const TFactors &factors)
{
    return ComputeWorkItem(TProcess::Fitter, state, dm, factors);
}

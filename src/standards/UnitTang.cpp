#include "standards/ComputeSupport.h"
#include "standards/Computations.h"

using namespace compute;

double LookupBoringTimeByD(TdmData &dm, const QString &table, double diameter, double length)
{
    return LookUpBaseTime(dm, WorkItemAt(TProcess::Boring, 1), table, {diameter, length});
}

TQueryOutcome ComputeBoringTime(const TQueryState &state, TdmData &dm, const TFactors &factors)
{
    return ComputeWorkItem(TProcess::Boring, state, dm, factors);
}

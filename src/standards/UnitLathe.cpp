#include "data/Lookups.h"
#include "standards/ComputeSupport.h"
#include "standards/Computations.h"

using namespace compute;

double LookupLatheTimeByD(TdmData &dm, const QString &table, double rowValue, double columnValue)
{
    return TwoWayLookup(dm, table, QStringLiteral("D"), rowValue, columnValue, 1, 1);
}

// Work item 16: a long part (rows by the large diameter, columns by its
// length) plus a short part (rows by the small diameter, columns by its length).
double LookupLatheTimeLongShort(TdmData &dm, const QString &table, double D, double d, double H, double h)
{
    const double A = TwoWayLookup(dm, table + QStringLiteral("（长）"), QStringLiteral("D1"), D, H, 2, 2);
    const double B = TwoWayLookup(dm, table + QStringLiteral("（短）"), QStringLiteral("D2"), d, h, 2, 2);
    return A + B;
}

// Work item 17: the mean of three lookups along three key columns of one
// table, each at the total depth H.
double LookupLatheTimeMeanOfThree(TdmData &dm, const QString &table, double d, double d1, double H, double h)
{
    const double A = TwoWayLookup(dm, table, QStringLiteral("D2"), d, H, 3, 3);
    const double B = TwoWayLookup(dm, table, QStringLiteral("D1"), d1, H, 3, 3);
    const double C = TwoWayLookup(dm, table, QStringLiteral("h"), h, H, 3, 3);
    return (A + B + C) / 3;
}

double LookupLatheTimeHourByD(TdmData &dm, const QString &table, double x)
{
    return OneWayLookup(dm, table, QStringLiteral("D"), QStringLiteral("D"), x);
}

TQueryOutcome ComputeLatheTime(const TQueryState &state, TdmData &dm, const TFactors &factors)
{
    TraceItem(dm, state);
    const int item = state.itemIndex;
    const QString &table = state.itemText;
    const double X1 = Input(state, 1);
    double base = 0;
    if (item >= 1 && item <= 15) {
        const double X3 = Input(state, 3);
        if (auto refused = RefuseBadSizes({X1, X3}))
            return *refused;
        // Chamfers and arcs: rows by the size a or R, columns by the diameter.
        const bool swapped = item >= 9 && item <= 12;
        base = swapped ? LookupLatheTimeByD(dm, table, X3, X1) : LookupLatheTimeByD(dm, table, X1, X3);
    } else if (item == 16 || item == 17) {
        const double X2 = Input(state, 2);
        const double X3 = Input(state, 3);
        const double X4 = Input(state, 4);
        if (auto refused = RefuseBadSizes({X1, X2, X3, X4}))
            return *refused;
        base = item == 16 ? LookupLatheTimeLongShort(dm, table, X1, X2, X3, X4)
                          : LookupLatheTimeMeanOfThree(dm, table, X1, X2, X3, X4);
    } else if (item >= 18 && item <= 20) {
        if (auto refused = RefuseBadSizes({X1}))
            return *refused;
        base = LookupLatheTimeHourByD(dm, table, X1);
    } else {
        return NoStandard();
    }
    return Finish(TProcess::Lathe, base, state, dm, factors);
}

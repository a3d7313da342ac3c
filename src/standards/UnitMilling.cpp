#include "data/Lookups.h"
#include "standards/ComputeSupport.h"
#include "standards/Computations.h"

using namespace compute;

double LookupMillingTimeByL(TdmData &dm, const QString &table, double rowValue, double columnValue)
{
    return TwoWayLookup(dm, table, QStringLiteral("L"), rowValue, columnValue, 1, 1);
}

double LookupMillingTimeByWidthDepth(TdmData &dm, const QString &table, double columnValue, double width,
                                     double depth)
{
    return ThreeWayLookup(dm, table, QStringLiteral("宽度"), width, QStringLiteral("深度"), depth, columnValue, 2, 2);
}

TQueryOutcome ComputeMillingTime(const TQueryState &state, TdmData &dm, const TFactors &factors)
{
    TraceItem(dm, state);
    const int item = state.itemIndex;
    const QString &table = state.itemText;
    const double X1 = Input(state, 1);
    double base = 0;
    switch (item) {
    case 1: case 6: case 7: case 8: case 9: case 10: case 12: {
        const double X3 = Input(state, 3);
        if (auto refused = RefuseBadSizes({X1, X3}))
            return *refused;
        base = LookupMillingTimeByL(dm, table, X1, X3);
        break;
    }
    case 2: case 3: case 4: case 5: {
        const double X2 = Input(state, 2);
        const double X3 = Input(state, 3);
        if (auto refused = RefuseBadSizes({X1, X2, X3}))
            return *refused;
        // Item 5: the columns are ten times the cut width (2.5 -> 25), the
        // width key holds the length.
        base = item == 5 ? LookupMillingTimeByWidthDepth(dm, table, 10 * X2, X1, X3)
                         : LookupMillingTimeByWidthDepth(dm, table, X1, X2, X3);
        break;
    }
    case 11: {
        const double X4 = Input(state, 4);
        const double X3 = Input(state, 3);
        if (auto refused = RefuseBadSizes({X1, X3, X4}))
            return *refused;
        base = LookupMillingTimeByWidthDepth(dm, table, X4, X1, X3);
        break;
    }
    case 13:
        return TQueryOutcome{TNotice{QStringLiteral("目前卧铣四、六方的工时计算还未完善！"), QStringLiteral("提示")},
                             QString()};
    default:
        return NoStandard();
    }
    return Finish(TProcess::Milling, base, state, dm, factors);
}

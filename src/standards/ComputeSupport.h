#pragma once

// Small pieces the six computations share.

#include "base/NumberText.h"
#include "data/UnitDM.h"
#include "standards/InputError.h"
#include "standards/QueryState.h"
#include "standards/ResultTail.h"
#include "standards/WorkItems.h"

#include <array>
#include <optional>
#include <span>

namespace compute {

// The number in input field n (1..4); text that is no number fails with
// the field's number, for the message to name the field.
inline double Input(const TQueryState &state, int n)
{
    try {
        return StrToFloat(state.inputs[n - 1]);
    } catch (const TarquillError &) {
        throw TInputError(n, state.inputs[n - 1]);
    }
}

// A negative dimension would extrapolate to a negative time, a zero one to
// no time at all: both are refused before any lookup.
inline std::optional<TQueryOutcome> RefuseBadSizes(std::span<const double> values)
{
    for (double v : values) {
        if (v < 0)
            return TQueryOutcome{TNotice{QStringLiteral("加工尺寸不能为负数！"), QStringLiteral("信息")}, std::nullopt};
        if (v == 0)
            return TQueryOutcome{TNotice{QStringLiteral("加工尺寸不能为零！"), QStringLiteral("信息")}, std::nullopt};
    }
    return std::nullopt;
}

// A work-item position without a standard: said so, result left empty.
inline TQueryOutcome NoStandard()
{
    return TQueryOutcome{TNotice{QStringLiteral("该工步暂无工时定额！"), QStringLiteral("信息")}, QString()};
}

inline TQueryOutcome Result(const QString &text) { return TQueryOutcome{std::nullopt, text}; }

// The table value is known: the coefficient chain, factor and rounding.
inline TQueryOutcome Finish(TProcess process, double base, const TQueryState &state, TdmData &dm,
                            const TFactors &factors)
{
    return Result(FinishResult(process, base, state, dm, factors));
}

// The work item and the sizes as the planner gave them, by their labels.
void TraceItem(TdmData &dm, TProcess process, const TWorkItem &item, const TQueryState &state);

// The table value (表值) of a work item from its table, traced as such;
// args in the lookup's order (see TWorkItem::args).
double LookUpBaseTime(TdmData &dm, const TWorkItem &item, const QString &table, const std::array<double, 4> &args);

// The computation of a process: the row of the chosen position names the
// inputs to convert and refuse, then the lookup, notice or "no standard".
TQueryOutcome ComputeWorkItem(TProcess process, const TQueryState &state, TdmData &dm, const TFactors &factors);

} // namespace compute

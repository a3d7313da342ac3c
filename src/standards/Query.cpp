#include "standards/Computations.h"
#include "standards/ResultTail.h"

#include "base/Errors.h"
#include "base/Settings.h"
#include "data/UnitDM.h"

QString ProcessKey(TProcess process)
{
    switch (process) {
    case TProcess::Lathe: return QStringLiteral("车");
    case TProcess::Fitter: return QStringLiteral("钳");
    case TProcess::Milling: return QStringLiteral("铣");
    case TProcess::Planing: return QStringLiteral("刨");
    case TProcess::Grinding: return QStringLiteral("磨");
    case TProcess::Boring: break;
    }
    return QStringLiteral("镗");
}

TFactors FactorsOf(const TIniFile &settings)
{
    return [&settings](TProcess process) { return ReadFactor(settings, ProcessKey(process)); };
}

std::optional<TProcess> ProcessFromKey(const QString &key)
{
    for (TProcess p : {TProcess::Lathe, TProcess::Fitter, TProcess::Milling, TProcess::Planing, TProcess::Grinding,
                       TProcess::Boring}) {
        if (ProcessKey(p) == key)
            return p;
    }
    return std::nullopt;
}

std::optional<TNotice> ValidateQuery(const TQueryState &state)
{
    if (state.itemIndex == 0)
        return TNotice{QStringLiteral("请选择加工内容！"), QStringLiteral("信息")};
    // The first field is always tested; the others only while shown. A
    // blank counts as text.
    bool missing = state.inputs[0].isEmpty();
    for (int i = 1; i < 4; ++i)
        missing = missing || (state.visible[i] && state.inputs[i].isEmpty());
    if (missing)
        return TNotice{QStringLiteral("请输入加工尺寸！"), QStringLiteral("信息")};
    return std::nullopt;
}

TQueryOutcome ComputeTime(TProcess process, const TQueryState &state, TdmData &dm, const TFactors &factors)
{
    switch (process) {
    case TProcess::Lathe: return ComputeLatheTime(state, dm, factors);
    case TProcess::Fitter: return ComputeFitterTime(state, dm, factors);
    case TProcess::Milling: return ComputeMillingTime(state, dm, factors);
    case TProcess::Planing: return ComputePlaningTime(state, dm, factors);
    case TProcess::Grinding: return ComputeGrindingTime(state, dm, factors);
    case TProcess::Boring: break;
    }
    return ComputeBoringTime(state, dm, factors);
}

QString BeyondTableNotice(const TQueryOutcome &outcome)
{
    if (outcome.beyondTable.isEmpty())
        return QString();
    // Short enough for the main window's status bar: the size by its
    // label, the table's range, what to do.
    return QStringLiteral("注意：结果超出表的范围，是外推值（%1），请核对尺寸")
        .arg(outcome.beyondTable.join(QStringLiteral("；")));
}

TQueryOutcome RunQuery(TProcess process, const TQueryState &state, TdmData &dm, const TFactors &factors)
{
    dm.BeyondTable.clear();
    if (auto notice = ValidateQuery(state))
        return TQueryOutcome{notice, std::nullopt};
    // One look at whether the standards changed, for all the reads below.
    const TQueryScope scope(dm);
    // A coefficient the tables lack would count as 0 and give a plausible
    // but wrong time: refused before anything is computed.
    if (auto notice = RefuseMissingCoefficients(process, state, dm))
        return TQueryOutcome{notice, std::nullopt};
    TQueryOutcome outcome;
    try {
        outcome = ComputeTime(process, state, dm, factors);
    } catch (const TOverflowError &e) {
        // Only a size far past every table makes the arithmetic overflow.
        return TQueryOutcome{TNotice{QStringLiteral("加工尺寸太大，算得的工时超出可计算的范围！"), QStringLiteral("信息")},
                             std::nullopt};
    }
    if (outcome.result)
        outcome.beyondTable = dm.BeyondTable;
    return outcome;
}

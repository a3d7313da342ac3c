#include "standards/ComputeSupport.h"

#include "data/Lookups.h"

namespace compute {

double LookUpBaseTime(TdmData &dm, const TWorkItem &item, const QString &table, const std::array<double, 4> &args)
{
    // The numeric columns start after the key columns.
    const int start = static_cast<int>(item.keys.size());
    switch (item.lookup) {
    case TItemLookup::OneWay:
        return OneWayLookup(dm, table, item.keys.first(), item.keys.last(), args[0]);
    case TItemLookup::TwoWay:
        return TwoWayLookup(dm, table, item.keys[0], args[0], args[1], start, start);
    case TItemLookup::ThreeWay:
        return ThreeWayLookup(dm, table, item.keys[0], args[0], item.keys[1], args[1], args[2], start, start);
    case TItemLookup::LongPlusShort: {
        const QStringList tables = TablesOf(table, item);
        const double A = TwoWayLookup(dm, tables[0], item.keys[0], args[0], args[1], start, start);
        const double B = TwoWayLookup(dm, tables[1], item.keys[1], args[2], args[3], start, start);
        return A + B;
    }
    case TItemLookup::MeanOfThree: {
        const double A = TwoWayLookup(dm, table, item.keys[0], args[0], args[3], start, start);
        const double B = TwoWayLookup(dm, table, item.keys[1], args[1], args[3], start, start);
        const double C = TwoWayLookup(dm, table, item.keys[2], args[2], args[3], start, start);
        return (A + B + C) / 3;
    }
    case TItemLookup::NoStandard:
        break;
    }
    return 0;
}

TQueryOutcome ComputeWorkItem(TProcess process, const TQueryState &state, TdmData &dm, const TFactors &factors)
{
    TraceItem(dm, state);
    const TWorkItem &item = WorkItemAt(process, state.itemIndex);
    std::array<double, kFacesArg + 1> X{}; // by field number
    if (item.flats) {
        // A typed shape that is neither choice would fall back unseen.
        const std::optional<int> faces = FacesOf(state.flats);
        if (!faces)
            return TQueryOutcome{TNotice{QStringLiteral("四六方选择“%1”不是可选的值，请选择“%2”或“%3”！")
                                             .arg(ShortText(state.flats), FlatsChoices().at(0), FlatsChoices().at(1)),
                                         QStringLiteral("信息")},
                                 std::nullopt};
        X[kFacesArg] = *faces;
        if (dm.Tracing())
            dm.TraceLine(QStringLiteral("四六方选择“%1”：面数 %2").arg(state.flats.trimmed()).arg(*faces));
    }
    for (int field : item.reads) {
        if (field == 0)
            break;
        X[field] = Input(state, field);
    }
    std::array<double, 4> sizes{};
    size_t n = 0;
    for (int field : item.refuses) {
        if (field == 0)
            break;
        sizes[n++] = X[field];
    }
    if (auto refused = RefuseBadSizes(std::span<const double>(sizes).first(n)))
        return *refused;
    if (item.lookup == TItemLookup::NoStandard)
        return NoStandard();
    std::array<double, 4> args{};
    for (size_t i = 0; i < args.size(); ++i) {
        const TItemArg &a = item.args[i];
        if (a.field == 0)
            break;
        args[i] = a.plus ? X[a.field] + X[a.plus] : X[a.field];
        if (a.times != 1)
            args[i] = a.times * args[i];
    }
    return Finish(process, LookUpBaseTime(dm, item, state.itemText, args), state, dm, factors);
}

} // namespace compute

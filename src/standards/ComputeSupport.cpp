/*
 * Turns one query into a standard time in the same order every time. The chosen work item's row
 * names which inputs to read and check, how to build the lookup arguments, and which lookup kind
 * to use. The base value then goes to Finish. Tracing lines are written only when the data module
 * is tracing. Table access swaps in the item's own axis words around the lookup.
 */
#include "standards/ComputeSupport.h"

#include "data/Lookups.h"

#include <functional>
#include <utility>

namespace compute {

namespace {

QString num(double v) { return FloatToStr(v); }

// While alive, the data module names the axes of the item's tables as the
// item says, for the explanation and the notices of sizes outside a table.
class TItemWords
{
public:
    // The lambda holds item and name by reference, so this object must not outlive either; the
    // previous AxisWords is kept and restored on destruction.
    TItemWords(TdmData &dm, const TWorkItem &item, const QString &name)
        : m_dm(dm), m_saved(std::exchange(dm.AxisWords, [&item, &name](const QString &table, const QString &column) {
              return AxisWordsOf(item, name, table, column);
          }))
    {
    }
    ~TItemWords() { m_dm.AxisWords = std::move(m_saved); }
    TItemWords(const TItemWords &) = delete;
    TItemWords &operator=(const TItemWords &) = delete;

private:
    TdmData &m_dm;
    std::function<TAxisWords(const QString &, const QString &)> m_saved;
};

// Returns 0 for NoStandard, though ComputeWorkItem returns before any lookup for such items.
double lookUp(TdmData &dm, const TWorkItem &item, const QString &table, const std::array<double, 4> &args)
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
    // Two tables from TablesOf: the first is looked up by keys[0] with args 0 and 1, the second by
    // keys[1] with args 2 and 3, and the two values are summed.
    case TItemLookup::LongPlusShort: {
        const QStringList tables = TablesOf(table, item);
        const double A = TwoWayLookup(dm, tables[0], item.keys[0], args[0], args[1], start, start);
        const double B = TwoWayLookup(dm, tables[1], item.keys[1], args[2], args[3], start, start);
        const double sum = A + B;
        if (dm.Tracing())
            dm.TraceLine(QStringLiteral("表值 = 长表 %1 + 短表 %2 = %3 分钟").arg(num(A), num(B), num(sum)));
        return sum;
    }
    // args[3] is the shared column for all three keyed rows; for example, values 10, 12 and 14
    // give 12.
    case TItemLookup::MeanOfThree: {
        const double A = TwoWayLookup(dm, table, item.keys[0], args[0], args[3], start, start);
        const double B = TwoWayLookup(dm, table, item.keys[1], args[1], args[3], start, start);
        const double C = TwoWayLookup(dm, table, item.keys[2], args[2], args[3], start, start);
        const double mean = (A + B + C) / 3;
        if (dm.Tracing())
            dm.TraceLine(QStringLiteral("表值 = (%1 + %2 + %3) ÷ 3 = %4 分钟（三次查表的平均）")
                             .arg(num(A), num(B), num(C), num(mean)));
        return mean;
    }
    case TItemLookup::NoStandard:
        break;
    }
    return 0;
}

} // namespace

void TraceItem(TdmData &dm, TProcess process, const TWorkItem &item, const TQueryState &state)
{
    if (!dm.Tracing())
        return;
    dm.TraceLine(QStringLiteral("工种 %1　工步 %2“%3”").arg(ProcessKey(process)).arg(state.itemIndex).arg(state.itemText));
    QStringList sizes;
    for (int field = 1; field <= 4; ++field) {
        // With a labels list, a field counts only when its label is non-empty; without one, it
        // counts only when it is shown.
        QString label = item.inputs ? item.inputs->labels[field - 1] : QString();
        if (item.inputs ? label.isEmpty() : !state.visible[field - 1])
            continue;
        // A trailing full-width colon is dropped so the label reads inline.
        if (label.endsWith(QStringLiteral("：")))
            label.chop(1);
        if (label.isEmpty())
            label = QStringLiteral("尺寸%1").arg(field);
        sizes << QStringLiteral("%1 %2 %3").arg(label, state.inputs[field - 1].trimmed(), InputUnitOf(item, field));
    }
    if (!sizes.isEmpty())
        dm.TraceLine(QStringLiteral("尺寸：") + sizes.join(QStringLiteral("，")));
}

double LookUpBaseTime(TdmData &dm, const TWorkItem &item, const QString &table, const std::array<double, 4> &args)
{
    const double base = lookUp(dm, item, table, args);
    // The two combined kinds trace their own arithmetic line inside lookUp, so they are skipped
    // here.
    if (dm.Tracing() && item.lookup != TItemLookup::LongPlusShort && item.lookup != TItemLookup::MeanOfThree)
        dm.TraceLine(QStringLiteral("表值 %1 分钟").arg(num(base)));
    return base;
}

TQueryOutcome ComputeWorkItem(TProcess process, const TQueryState &state, TdmData &dm, const TFactors &factors)
{
    const TWorkItem &item = WorkItemAt(process, state.itemIndex);
    TraceItem(dm, process, item, state);
    // Indexed by field number, so slot 0 stays 0 and kFacesArg holds the face count.
    std::array<double, kFacesArg + 1> X{}; // by field number
    if (item.flats) {
        // A typed shape that is neither choice would fall back unseen.
        const std::optional<int> faces = FacesOf(state.flats);
        // The result is nullopt, not empty text, so the query shows a notice and no time.
        if (!faces)
            return TQueryOutcome{TNotice{QStringLiteral("四六方选择“%1”不是可选的值，请选择“%2”或“%3”！")
                                             .arg(ShortText(state.flats), FlatsChoices().at(0), FlatsChoices().at(1)),
                                         QStringLiteral("信息")},
                                 std::nullopt};
        X[kFacesArg] = *faces;
        if (dm.Tracing())
            dm.TraceLine(QStringLiteral("四六方选择“%1”：面数 %2").arg(state.flats.trimmed()).arg(*faces));
    }
    // The lists reads, refuses and args each end at the first 0 entry.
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
    // Bad sizes are refused before the NoStandard check, so a no-standard item still reports
    // negative or zero sizes.
    if (auto refused = RefuseBadSizes(std::span<const double>(sizes).first(n)))
        return *refused;
    if (item.lookup == TItemLookup::NoStandard)
        return NoStandard();
    std::array<double, 4> args{};
    for (size_t i = 0; i < args.size(); ++i) {
        const TItemArg &a = item.args[i];
        if (a.field == 0)
            break;
        // For example, field 2 plus field 3 times 2, with X[2]=10 and X[3]=5, gives 30.
        args[i] = a.plus ? X[a.field] + X[a.plus] : X[a.field];
        if (a.times != 1)
            args[i] = a.times * args[i];
    }
    double base = 0;
    {
        const TItemWords words(dm, item, state.itemText);
        base = LookUpBaseTime(dm, item, state.itemText, args);
    }
    return Finish(process, base, state, dm, factors);
}

} // namespace compute

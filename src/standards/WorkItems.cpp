#include "standards/WorkItems.h"

#include <QtGlobal>
#include <algorithm>
#include <vector>

namespace {

using enum TItemLookup;

TInputLayout in(const char *a, const char *b, const char *c, const char *d, bool thread = false)
{
    return TInputLayout{{QString::fromUtf8(a), QString::fromUtf8(b), QString::fromUtf8(c), QString::fromUtf8(d)},
                        thread};
}

// The previous item's inputs stay.
const std::optional<TInputLayout> keep = std::nullopt;

QStringList keys(std::initializer_list<const char *> names)
{
    QStringList list;
    for (const char *n : names)
        list << QString::fromUtf8(n);
    return list;
}

// An item that looks up its time; `order` is the order in which its inputs
// are converted and then refused.
TWorkItem lookup(TItemLookup how, QStringList keyColumns, std::array<TItemArg, 4> args, TFieldOrder order,
                 std::optional<TInputLayout> inputs)
{
    TWorkItem item;
    item.lookup = how;
    item.keys = std::move(keyColumns);
    item.args = args;
    item.reads = order;
    item.refuses = order;
    item.inputs = std::move(inputs);
    return item;
}

TWorkItem twoWay(const char *key, TItemArg row, TItemArg column, TFieldOrder order, std::optional<TInputLayout> inputs)
{
    return lookup(TwoWay, keys({key}), {row, column}, order, std::move(inputs));
}

TWorkItem threeWay(const char *outerKey, const char *innerKey, TItemArg outer, TItemArg inner, TItemArg column,
                   TFieldOrder order, TInputLayout inputs)
{
    return lookup(ThreeWay, keys({outerKey, innerKey}), {outer, inner, column}, order, std::move(inputs));
}

// A list: the time by one size, its rows located by the last key column.
TWorkItem oneWay(QStringList keyColumns, TFieldOrder order, TInputLayout inputs)
{
    return lookup(OneWay, std::move(keyColumns), {TItemArg{1}}, order, std::move(inputs));
}

// No time: only the inputs in `reads` are converted first.
TWorkItem noStandard(TFieldOrder reads, std::optional<TInputLayout> inputs)
{
    TWorkItem item;
    item.reads = reads;
    item.inputs = std::move(inputs);
    return item;
}

// Positions first..last; last 0: first and every position above.
struct Range
{
    int first, last;
    TWorkItem item;
};

struct ProcessItems
{
    int listed = 0;                    // the shipped list: positions 1..listed
    TWorkItem unchosen;                // every position below 1
    std::vector<TWorkItem> byPosition; // 1, 2, ...; the last also stands for every position above
};

ProcessItems expand(int listed, TWorkItem unchosen, const std::vector<Range> &ranges)
{
    ProcessItems items{listed, std::move(unchosen), {}};
    for (const Range &r : ranges) {
        if (r.first != static_cast<int>(items.byPosition.size()) + 1)
            qFatal("work items: position %d out of order", r.first);
        // An open range covers the rest of the list at least.
        const int last = r.last == 0 ? std::max(r.first, listed) : r.last;
        for (int p = r.first; p <= last; ++p)
            items.byPosition.push_back(r.item);
    }
    if (ranges.empty() || ranges.back().last != 0)
        qFatal("work items: the last range must be open");
    return items;
}

ProcessItems lathe()
{
    const TFieldOrder x1x3{1, 3}, all{1, 2, 3, 4};
    const TItemArg x1{1}, x3{3};
    return expand(20, noStandard({1}, keep), {
        {1, 1, twoWay("D", x1, x3, x1x3, in("直径：", "", "长度：", ""))},
        {2, 2, twoWay("D", x1, x3, x1x3, in("孔径：", "", "长度：", ""))},
        {3, 3, twoWay("D", x1, x3, x1x3, in("孔径：", "", "孔长：", ""))},
        {4, 7, twoWay("D", x1, x3, x1x3, in("直径：", "", "长度：", ""))},
        {8, 8, twoWay("D", x1, x3, x1x3, in("槽深：", "", "槽宽：", ""))},
        // Chamfers and arcs: rows by the size a or R, columns by the diameter.
        {9, 10, twoWay("D", x3, x1, x1x3, in("直径：", "", "a：", ""))},
        {11, 12, twoWay("D", x3, x1, x1x3, in("直径：", "", "R：", ""))},
        {13, 14, twoWay("D", x1, x3, x1x3, in("M：", "", "长度：", "", true))},
        {15, 15, twoWay("D", x1, x3, x1x3, in("外径：", "", "孔径：", ""))},
        // A stepped shaft: its long part by the large diameter D and length
        // H, its short part by the small diameter d and length h.
        {16, 16, lookup(LongPlusShort, keys({"D1", "D2"}), {x1, x3, TItemArg{2}, TItemArg{4}}, all,
                        in("D：", "d：", "H：", "h："))},
        // A stepped bore: along d, d1 and h, each at the total depth H.
        {17, 17, lookup(MeanOfThree, keys({"D2", "D1", "h"}), {x1, TItemArg{2}, TItemArg{4}, x3}, all,
                        in("d：", "d1：", "H：", "h："))},
        {18, 20, oneWay(keys({"D"}), {1}, in("直径：", "", "", ""))},
        {21, 21, noStandard({1}, keep)},
        {22, 0, noStandard({1}, in("直径：", "", "长度：", ""))},
    });
}

ProcessItems fitter()
{
    const TFieldOrder x1x3{1, 3};
    const TItemArg x1{1}, x3{3};
    // The lists bracket along D and locate their rows by L.
    const QStringList list = keys({"D", "L"});
    const auto grid = [&](std::optional<TInputLayout> inputs) { return twoWay("D", x1, x3, x1x3, std::move(inputs)); };
    return expand(15, grid(keep), {
        {1, 5, grid(in("孔径：", "", "深度：", ""))},
        {6, 6, oneWay(list, {1}, in("直径：", "", "", ""))},
        {7, 9, grid(in("宽度：", "", "长度：", ""))},
        {10, 10, oneWay(list, {1}, in("直径：", "", "", ""))},
        {11, 11, oneWay(list, {1}, in("长度", "", "", ""))},
        {12, 12, grid(in("孔径：", "", "深度：", ""))},
        {13, 14, grid(in("M：", "", "长度：", ""))},
        {15, 15, grid(in("宽度：", "", "长度：", ""))},
        {16, 0, grid(keep)},
    });
}

ProcessItems milling()
{
    const TFieldOrder x1x3{1, 3}, x1x2x3{1, 2, 3};
    const TItemArg x1{1}, x2{2}, x3{3};
    const TInputLayout lengthWidth = in("长度：", "", "宽度：", "");
    // The arc: rows by radius and thickness, columns by the centre angle;
    // the angle is converted before the thickness, refused after it.
    TWorkItem arc = threeWay("宽度", "深度", x1, x3, TItemArg{4}, {1, 4, 3}, in("圆弧半径：", "", "厚度：", "中心角："));
    arc.refuses = {1, 3, 4};
    // Squares and hexagons: rows by the faces of the chosen shape and the
    // width across flats, columns by the length.
    TWorkItem flats = threeWay("面数", "宽度", TItemArg{kFacesArg}, x3, x1, x1x3, lengthWidth);
    flats.flats = true;
    return expand(13, noStandard({1}, keep), {
        {1, 1, twoWay("L", x1, x3, x1x3, lengthWidth)},
        {2, 4, threeWay("宽度", "深度", x2, x3, x1, x1x2x3, in("长度：", "宽度：", "深度：", ""))},
        // The saw: the columns are ten times the cut width (2.5 -> 25), the
        // width key holds the length.
        {5, 5, threeWay("宽度", "深度", x1, x3, TItemArg{2, 0, 10}, x1x2x3, in("长度：", "切宽：", "深度：", ""))},
        {6, 7, twoWay("L", x1, x3, x1x3, lengthWidth)},
        {8, 10, twoWay("L", x1, x3, x1x3, in("孔径：", "", "深度：", ""))},
        {11, 11, arc},
        {12, 12, twoWay("L", x1, x3, x1x3, in("周长L：", "", "厚度H：", ""))},
        {13, 13, flats},
        {14, 0, noStandard({1}, lengthWidth)},
    });
}

ProcessItems planing()
{
    // The width (or height, depth) field first: it feeds the L key.
    const TFieldOrder x3x1{3, 1}, x3x1x2{3, 1, 2};
    const TItemArg x1{1}, x2{2}, x3{3};
    const TInputLayout lengthWidth = in("长度：", "", "宽度：", "");
    ProcessItems items = expand(9, noStandard(x3x1, keep), {
        {1, 3, twoWay("L", x3, x1, x3x1, lengthWidth)},
        {4, 4, threeWay("L", "W", x3, x1, x2, x3x1x2, in("长度：", "宽度：", "高度：", ""))},
        {5, 5, twoWay("L", x3, x1, x3x1, lengthWidth)},
        {6, 6, threeWay("L", "W", x3, x1, x2, x3x1x2, in("长度：", "宽度：", "深度：", ""))},
        {7, 8, twoWay("L", x3, x1, x3x1, lengthWidth)},
        {9, 9, threeWay("L", "W", x3, x1, x2, x3x1x2, in("长度：", "宽度：", "深度：", ""))},
        {10, 0, noStandard(x3x1, lengthWidth)},
    });
    // Every planing item takes the tool angle.
    for (TWorkItem &item : items.byPosition)
        item.angle = true;
    return items;
}

ProcessItems grinding()
{
    const TFieldOrder x1x3{1, 3};
    const TItemArg x1{1}, x3{3};
    const auto grid = [&](std::optional<TInputLayout> inputs) { return twoWay("D", x1, x3, x1x3, std::move(inputs)); };
    // Steps and slots: only the sum of width and height selects the row.
    const TWorkItem steps = twoWay("W", TItemArg{2, 3}, x1, {1, 2, 3}, in("长度：", "宽度：", "高度：", ""));
    TWorkItem bore = grid(in("孔径：", "", "长度：", ""));
    bore.holes = true;
    return expand(6, grid(keep), {
        {1, 1, grid(in("长度：", "", "宽度：", ""))},
        {2, 3, steps},
        {4, 4, bore},
        {5, 5, grid(in("孔径：", "", "外径：", ""))},
        {6, 6, grid(in("直径：", "", "长度：", ""))},
        {7, 0, grid(keep)},
    });
}

ProcessItems boring()
{
    // Every boring item reads the same two fields from its own table.
    const TWorkItem bore = twoWay("D", TItemArg{1}, TItemArg{3}, {1, 3}, in("直径：", "", "长度：", ""));
    TWorkItem unchosen = bore;
    unchosen.inputs = keep;
    return expand(5, unchosen, {{1, 0, bore}});
}

const ProcessItems &itemsOf(TProcess process)
{
    static const std::array<ProcessItems, kProcesses.size()> all{lathe(), fitter(), milling(), planing(), grinding(),
                                                                 boring()};
    return all[static_cast<size_t>(process)];
}

} // namespace

const QStringList &FlatsChoices()
{
    static const QStringList choices{kFlatsDefault, QStringLiteral("六方")};
    return choices;
}

std::optional<int> FacesOf(const QString &choice)
{
    const qsizetype at = FlatsChoices().indexOf(choice.trimmed());
    if (at < 0)
        return std::nullopt;
    return at == 0 ? 4 : 6;
}

const TWorkItem &WorkItemAt(TProcess process, int position)
{
    const ProcessItems &items = itemsOf(process);
    if (position < 1)
        return items.unchosen;
    if (position > static_cast<int>(items.byPosition.size()))
        return items.byPosition.back();
    return items.byPosition[position - 1];
}

std::span<const TWorkItem> ListedWorkItems(TProcess process)
{
    const ProcessItems &items = itemsOf(process);
    return std::span<const TWorkItem>(items.byPosition).first(items.listed);
}

bool HasTable(const TWorkItem &item) { return item.lookup != NoStandard; }

QStringList TablesOf(const QString &name, const TWorkItem &item)
{
    if (!HasTable(item))
        return {};
    if (item.lookup == LongPlusShort)
        return {name + QStringLiteral("（长）"), name + QStringLiteral("（短）")};
    return {name};
}

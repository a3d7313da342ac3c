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

// What a lookup argument is: its name, symbol and unit. Where the input's
// label is a bare letter ("a：", "M："), the name carries it, so that the
// explanation and the notices name the input as the window does.
TAxisWords ax(const char *name, const char *symbol = "", const char *unit = "mm")
{
    return {QString::fromUtf8(name), QString::fromUtf8(symbol), QString::fromUtf8(unit)};
}

// The item with the words of its arguments, in their order.
TWorkItem named(TWorkItem item, std::initializer_list<TAxisWords> words)
{
    std::copy(words.begin(), words.end(), item.axes.begin());
    return item;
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
    const TAxisWords diameter = ax("直径", "D"), length = ax("长度", "L");
    return expand(20, noStandard({1}, keep), {
        {1, 1, named(twoWay("D", x1, x3, x1x3, in("直径：", "", "长度：", "")), {diameter, length})},
        {2, 2, named(twoWay("D", x1, x3, x1x3, in("孔径：", "", "长度：", "")), {ax("孔径", "D"), length})},
        {3, 3, named(twoWay("D", x1, x3, x1x3, in("孔径：", "", "孔长：", "")), {ax("孔径", "D"), ax("孔长", "L")})},
        {4, 7, named(twoWay("D", x1, x3, x1x3, in("直径：", "", "长度：", "")), {diameter, length})},
        {8, 8, named(twoWay("D", x1, x3, x1x3, in("槽深：", "", "槽宽：", "")), {ax("槽深"), ax("槽宽")})},
        // Chamfers and arcs: rows by the size a or R, columns by the diameter.
        {9, 10, named(twoWay("D", x3, x1, x1x3, in("直径：", "", "a：", "")), {ax("倒角 a"), diameter})},
        {11, 12, named(twoWay("D", x3, x1, x1x3, in("直径：", "", "R：", "")), {ax("圆弧半径 R"), diameter})},
        {13, 14, named(twoWay("D", x1, x3, x1x3, in("M：", "", "长度：", "", true)), {ax("螺纹直径 M"), length})},
        {15, 15, named(twoWay("D", x1, x3, x1x3, in("外径：", "", "孔径：", "")), {ax("外径", "D"), ax("孔径", "d")})},
        // A stepped shaft: its long part by the large diameter D and length
        // H, its short part by the small diameter d and length h.
        {16, 16, named(lookup(LongPlusShort, keys({"D1", "D2"}), {x1, x3, TItemArg{2}, TItemArg{4}}, all,
                              in("D：", "d：", "H：", "h：")),
                       {ax("大径 D"), ax("全长 H"), ax("小径 d"), ax("台阶长 h")})},
        // A stepped bore: along d, d1 and h, each at the total depth H.
        {17, 17, named(lookup(MeanOfThree, keys({"D2", "D1", "h"}), {x1, TItemArg{2}, TItemArg{4}, x3}, all,
                              in("d：", "d1：", "H：", "h：")),
                       {ax("小孔径 d"), ax("大孔径 d1"), ax("大孔深 h"), ax("全深 H")})},
        {18, 20, named(oneWay(keys({"D"}), {1}, in("直径：", "", "", "")), {diameter})},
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
    const TWorkItem hole = named(grid(in("孔径：", "", "深度：", "")), {ax("孔径", "D"), ax("深度")});
    const TWorkItem area = named(grid(in("宽度：", "", "长度：", "")), {ax("宽度", "W"), ax("长度", "L")});
    const TWorkItem byDiameter = named(oneWay(list, {1}, in("直径：", "", "", "")), {ax("直径", "D")});
    return expand(15, grid(keep), {
        {1, 5, hole},
        {6, 6, byDiameter},
        {7, 9, area},
        {10, 10, byDiameter},
        {11, 11, named(oneWay(list, {1}, in("长度", "", "", "")), {ax("长度")})},
        {12, 12, hole},
        {13, 14, named(grid(in("M：", "", "长度：", "")), {ax("螺纹直径 M"), ax("长度", "L")})},
        {15, 15, area},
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
    TWorkItem arc = named(threeWay("宽度", "深度", x1, x3, TItemArg{4}, {1, 4, 3}, in("圆弧半径：", "", "厚度：", "中心角：")),
                          {ax("圆弧半径", "R"), ax("厚度"), ax("中心角", "", "°")});
    arc.refuses = {1, 3, 4};
    const TWorkItem surface = named(twoWay("L", x1, x3, x1x3, lengthWidth), {ax("长度", "L"), ax("宽度", "W")});
    // Squares and hexagons: rows by the faces of the chosen shape and the
    // width across flats, columns by the length.
    TWorkItem flats = named(threeWay("面数", "宽度", TItemArg{kFacesArg}, x3, x1, x1x3, lengthWidth),
                            {ax("面数", "", ""), ax("宽度"), ax("长度", "L")});
    flats.flats = true;
    return expand(13, noStandard({1}, keep), {
        {1, 1, surface},
        {2, 4, named(threeWay("宽度", "深度", x2, x3, x1, x1x2x3, in("长度：", "宽度：", "深度：", "")),
                     {ax("宽度"), ax("深度"), ax("长度", "L")})},
        // The saw: the columns are ten times the cut width (2.5 -> 25), the
        // width key holds the length.
        {5, 5, named(threeWay("宽度", "深度", x1, x3, TItemArg{2, 0, 10}, x1x2x3, in("长度：", "切宽：", "深度：", "")),
                     {ax("长度", "L"), ax("深度"), ax("切宽的十倍")})},
        {6, 7, surface},
        {8, 10, named(twoWay("L", x1, x3, x1x3, in("孔径：", "", "深度：", "")), {ax("孔径", "D"), ax("深度")})},
        {11, 11, arc},
        {12, 12, named(twoWay("L", x1, x3, x1x3, in("周长L：", "", "厚度H：", "")), {ax("周长", "L"), ax("厚度", "H")})},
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
    // The L key holds the width (the height, the depth), W the length.
    const TWorkItem surface = named(twoWay("L", x3, x1, x3x1, lengthWidth), {ax("宽度"), ax("长度")});
    const TWorkItem slot = named(threeWay("L", "W", x3, x1, x2, x3x1x2, in("长度：", "宽度：", "深度：", "")),
                                 {ax("深度"), ax("长度"), ax("宽度")});
    ProcessItems items = expand(9, noStandard(x3x1, keep), {
        {1, 3, surface},
        {4, 4, named(threeWay("L", "W", x3, x1, x2, x3x1x2, in("长度：", "宽度：", "高度：", "")),
                     {ax("高度"), ax("长度"), ax("宽度")})},
        {5, 5, surface},
        {6, 6, slot},
        {7, 8, surface},
        {9, 9, slot},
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
    const TWorkItem steps = named(twoWay("W", TItemArg{2, 3}, x1, {1, 2, 3}, in("长度：", "宽度：", "高度：", "")),
                                  {ax("宽度 + 高度"), ax("长度", "L")});
    TWorkItem bore = named(grid(in("孔径：", "", "长度：", "")), {ax("孔径", "D"), ax("长度", "L")});
    bore.holes = true;
    return expand(6, grid(keep), {
        {1, 1, named(grid(in("长度：", "", "宽度：", "")), {ax("长度", "L"), ax("宽度", "W")})},
        {2, 3, steps},
        {4, 4, bore},
        {5, 5, named(grid(in("孔径：", "", "外径：", "")), {ax("孔径", "d"), ax("外径", "D")})},
        {6, 6, named(grid(in("直径：", "", "长度：", "")), {ax("直径", "D"), ax("长度", "L")})},
        {7, 0, grid(keep)},
    });
}

ProcessItems boring()
{
    // Every boring item reads the same two fields from its own table.
    const TWorkItem bore = named(twoWay("D", TItemArg{1}, TItemArg{3}, {1, 3}, in("直径：", "", "长度：", "")),
                                 {ax("直径", "D"), ax("长度", "L")});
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

TAxisWords AxisWordsOf(const TWorkItem &item, const QString &name, const QString &table, const QString &column)
{
    if (column == QLatin1String("Hour"))
        return {QStringLiteral("工时"), QString(), QStringLiteral("分钟")};
    const int key = static_cast<int>(item.keys.indexOf(column));
    const bool numeric = column.isEmpty();
    int arg = -1;
    switch (item.lookup) {
    case OneWay: arg = key >= 0 ? 0 : -1; break;
    case TwoWay: arg = numeric ? 1 : key == 0 ? 0 : -1; break;
    case ThreeWay: arg = numeric ? 2 : key; break;
    case LongPlusShort: {
        const bool shortTable = table == name + QStringLiteral("（短）");
        arg = numeric ? (shortTable ? 3 : 1) : key == 0 ? 0 : key == 1 ? 2 : -1;
        break;
    }
    case MeanOfThree: arg = numeric ? 3 : key; break;
    case NoStandard: break;
    }
    if (arg < 0 || item.axes[arg].name.isEmpty())
        return {numeric ? QStringLiteral("列") : column, QString(), QString()};
    TAxisWords words = item.axes[arg];
    // A list's other key column holds the same size again.
    if (item.lookup == OneWay && key > 0)
        words.symbol = column;
    return words;
}

QString InputUnitOf(const TWorkItem &item, int field)
{
    for (size_t i = 0; i < item.args.size(); ++i) {
        const TItemArg &a = item.args[i];
        if (a.field == field && a.plus == 0 && a.times == 1 && !item.axes[i].unit.isEmpty())
            return item.axes[i].unit;
    }
    return QStringLiteral("mm");
}

QStringList RowKeysOf(const TWorkItem &item, const QString &name, const QString &table)
{
    switch (item.lookup) {
    case OneWay: return {item.keys.first()};
    case LongPlusShort: return {item.keys.at(table == name + QStringLiteral("（短）") ? 1 : 0)};
    case NoStandard: return {};
    case TwoWay:
    case ThreeWay:
    case MeanOfThree: break;
    }
    return item.keys;
}

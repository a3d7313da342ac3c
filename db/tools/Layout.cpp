#include "Layout.h"

namespace {

QStringList labels(const char *a, const char *b, const char *c, const char *d)
{
    return {QString::fromUtf8(a), QString::fromUtf8(b), QString::fromUtf8(c), QString::fromUtf8(d)};
}

ItemLayout grid(const char *key, QStringList l) { return {Shape::Grid, QString::fromUtf8(key), {}, l}; }
ItemLayout grid2(const char *k1, const char *k2, QStringList l)
{
    return {Shape::Grid2, QString::fromUtf8(k1), QString::fromUtf8(k2), l};
}
ItemLayout list(Shape s, QStringList l) { return {s, QStringLiteral("D"), {}, l}; }

QVector<ProcessLayout> build()
{
    const auto dL = labels("直径：", "-", "长度：", "-");
    const auto holeL = labels("孔径：", "-", "长度：", "-");
    const auto holeDepth = labels("孔径：", "-", "深度：", "-");
    const auto widthLen = labels("宽度：", "-", "长度：", "-");
    const auto lenWidth = labels("长度：", "-", "宽度：", "-");
    const auto thread = labels("M：", "-", "长度：", "-");
    const auto dia = labels("直径：", "-", "-", "-");
    const auto lenWidthDepth = labels("长度：", "宽度：", "深度：", "-");
    const auto lenWidthHeight = labels("长度：", "宽度：", "高度：", "-");

    ProcessLayout lathe{QStringLiteral("车"), {}};
    lathe.items = {
        grid("D", dL), grid("D", holeL), grid("D", labels("孔径：", "-", "孔长：", "-")),
        grid("D", dL), grid("D", dL), grid("D", dL), grid("D", dL),
        grid("D", labels("槽深：", "-", "槽宽：", "-")),
        grid("D", labels("直径：", "-", "a：", "-")), grid("D", labels("直径：", "-", "a：", "-")),
        grid("D", labels("直径：", "-", "R：", "-")), grid("D", labels("直径：", "-", "R：", "-")),
        grid("D", thread), grid("D", thread),
        grid("D", labels("外径：", "-", "孔径：", "-")),
        {Shape::StepShaft, QStringLiteral("D1"), QStringLiteral("D2"), labels("D：", "d：", "H：", "h：")},
        {Shape::StepBore, QStringLiteral("D2"), {}, labels("d：", "d1：", "H：", "h：")},
        list(Shape::List, dia), list(Shape::List, dia), list(Shape::List, dia),
    };
    ProcessLayout fitter{QStringLiteral("钳"), {}};
    fitter.items = {
        grid("D", holeDepth), grid("D", holeDepth), grid("D", holeDepth), grid("D", holeDepth),
        grid("D", holeDepth), list(Shape::ListDL, dia),
        grid("D", widthLen), grid("D", widthLen), grid("D", widthLen),
        list(Shape::ListDL, dia), list(Shape::ListDL, labels("长度：", "-", "-", "-")),
        grid("D", holeDepth), grid("D", thread), grid("D", thread), grid("D", widthLen),
    };
    ProcessLayout milling{QStringLiteral("铣"), {}};
    milling.items = {
        grid("L", lenWidth),
        grid2("宽度", "深度", lenWidthDepth), grid2("宽度", "深度", lenWidthDepth),
        grid2("宽度", "深度", lenWidthDepth),
        grid2("宽度", "深度", labels("长度：", "切宽：", "深度：", "-")),
        grid("L", lenWidth), grid("L", lenWidth),
        grid("L", holeDepth), grid("L", holeDepth), grid("L", holeDepth),
        grid2("宽度", "深度", labels("圆弧半径：", "-", "厚度：", "中心角：")),
        grid("L", labels("周长L：", "-", "厚度H：", "-")),
        {Shape::None, {}, {}, lenWidth},
    };
    ProcessLayout planing{QStringLiteral("刨"), {}};
    planing.items = {
        grid("L", lenWidth), grid("L", lenWidth), grid("L", lenWidth),
        grid2("L", "W", lenWidthHeight), grid("L", lenWidth), grid2("L", "W", lenWidthDepth),
        grid("L", lenWidth), grid("L", lenWidth), grid2("L", "W", lenWidthDepth),
    };
    ProcessLayout grinding{QStringLiteral("磨"), {}};
    grinding.items = {
        grid("D", lenWidth), grid("W", lenWidthHeight), grid("W", lenWidthHeight),
        grid("D", holeL), grid("D", labels("孔径：", "-", "外径：", "-")), grid("D", dL),
    };
    ProcessLayout boring{QStringLiteral("镗"), {}};
    boring.items = {grid("D", dL), grid("D", dL), grid("D", dL), grid("D", dL), grid("D", dL)};
    return {lathe, fitter, milling, planing, grinding, boring};
}

} // namespace

const QVector<ProcessLayout> &ProcessLayouts()
{
    static const QVector<ProcessLayout> layouts = build();
    return layouts;
}

QStringList TablesOf(const QString &item, Shape shape)
{
    if (shape == Shape::None)
        return {};
    if (shape == Shape::StepShaft)
        return {item + QStringLiteral("（长）"), item + QStringLiteral("（短）")};
    return {item};
}

QStringList KeyFields(const ItemLayout &layout)
{
    switch (layout.shape) {
    case Shape::Grid:
        return {layout.key};
    case Shape::StepShaft:
        return {QStringLiteral("D1"), QStringLiteral("D2")};
    case Shape::StepBore:
        return {QStringLiteral("D2"), QStringLiteral("D1"), QStringLiteral("h")};
    case Shape::Grid2:
        return {layout.key, layout.key2};
    case Shape::List:
        return {QStringLiteral("D"), QStringLiteral("Hour")};
    case Shape::ListDL:
        return {QStringLiteral("D"), QStringLiteral("L"), QStringLiteral("Hour")};
    case Shape::None:
        break;
    }
    return {};
}

bool IsTextColumn(const QString &column)
{
    static const QStringList text = {QStringLiteral("工步"), QStringLiteral("工艺"), QStringLiteral("注释"),
                                     QStringLiteral("材料"), QStringLiteral("粗糙度"), QStringLiteral("螺纹")};
    return text.contains(column);
}

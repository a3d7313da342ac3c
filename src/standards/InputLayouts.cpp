#include "standards/InputLayouts.h"

#include <vector>

namespace {

struct Row
{
    int first, last; // item range, inclusive; last = 0 means "and above"
    TInputLayout layout;
    bool noChange = false;
};

TInputLayout L(const char *a, const char *b, const char *c, const char *d, bool thread = false)
{
    return TInputLayout{{QString::fromUtf8(a), QString::fromUtf8(b), QString::fromUtf8(c), QString::fromUtf8(d)},
                        thread};
}

const std::vector<Row> &rowsOf(TProcess process)
{
    static const std::vector<Row> lathe{
        {1, 1, L("直径：", "", "长度：", "")},      {2, 2, L("孔径：", "", "长度：", "")},
        {3, 3, L("孔径：", "", "孔长：", "")},      {4, 7, L("直径：", "", "长度：", "")},
        {8, 8, L("槽深：", "", "槽宽：", "")},      {9, 10, L("直径：", "", "a：", "")},
        {11, 12, L("直径：", "", "R：", "")},       {13, 14, L("M：", "", "长度：", "", true)},
        {15, 15, L("外径：", "", "孔径：", "")},    {16, 16, L("D：", "d：", "H：", "h：")},
        {17, 17, L("d：", "d1：", "H：", "h：")}, {18, 20, L("直径：", "", "", "")},
        {21, 21, {}, true},                        {22, 0, L("直径：", "", "长度：", "")},
    };
    static const std::vector<Row> fitter{
        {1, 5, L("孔径：", "", "深度：", "")}, {6, 6, L("直径：", "", "", "")},
        {7, 9, L("宽度：", "", "长度：", "")}, {10, 10, L("直径：", "", "", "")},
        {11, 11, L("长度", "", "", "")},      {12, 12, L("孔径：", "", "深度：", "")},
        {13, 14, L("M：", "", "长度：", "")}, {15, 15, L("宽度：", "", "长度：", "")},
        {16, 0, {}, true},
    };
    static const std::vector<Row> milling{
        {1, 1, L("长度：", "", "宽度：", "")},
        {2, 4, L("长度：", "宽度：", "深度：", "")},
        {5, 5, L("长度：", "切宽：", "深度：", "")},
        {6, 7, L("长度：", "", "宽度：", "")},
        {8, 10, L("孔径：", "", "深度：", "")},
        {11, 11, L("圆弧半径：", "", "厚度：", "中心角：")},
        {12, 12, L("周长L：", "", "厚度H：", "")},
        {13, 0, L("长度：", "", "宽度：", "")},
    };
    static const std::vector<Row> planing{
        {1, 3, L("长度：", "", "宽度：", "")},       {4, 4, L("长度：", "宽度：", "高度：", "")},
        {5, 5, L("长度：", "", "宽度：", "")},       {6, 6, L("长度：", "宽度：", "深度：", "")},
        {7, 8, L("长度：", "", "宽度：", "")},       {9, 9, L("长度：", "宽度：", "深度：", "")},
        {10, 0, L("长度：", "", "宽度：", "")},
    };
    static const std::vector<Row> grinding{
        {1, 1, L("长度：", "", "宽度：", "")}, {2, 3, L("长度：", "宽度：", "高度：", "")},
        {4, 4, L("孔径：", "", "长度：", "")}, {5, 5, L("孔径：", "", "外径：", "")},
        {6, 6, L("直径：", "", "长度：", "")}, {7, 0, {}, true},
    };
    static const std::vector<Row> boring{{1, 0, L("直径：", "", "长度：", "")}};
    switch (process) {
    case TProcess::Lathe: return lathe;
    case TProcess::Fitter: return fitter;
    case TProcess::Milling: return milling;
    case TProcess::Planing: return planing;
    case TProcess::Grinding: return grinding;
    case TProcess::Boring: break;
    }
    return boring;
}

} // namespace

const TInputLayout *InputLayoutFor(TProcess process, int itemIndex)
{
    for (const Row &row : rowsOf(process)) {
        if (itemIndex >= row.first && (row.last == 0 || itemIndex <= row.last))
            return row.noChange ? nullptr : &row.layout;
    }
    return nullptr;
}

bool ApplyInputLayout(TProcess process, int itemIndex, TQueryState &state)
{
    // Every change of work item disables the thread box first.
    state.threadEnabled = false;
    state.throughHole = false;
    state.taperedHole = false;
    state.angle19Checked = true;
    const TInputLayout *layout = InputLayoutFor(process, itemIndex);
    if (!layout)
        return false;
    for (int i = 0; i < 4; ++i)
        state.visible[i] = i == 0 || !layout->labels[i].isEmpty();
    state.threadEnabled = process == TProcess::Lathe && layout->enablesThread;
    return true;
}

TOptionControls OptionControlsFor(TProcess process, int itemIndex)
{
    TOptionControls controls;
    if (itemIndex < 1)
        return controls;
    controls.angle = process == TProcess::Planing;
    controls.holes = process == TProcess::Grinding && itemIndex == 4;
    return controls;
}

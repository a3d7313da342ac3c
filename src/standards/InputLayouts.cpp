/*
 * Reads a work item's input layout and option controls from its row, and resets a query state for
 * a new item before applying the layout.
 */
#include "standards/InputLayouts.h"

#include "standards/WorkItems.h"

const TInputLayout *InputLayoutFor(TProcess process, int itemIndex)
{
    const std::optional<TInputLayout> &inputs = WorkItemAt(process, itemIndex).inputs;
    return inputs ? &*inputs : nullptr;
}

bool ApplyInputLayout(TProcess process, int itemIndex, TQueryState &state)
{
    // Every change of work item disables the thread box first.
    state.threadEnabled = false;
    // These resets run before the layout check, so even a "no change" item leaves no hole, angle
    // or flats value from another item.
    state.throughHole = false;
    state.taperedHole = false;
    state.angle19Checked = true;
    state.flats = FlatsChoices().first();
    const TInputLayout *layout = InputLayoutFor(process, itemIndex);
    if (!layout)
        return false;
    for (int i = 0; i < 4; ++i)
        state.visible[i] = i == 0 || !layout->labels[i].isEmpty();
    state.threadEnabled = layout->enablesThread;
    return true;
}

TOptionControls OptionControlsFor(TProcess process, int itemIndex)
{
    const TWorkItem &item = WorkItemAt(process, itemIndex);
    return TOptionControls{item.angle, item.holes, item.flats};
}

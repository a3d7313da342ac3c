#pragma once

#include "standards/QueryState.h"

#include <QString>
#include <array>

// Which inputs a work item shows and what their labels say. An empty label
// means the field is hidden. Each work item's row (WorkItems.h) holds its
// layout, for the window, the tools and the pictures alike.
struct TInputLayout
{
    std::array<QString, 4> labels;
    bool enablesThread = false; // the lathe thread items enable cbLatheLW
};

// The layout of a process's work item, or nullptr where the previous
// item's layout stays ("no change").
const TInputLayout *InputLayoutFor(TProcess process, int itemIndex);

// The process option controls a work item enables besides the thread box:
// the two tool-angle buttons for every planing item, the hole boxes for
// internal grinding (item 4), the square/hexagon box for milling squares and
// hexagons (item 13). Everything else stays disabled.
struct TOptionControls
{
    bool angle = false;
    bool holes = false;
    bool flats = false;
};
TOptionControls OptionControlsFor(TProcess process, int itemIndex);

// Applies a work-item change to a query state the way the window applies it
// to its controls: the thread box is disabled and the hole boxes, the tool
// angle and the square/hexagon choice return to their design values (the
// computations read them whether enabled or not, so a value left from
// another item would change a result unseen), then the layout sets the
// fields' visibility and may enable the thread box. Returns false for "no change" (visibility stays
// as it was).
bool ApplyInputLayout(TProcess process, int itemIndex, TQueryState &state);

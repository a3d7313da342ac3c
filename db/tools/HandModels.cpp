#include "HandModels.h"

#include "Handling.h"

namespace {

double checks(const TableParams &p, double area)
{
    return (p["check_n"] + area / p["check_area"]) * p["t_check"];
}

} // namespace

Basic HandArea(const TableParams &p, const CellInput &c)
{
    Basic b;
    b.minutes = c.row * c.col / p["q"];
    return b;
}

Basic HandFile(const TableParams &p, const CellInput &c)
{
    const double area = c.row * c.col;
    Basic b;
    b.passes = 2;
    b.minutes = area * (p["allow"] - p["allow_f"]) / p["q_rough"] + area * p["allow_f"] / p["q_fine"]
        + checks(p, area);
    b.massKg = PlateMass(p, c.col, c.row);
    return b;
}

Basic HandScrape(const TableParams &p, const CellInput &c)
{
    const double area = c.row * c.col;
    Basic b;
    b.passes = int(p["rough_passes"] + p["cycles"]);
    b.minutes = p["rough_passes"] * area / p["q_rough"]
        + p["cycles"] * (p["t_blue"] + area / p["q_blue"] + area / p["q_fine"]);
    b.massKg = PlateMass(p, c.col, c.row);
    return b;
}

Basic HandLap(const TableParams &p, const CellInput &c)
{
    const double area = c.row * c.col;
    Basic b;
    b.passes = 2;
    b.minutes = area / p["q_rough"] + area / p["q_fine"] + checks(p, area);
    b.massKg = PlateMass(p, c.col, c.row);
    return b;
}

Basic HandMarking(const TableParams &p, const CellInput &c)
{
    const double w = c.row, l = c.col;
    const double settings = p["set_n"] + (w + l) / p["set_per"];
    Basic b;
    b.massKg = PlateMass(p, l, w);
    b.minutes = p["coat"] + p["coat_a"] * w * l / 1e4 + settings * p["t_set"]
        + 2 * (w + l) / p["punch_pitch"] * p["t_punch"] + (b.massKg > p["large_kg"] ? p["large_setup"] : 0);
    return b;
}

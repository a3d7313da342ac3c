#pragma once

#include "Params.h"

// Loading, clamping, aligning and unloading a part, by its weight: the
// section's (or its process's) bands "handling_kg" (upper limits, kg,
// ascending) and their minutes "handling"; a part heavier than the last
// band takes the last figure. "handled = 0" marks a step done in the
// clamping of an earlier one: no handling of its own.
double HandlingMinutes(const TableParams &p, double massKg);

// Masses of the parts a table's dimensions stand for, steel 7.85 g/cm³.
double BarMass(double d, double length);
double BlockMass(double length, double width, double height);

// A flat part L × W: its thickness a share "plate_t" of W, 10…80 mm.
double PlateMass(const TableParams &p, double length, double width);

// The part around a machined diameter d over a length, as "part" names it:
// bar (d itself), tube (outer part_k·d + part_add), block (a drilled part:
// (part_k·d + part_add) square, at least 20 thick), box (a cast housing:
// edge max(part_k·d + part_add, length), a share "fill" of it metal),
// none (0: the lightest band).
double PartAround(const TableParams &p, double d, double length);

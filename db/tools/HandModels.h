#pragma once

#include "Models.h"

// Bench work at hand rates; each table is W (row) × L (column) unless said.

// Sawing with a hand hacksaw: the cut area row × col at q mm²/min.
Basic HandArea(const TableParams &p, const CellInput &c);

// Filing a flat: the allowance but allow_f at q_rough mm³/min, the last
// allow_f at q_fine, and straight-edge checks (check_n + A/check_area of
// t_check each).
Basic HandFile(const TableParams &p, const CellInput &c);

// Scraping: rough_passes over the area at q_rough mm²/min, then "cycles"
// of spotting (t_blue + A/q_blue on the surface plate) and scraping the
// spots (A/q_fine), as many as the spots per 25 × 25 mm ask.
Basic HandScrape(const TableParams &p, const CellInput &c);

// Lapping: rough and fine lapping at q_rough and q_fine mm²/min, flatness
// checks as for filing.
Basic HandLap(const TableParams &p, const CellInput &c);

// Marking out on the surface plate: cleaning and blueing (coat + coat_a per
// dm²), the height-gauge settings (set_n + (W + L)/set_per, t_set each:
// set, read, scribe), punch marks every punch_pitch mm round the outline
// (t_punch each), and a part heavier than large_kg set on jacks or an
// angle plate (large_setup).
Basic HandMarking(const TableParams &p, const CellInput &c);

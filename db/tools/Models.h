#pragma once

#include "Params.h"

#include <QString>

// The dimensions of one table cell, as the table's axes give them.
struct CellInput
{
    double row = 0;     // the key the lookup brackets
    double key2 = 0;    // the second key of a two-key grid
    double beside = 0;  // a companion key column (D2 of a long step, D1 of a short one or of a step bore)
    double beside2 = 0; // the third key of a step bore (h)
    double col = 0;     // the numeric column
};

// The machining part of a cell: basic (cutting) time and what the
// auxiliary and handling times depend on.
struct Basic
{
    double minutes = 0;
    int passes = 1;
    double massKg = 0; // the part handled, for its weight band
    double size = 0;   // what the step's own set-up grows with (setup_k per mm); the row key unless set
};

using Model = Basic (*)(const TableParams &, const CellInput &);

// The formula named in a table section ("rev", "thread", "mill_face"...);
// fails for an unknown name.
Model FindModel(const QString &name);

// A cell's standard time in minutes, rounded to 0.01:
//   (basic + aux + aux_pass·passes + measure + setup + setup_k·size
//    + handling by weight band) · (1 + rest/100)
double StandardMinutes(const TableParams &p, const Basic &basic);

// Helpers the formulas share, public for the tests.
double SpindleSpeed(double v, double diameter, double nmax); // rev/min
int Passes(double allowance, double depthOfCut);
double CoarsePitch(double size); // ISO metric coarse pitch of M<size>
double KeywayDepth(double b);    // shaft keyway depth t1 for key width b

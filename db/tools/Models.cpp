#include "Models.h"

#include "Handling.h"
#include "HandModels.h"
#include "base/Errors.h"
#include "base/NumberText.h"

#include <QMap>
#include <algorithm>
#include <cmath>
#include <numbers>

using std::numbers::pi;

double SpindleSpeed(double v, double diameter, double nmax)
{
    return std::min(nmax, 1000.0 * v / (pi * diameter));
}

int Passes(double allowance, double depthOfCut)
{
    // A hair below a whole number of cuts is that number, not one more.
    return std::max(1, int(std::ceil(allowance / depthOfCut - 1e-9)));
}

double CoarsePitch(double size)
{
    static const QMap<double, double> pitch = {
        {3, 0.5},  {4, 0.7},  {5, 0.8},  {6, 1},    {8, 1.25}, {10, 1.5}, {12, 1.75}, {14, 2},   {16, 2},
        {18, 2.5}, {20, 2.5}, {22, 2.5}, {24, 3},   {27, 3},   {30, 3.5}, {33, 3.5},  {36, 4},   {39, 4},
        {42, 4.5}, {45, 4.5}, {48, 5},   {52, 5},   {56, 5.5}, {60, 5.5}, {64, 6},    {72, 6},   {80, 6}};
    if (!pitch.contains(size))
        throw TarquillError(QStringLiteral("M%1 is not a coarse thread size").arg(FloatToStr(size)));
    return pitch.value(size);
}

// Shaft keyway depth t1 for a key of width b (GB/T 1095).
double KeywayDepth(double b)
{
    static const QMap<double, double> depth = {{4, 2.5}, {5, 3},  {6, 3.5}, {8, 4},  {10, 5},  {12, 5},  {14, 5.5},
                                               {16, 6},  {18, 7}, {20, 7.5}, {22, 9}, {25, 9},  {28, 10}, {32, 11},
                                               {36, 12}, {40, 13}};
    if (!depth.contains(b))
        throw TarquillError(QStringLiteral("no keyway depth for b = %1").arg(FloatToStr(b)));
    return depth.value(b);
}

namespace {

// Passes from "allow" (+ allow_d per mm of the diameter d) and "ap" when
// the table has an allowance, else one.
int layerPasses(const TableParams &p, double d = 0)
{
    return p.Has("allow") ? Passes(p["allow"] + p.Or("allow_d", 0) * d, p["ap"]) : 1;
}

// The block a milled or planed feature lies in: the feature's length, its
// width and depth with "wall" (25 mm) of metal on every side below it.
double featureBlock(const TableParams &p, double length, double width, double depth)
{
    const double wall = p.Or("wall", 25);
    return BlockMass(length, width + 2 * wall, depth + 2 * wall);
}

// Turning, boring, drilling, reaming on a rotating tool or work:
// T = i·(L + l1 + l2 + point·D)/(n·f), n = 1000·v/(π·D), f = f + fd·D.
Basic rev(const TableParams &p, double d, double length)
{
    const double f = p["f"] + p.Or("fd", 0) * d;
    const double n = SpindleSpeed(p["v"], d, p["nmax"]);
    Basic b;
    b.passes = layerPasses(p, d);
    b.minutes = b.passes * (length + p["l12"] + p.Or("point", 0) * d) / (n * f);
    b.massKg = PartAround(p, d, length);
    return b;
}

Basic revModel(const TableParams &p, const CellInput &c) { return rev(p, c.row, c.col); }

// A sleeve bored at its bore diameter over a length in proportion to its
// outer diameter.
Basic sleeve(const TableParams &p, const CellInput &c)
{
    const double length = p["len_ratio"] * c.row;
    Basic b = rev(p, c.col, length);
    b.massKg = BarMass(c.row, length); // handled as the blank it came from
    return b;
}

// Chamfers and corner arcs: a short path (k_path·size) cut in layers across
// a depth in proportion to the size, at the speed of the diameter.
Basic profile(const TableParams &p, const CellInput &c)
{
    const double n = SpindleSpeed(p["v"], c.col, p["nmax"]);
    Basic b;
    b.passes = Passes(p["depth_ratio"] * c.row, p["ap"]);
    b.minutes = b.passes * (p["k_path"] * c.row + p["l12"]) / (n * p["f"]);
    return b;
}

// Corner arcs: the corner (1 − π/4)·R² of the section is roughed out in
// straight layers of ap at the roughing feed, each with its approach; one
// finishing cut then follows the arc (π/2·R) at the finishing feed.
Basic arc(const TableParams &p, const CellInput &c)
{
    const double n = SpindleSpeed(p["v"], c.col, p["nmax"]);
    const double corner = (1 - pi / 4) * c.row * c.row;
    const int layers = Passes(p["depth_ratio"] * c.row, p["ap"]);
    Basic b;
    b.passes = layers + 1;
    b.minutes = (corner / p["ap"] + layers * p["l12"]) / (n * p["f_rough"])
        + (pi / 2 * c.row + p["l12"]) / (n * p["f"]);
    return b;
}

// Grooves: plunges of the tool width side by side, each to the depth. The
// table has no diameter: the speed is set for d_ref, or for depth_d times
// the depth where that is larger (a deep groove lies in a large part).
Basic groove(const TableParams &p, const CellInput &c)
{
    const double d = std::max(p["d_ref"], p.Or("depth_d", 0) * c.row);
    const double n = SpindleSpeed(p["v"], d, p["nmax"]);
    Basic b;
    b.passes = Passes(c.col, p["tool_w"]);
    b.minutes = b.passes * (c.row + p["l12"]) / (n * p["f"]);
    return b;
}

// Single-point threading: feed = pitch, passes from the thread depth, each
// pass followed by a return: the spindle reversed ("back" times the cut)
// and t_return to withdraw and reset.
Basic thread(const TableParams &p, const CellInput &c)
{
    const double pitch = CoarsePitch(c.row);
    const double n = SpindleSpeed(p["v"], c.row, p["nmax"]);
    Basic b;
    b.passes = Passes(p["depth_k"] * pitch, p["ap"]) + int(p["spring"]);
    // Back with the spindle reversed: "back" times the cut.
    b.minutes = b.passes * ((c.col + p["l12"]) / (n * pitch) * (1 + p.Or("back", 0)) + p["t_return"]);
    return b;
}

// Taps and dies: in at the pitch, out again "back" times as long; from
// size set2 on a set of two taps, from set3 on three, each changed in
// t_change + t_change_d·M minutes. Turned by hand, a tap or die advances
// about "advance" mm/min whatever its size (a small one turns faster, a
// large one slower, in proportion to its pitch); on a machine it turns at
// the spindle speed of v. A die may instead take per_mm + per_mm_d·M
// minutes per mm, its torque growing with the size.
Basic tap(const TableParams &p, const CellInput &c)
{
    const double path = c.col + p["l12"];
    const double in = p.Has("per_mm")    ? path * (p["per_mm"] + p.Or("per_mm_d", 0) * c.row)
                      : p.Has("advance") ? path / p["advance"]
                                         : path / (SpindleSpeed(p["v"], c.row, p["nmax"]) * CoarsePitch(c.row));
    const int tools = 1 + (c.row >= p.Or("set2", 1e9) ? 1 : 0) + (c.row >= p.Or("set3", 1e9) ? 1 : 0);
    Basic b;
    b.passes = tools;
    b.minutes = tools * (in * (1 + p["back"]) + p.Or("t_change", 0) + p.Or("t_change_d", 0) * c.row);
    return b;
}

// The small step of a stepped shaft: from D1 (beside) down to D2 (row) over h.
Basic stepShort(const TableParams &p, const CellInput &c)
{
    const double n = SpindleSpeed(p["v"], (c.row + c.beside) / 2, p["nmax"]);
    Basic b;
    b.passes = Passes((c.beside - c.row) / 2, p["ap"]);
    b.minutes = b.passes * (c.col + p["l12"]) / (n * p["f"]);
    return b;
}

// A stepped bore: the small bore D2 through the total depth H, then the
// large bore D1 (beside) opened up over its depth h (beside2), at most H.
Basic stepBore(const TableParams &p, const CellInput &c)
{
    const double f = p["f"];
    const double h = std::min(c.beside2, c.col);
    const int through = Passes(p["allow"], p["ap"]);
    const int open = Passes((c.beside - c.row) / 2, p["ap"]);
    Basic b;
    b.passes = through + open;
    b.minutes = through * (c.col + p["l12"]) / (SpindleSpeed(p["v"], c.row, p["nmax"]) * f)
        + open * (h + p["l12"]) / (SpindleSpeed(p["v"], c.beside, p["nmax"]) * f);
    return b;
}

// The long part of a stepped shaft: D (row) turned over the whole length H,
// plus step_share of the material a step down from D would remove over H:
// turning from D to d over h at the mean diameter takes
// π·(D² − d²)·(h + l12)/(4000·ap·v·f), and the short table, which sees only
// d, cannot carry the part that grows with D.
Basic stepLong(const TableParams &p, const CellInput &c)
{
    Basic b = rev(p, c.row, c.col);
    b.minutes += p["step_share"] * pi * c.row * c.row * (c.col + p["l12"]) / (4000 * p["ap"] * p["v"] * p["f"]);
    return b;
}

// Facing and parting: the radial feed crosses the face from the outer
// diameter to the centre. A manual lathe holds one speed per cut, the one
// the cutting speed allows at the outer diameter.
Basic face(const TableParams &p, const CellInput &c)
{
    const double n = SpindleSpeed(p["v"], c.row, p["nmax"]);
    Basic b;
    b.passes = layerPasses(p);
    b.minutes = b.passes * (c.row / 2 + p["l12"]) / (n * p["f"]);
    b.massKg = BarMass(c.row, p.Or("len_ratio", 0) * c.row); // a disc len_ratio·D thick
    return b;
}

// Centre holes: the centre drill grows with the square root of the work
// diameter as GB/T 145 pairs them (Ø14: 2, Ø40: 3.15, Ø100: 5, Ø200: 8),
// tool_sqrt·√D between tool_min and tool_max, drilled to depth_k times its
// size.
Basic centre(const TableParams &p, const CellInput &c)
{
    const double dc = std::clamp(p["tool_sqrt"] * std::sqrt(c.row), p["tool_min"], p["tool_max"]);
    Basic b = rev(p, dc, p["depth_k"] * dc);
    b.massKg = BarMass(c.row, p["len_ratio"] * c.row);
    return b;
}

// A straight path at a steady speed (mm/min), e.g. pressing a pin home.
Basic linear(const TableParams &p, const CellInput &c)
{
    Basic b;
    b.passes = layerPasses(p);
    b.minutes = b.passes * (c.col + p["l12"]) / p["speed"];
    return b;
}

// Milling: T = i·(L + l1 + l2)/v_f, v_f = f_z·z·n, n = 1000·v/(π·Dc), held
// below the machine's power (q_max cm³/min); passes across the width (ae)
// and through the depth (ap). A stiffer, larger cutter takes a larger
// feed per tooth: f_z = fz + fzd·Dc. With ae_ratio the cutter is chosen
// at least ae/ae_ratio across, so the width is taken in one pass.
Basic mill(const TableParams &p, double length, double ae, double ap)
{
    const bool asWide = p.Or("dc_is_width", 0) != 0;
    const double dc = asWide ? ae : p.Has("ae_ratio") ? std::max(p["dc"], ae / p["ae_ratio"]) : p["dc"];
    const double aeMax = asWide ? ae : p.Has("ae_ratio") ? p["ae_ratio"] * dc : p["ae_max"];
    const double apMax = p["ap_max"];
    // Below the cutter fz_from the feed of that cutter: see 铣直角沟槽.
    const double feedAt = std::max(dc, p.Or("fz_from", 0));
    double vf = (p["fz"] + p.Or("fzd", 0) * feedAt) * p["z"] * SpindleSpeed(p["v"], feedAt, p["nmax"]);
    // Equal passes across and through: each takes its share of ae and ap.
    const int across = Passes(ae, aeMax), through = Passes(ap, apMax);
    if (p.Has("q_max"))
        vf = std::min(vf, 1000 * p["q_max"] / (ae / across * ap / through));
    // Fed by hand along a scribed line or round a rotary table.
    vf = std::min(vf, p.Or("vf_max", vf));
    Basic b;
    // A saw or side cutter enters along its arc: √(ae·(Dc − ae)) more.
    const double arcIn = p.Or("arc_in", 0) != 0 ? std::sqrt(std::min(ae, aeMax) * (dc - std::min(ae, aeMax))) : 0;
    b.passes = across * through;
    b.minutes = b.passes * (length + p["l12"] + arcIn) / vf;
    return b;
}

// The part milled: a plate L × W for a face; a block round a slot, a
// step or a saw cut; a shaft 3.5 times the key width across and twice the
// keyway long + 100 for a keyway.
Basic millFace(const TableParams &p, const CellInput &c)
{
    Basic b = mill(p, c.row, c.col, p["allow"]);
    b.massKg = PlateMass(p, c.row, c.col);
    return b;
}

Basic millSlot(const TableParams &p, const CellInput &c)
{
    Basic b = mill(p, c.col, c.row, c.key2);
    b.massKg = p.Has("part") && p.Text("part") == QLatin1String("shaft") ? BarMass(3.5 * c.row, 2 * c.col + 100)
                                                                         : featureBlock(p, c.col, c.row, c.key2);
    return b;
}

Basic millSaw(const TableParams &p, const CellInput &c)
{
    Basic b = mill(p, c.row, c.key2, c.col / 10);
    b.massKg = featureBlock(p, c.row, c.col / 10, c.key2);
    return b;
}

// A side or a bevel of a block L long and as high as the side; an outline
// L round (a square of side L/4) as thick as H.
Basic millSide(const TableParams &p, const CellInput &c)
{
    Basic b = mill(p, c.row, p["allow"], c.col);
    const bool outline = p.Has("part") && p.Text("part") == QLatin1String("outline");
    b.massKg = outline ? BlockMass(c.row / 4, c.row / 4, c.col) : featureBlock(p, c.row, 0, c.col);
    return b;
}

// An arc of radius R (row) through the centre angle (col) on a part 2R
// across and as thick as the arc (key2); the set-up grows with the thickness.
Basic millArc(const TableParams &p, const CellInput &c)
{
    Basic b = mill(p, pi * c.row * c.col / 180, p["allow"], c.key2);
    b.massKg = BlockMass(2 * c.row, 2 * c.row, c.key2);
    b.size = c.key2;
    return b;
}

// Squares and hexagons milled from a round bar held between the dividing
// head and its tailstock (row: faces, 4 or 6; key2: width across flats S;
// col: length L). The bar is the smallest that holds the shape,
// D = S/cos(180°/faces) (√2·S, 2·S/√3); each face takes off a segment
// (D − S)/2 deep under a face b = S·tan(180°/faces) wide (S, S/√3), in
// passes of ap_max. A side-and-face cutter reaches across the face past
// the arbor collar, Dc = max(dc, 2·b + collar); a larger cutter has teeth
// in proportion (z_per_dc per mm), so the table feed f_z·z·n is the same
// for every size, held under q_max on the mean section of a pass. Each
// pass runs L + the cutter's approach √(b·(Dc − b)) + l12. Besides the
// cutting: t_index to index each face, t_measure per pair of faces across
// flats, and set_len per mm of bar for centring a long bar (the section's
// aux holds the rest of the set-up).
Basic millFlats(const TableParams &p, const CellInput &c)
{
    const int faces = int(c.row);
    const double half = pi / faces;
    const double s = c.key2;
    const double d = s / std::cos(half);
    const double depth = (d - s) / 2;
    const double b = s * std::tan(half);
    const double segment = d * d / 4 * half - s * b / 4;
    const double dc = std::max(p["dc"], 2 * b + p["collar"]);
    const int passes = Passes(depth, p["ap_max"]);
    double vf = p["fz"] * p["z_per_dc"] * dc * SpindleSpeed(p["v"], dc, p["nmax"]);
    vf = std::min(vf, 1000 * p["q_max"] * passes / segment);
    const double path = c.col + std::sqrt(b * (dc - b)) + p["l12"];
    Basic out;
    out.passes = faces * passes;
    out.minutes = out.passes * path / vf + faces * p["t_index"] + faces / 2 * p["t_measure"]
        + p["set_len"] * c.col;
    out.massKg = BarMass(d, c.col);
    return out;
}

// Shaping: double strokes per minute from the stroke (length + overrun)
// at cutting speed vc and return speed vr, at most nmax.
double strokes(const TableParams &p, double length)
{
    const double stroke = length + p["l12"];
    return std::min(p["nmax"], 1000 / (stroke * (1 / p["vc"] + 1 / p["vr"])));
}

// T = i·k·(B + 4)/(N·f): the cross feed walks over the width plus 4 mm.
Basic plane(const TableParams &p, double width, double length, double depth)
{
    Basic b;
    b.passes = Passes(depth, p["ap"]);
    b.minutes = b.passes * p.Or("k_path", 1) * (width + p["b_over"]) / (strokes(p, length) * p["f"]);
    return b;
}

Basic planeFlat(const TableParams &p, const CellInput &c)
{
    Basic b = plane(p, c.row, c.col, p["allow"]);
    b.massKg = PlateMass(p, c.col, c.row);
    return b;
}

// A step of height h (row), length L (key2) and width w (col): roughed in
// layers and at a cross feed that grow with the step (ap + ap_k·h up to
// ap_max, f + f_k·w up to f_max), then one finishing layer fin_ap at f_fin.
Basic planeStep(const TableParams &p, const CellInput &c)
{
    const double h = c.row, w = c.col;
    const double fin = std::min(p["fin_ap"], h);
    const double apRough = std::min(p["ap"] + p["ap_k"] * h, p["ap_max"]);
    const double fRough = std::min(p["f"] + p["f_k"] * w, p["f_max"]);
    const int rough = h > fin ? Passes(h - fin, apRough) : 0;
    const double cross = w + p["b_over"], n = strokes(p, c.key2);
    Basic b;
    b.passes = rough + 1;
    b.minutes = rough * cross / (n * fRough) + cross / (n * p["f_fin"]);
    b.massKg = featureBlock(p, c.key2, w, h);
    return b;
}

// Slots: the tool (tool_w wide) is fed down the depth, once per tool width.
Basic slot(const TableParams &p, double depth, double width, double length)
{
    Basic b;
    b.passes = Passes(width, p["tool_w"]);
    b.minutes = b.passes * p.Or("k_path", 1) * (depth + p["b_over"]) / (strokes(p, length) * p["f"]);
    return b;
}

Basic planeSlot(const TableParams &p, const CellInput &c)
{
    Basic b = slot(p, c.row, c.col, c.key2);
    b.massKg = featureBlock(p, c.key2, c.col, c.row);
    return b;
}

Basic planeKeyway(const TableParams &p, const CellInput &c)
{
    Basic b = slot(p, KeywayDepth(c.row), c.row, c.col);
    b.massKg = BarMass(3.5 * c.row, 2 * c.col + 100);
    return b;
}

// Dovetails: the centre slot planed across its width in layers of ap to
// the depth "allow", then each of the two flanks fed down its slant
// (depth / sin angle) in flank_passes cuts at flank_f.
Basic planeDovetail(const TableParams &p, const CellInput &c)
{
    const double slant = p["allow"] / std::sin(p["angle"] * pi / 180);
    const int layers = Passes(p["allow"], p["ap"]);
    const int flankCuts = 2 * int(p["flank_passes"]);
    Basic b;
    b.passes = layers + flankCuts;
    b.minutes = (layers * (c.row + p["b_over"]) / p["f"] + flankCuts * (slant + p["b_over"]) / p["flank_f"])
        / strokes(p, c.col);
    b.massKg = featureBlock(p, c.col, c.row, p["allow"]);
    return b;
}

// V grooves of an opening B (row) and an included angle: the straight
// tool roughs the groove in layers of ap, each crossing on average half
// the opening (plus b_over), then each flank is cut down its slant in
// flank_passes cuts at flank_f.
Basic planeV(const TableParams &p, const CellInput &c)
{
    const double half = p["angle"] / 2 * pi / 180;
    const double depth = c.row / 2 / std::tan(half);
    const double slant = c.row / 2 / std::sin(half);
    const int layers = Passes(depth, p["ap"]);
    const int flankCuts = 2 * int(p["flank_passes"]);
    Basic b;
    b.passes = layers + flankCuts;
    b.minutes = (layers * (c.row / 2 + p["b_over"]) / p["f"] + flankCuts * (slant + p["b_over"]) / p["flank_f"])
        / strokes(p, c.col);
    b.massKg = featureBlock(p, c.col, c.row, depth);
    return b;
}

// Surface grinding: strokes of the table (length + overrun at vt m/min),
// a cross feed per stroke over width + b_over. Roughing takes the
// allowance but allow_f in layers of ap at the cross feed fc; finishing
// takes allow_f in layers of ap_f plus the spark-out passes at fc_f (both
// default to the roughing figures).
Basic grindFlat(const TableParams &p, double length, double width)
{
    const double allowF = p.Or("allow_f", 0);
    const int rough = allowF < p["allow"] ? Passes(p["allow"] - allowF, p["ap"]) : 0;
    const int finish = (allowF > 0 ? Passes(allowF, p.Or("ap_f", p["ap"])) : 0) + int(p["spark"]);
    const double over = width + p["b_over"];
    const int stepsRough = Passes(over, p["fc"]);
    const int stepsFinish = Passes(over, p.Or("fc_f", p["fc"]));
    Basic b;
    b.passes = rough + finish;
    b.minutes = (rough * stepsRough + finish * stepsFinish) * (length + p["l12"]) / (1000 * p["vt"]);
    return b;
}

// A plate L × W; a step or slot (W = width + height) in a block round it.
Basic grindFlatByLength(const TableParams &p, const CellInput &c)
{
    Basic b = grindFlat(p, c.row, c.col);
    b.massKg = PlateMass(p, c.row, c.col);
    return b;
}

Basic grindFlatByWidth(const TableParams &p, const CellInput &c)
{
    Basic b = grindFlat(p, c.col, c.row);
    b.massKg = featureBlock(p, c.col, c.row / 2, c.row / 2);
    return b;
}

// Traverse grinding of a diameter: work at vw m/min, the wheel traverses
// fa + fad·D mm per work revolution (a bore takes a wheel in proportion
// to it), one infeed ap per stroke plus spark-out.
Basic grindRound(const TableParams &p, const CellInput &c)
{
    const double nw = SpindleSpeed(p["vw"], c.row, p["nmax"]);
    Basic b;
    b.passes = Passes(p["allow"] + p.Or("allow_d", 0) * c.row, p["ap"]) + int(p["spark"]);
    b.minutes = b.passes * (c.col + p["l12"]) / (nw * (p["fa"] + p.Or("fad", 0) * c.row));
    b.massKg = PartAround(p, c.row, c.col);
    return b;
}

// Face grinding of an annulus (hole d = row, outer D = col): the wheel face
// covers wheel_w of the ring at a time and is plunged the allowance at fr
// mm per work revolution, then sparks out for spark_rev revolutions; a ring
// wider than the wheel takes several plunges.
Basic grindFace(const TableParams &p, const CellInput &c)
{
    const double nw = SpindleSpeed(p["vw"], c.col, p["nmax"]);
    Basic b;
    b.passes = Passes((c.col - c.row) / 2, p["wheel_w"]);
    b.minutes = b.passes * (p["allow"] / p["fr"] + p["spark_rev"]) / nw;
    // A ring as thick as a third of its outer diameter.
    b.massKg = BarMass(c.col, c.col / 3) - BarMass(c.row, c.col / 3);
    return b;
}

} // namespace

Model FindModel(const QString &name)
{
    static const QMap<QString, Model> models = {
        {QStringLiteral("rev"), revModel},
        {QStringLiteral("sleeve"), sleeve},
        {QStringLiteral("profile"), profile},
        {QStringLiteral("arc"), arc},
        {QStringLiteral("groove"), groove},
        {QStringLiteral("thread"), thread},
        {QStringLiteral("tap"), tap},
        {QStringLiteral("step_short"), stepShort},
        {QStringLiteral("step_bore"), stepBore},
        {QStringLiteral("step_long"), stepLong},
        {QStringLiteral("face"), face},
        {QStringLiteral("centre"), centre},
        {QStringLiteral("linear"), linear},
        {QStringLiteral("area"), HandArea},
        {QStringLiteral("file"), HandFile},
        {QStringLiteral("scrape"), HandScrape},
        {QStringLiteral("lap"), HandLap},
        {QStringLiteral("marking"), HandMarking},
        {QStringLiteral("mill_face"), millFace},
        {QStringLiteral("mill_slot"), millSlot},
        {QStringLiteral("mill_saw"), millSaw},
        {QStringLiteral("mill_side"), millSide},
        {QStringLiteral("mill_arc"), millArc},
        {QStringLiteral("mill_flats"), millFlats},
        {QStringLiteral("plane"), planeFlat},
        {QStringLiteral("plane_step"), planeStep},
        {QStringLiteral("plane_slot"), planeSlot},
        {QStringLiteral("plane_keyway"), planeKeyway},
        {QStringLiteral("plane_dovetail"), planeDovetail},
        {QStringLiteral("plane_v"), planeV},
        {QStringLiteral("grind_flat"), grindFlatByLength},
        {QStringLiteral("grind_flat_w"), grindFlatByWidth},
        {QStringLiteral("grind_round"), grindRound},
        {QStringLiteral("grind_face"), grindFace},
    };
    const auto it = models.find(name);
    if (it == models.end())
        throw TarquillError(QStringLiteral("unknown model \"%1\"").arg(name));
    return it.value();
}

double StandardMinutes(const TableParams &p, const Basic &b)
{
    const double aux = p["aux"] + p.Or("aux_pass", 0) * b.passes + p.Or("measure", 0);
    const double setup = p.Or("setup", 0) + p.Or("setup_k", 0) * b.size;
    const double total = (b.minutes + aux + setup + HandlingMinutes(p, b.massKg)) * (1 + p["rest"] / 100);
    return std::round(total * 100) / 100;
}

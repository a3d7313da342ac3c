/*
 * Draws small schematic sketches of the work for a process's input window. DrawSketch takes a
 * process and a 1-based position, picks the drawing at that place in the list drawings() gives for
 * the process, and runs it on a Canvas that wraps a QPainter on the image. Canvas carries the pen
 * conventions the sketches share: dark outlines, thick red strokes for machined surfaces, blue
 * dimensions and notes. Each drawing takes its dimension texts from the window's labels, by name
 * prefix or by input position, and a dimension whose label is empty or absent is not drawn. All
 * geometry is in fixed pixel coordinates.
 */
#include "Sketches.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <cmath>
#include <functional>

namespace {

// Outlines, machined surfaces and dimension texts in turn; the light red and greys used elsewhere
// are fills.
const QColor kOutline(30, 30, 30);
const QColor kMachined(210, 30, 30);
const QColor kDimension(20, 60, 170);

// A canvas with the few strokes every sketch needs.
class Canvas
{
public:
    // The image is cleared to white before any drawing, and the painter stays active on it for the
    // canvas's lifetime.
    Canvas(QImage &image, const QStringList &labels) : p(&image), m_labels(labels)
    {
        image.fill(Qt::white);
        p.setRenderHint(QPainter::Antialiasing);
        QFont font(QStringLiteral("Noto Sans CJK SC"));
        font.setPixelSize(11);
        p.setFont(font);
    }

    // The label of window input i (0..3) without its colon; empty when hidden.
    QString label(int i) const
    {
        QString l = m_labels.value(i);
        // Removes the full-width colon; an index beyond the labels gives an empty string.
        l.remove(QStringLiteral("："));
        return l;
    }
    // The label among the visible ones that starts with one of names.
    QString find(const QStringList &names) const
    {
        // Labels are the outer loop, so the first visible label in window order wins, not the
        // first name: with labels "R：" then "a：", find({"a", "R"}) returns "R". Names match as
        // prefixes, so "d" also matches "d1".
        for (int i = 0; i < 4; ++i)
            for (const QString &n : names)
                if (!label(i).isEmpty() && label(i).startsWith(n))
                    return label(i);
        return {};
    }

    void outline(const QPolygonF &poly, bool closed = true)
    {
        p.setPen(QPen(kOutline, 1.4));
        p.setBrush(Qt::NoBrush);
        // closed draws a polygon, otherwise an open polyline; neither is filled.
        closed ? p.drawPolygon(poly) : p.drawPolyline(poly);
    }
    void rect(const QRectF &r, const QBrush &fill = Qt::NoBrush)
    {
        p.setPen(QPen(kOutline, 1.4));
        p.setBrush(fill);
        p.drawRect(r);
    }
    void machined(const QPolygonF &path)
    {
        p.setPen(QPen(kMachined, 3, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(path);
    }
    void machinedFill(const QPolygonF &area)
    {
        p.setPen(QPen(kMachined, 2));
        p.setBrush(QColor(240, 160, 160));
        p.drawPolygon(area);
    }
    void centreLine(QPointF a, QPointF b)
    {
        p.setPen(QPen(kOutline, 0.8, Qt::DashDotLine));
        p.drawLine(a, b);
    }

    // Dimension lines with arrows at both ends; the text beside the middle.
    void dimH(double x1, double x2, double y, const QString &text, bool above = true)
    {
        // An empty text draws nothing, so a hidden input leaves no dimension at all.
        if (text.isEmpty())
            return;
        arrowLine(QPointF(x1, y), QPointF(x2, y));
        // An 80×14 box centred on the line, ending 1 pixel above it or starting 1 pixel below it.
        const QRectF box((x1 + x2) / 2 - 40, above ? y - 15 : y + 1, 80, 14);
        p.setPen(kDimension);
        p.drawText(box, Qt::AlignCenter, text);
    }
    void dimV(double x, double y1, double y2, const QString &text, bool right = true)
    {
        if (text.isEmpty())
            return;
        arrowLine(QPointF(x, y1), QPointF(x, y2));
        // A 60×14 box starting 2 pixels right of the line or ending 2 pixels left of it, its text
        // aligned toward the line.
        const QRectF box(right ? x + 2 : x - 62, (y1 + y2) / 2 - 7, 60, 14);
        p.setPen(kDimension);
        p.drawText(box, (right ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter, text);
    }
    void note(QPointF at, const QString &text)
    {
        p.setPen(kDimension);
        // A 70×14 box whose left edge sits at the point, centred on it vertically.
        p.drawText(QRectF(at.x(), at.y() - 7, 70, 14), Qt::AlignLeft | Qt::AlignVCenter, text);
    }
    void leader(QPointF from, QPointF to, const QString &text)
    {
        if (text.isEmpty())
            return;
        p.setPen(QPen(kDimension, 0.9));
        p.drawLine(from, to);
        // The text starts 2 pixels past the line's end.
        note(to + QPointF(2, 0), text);
    }

    // Public so that sketches can draw shapes Canvas has no stroke for.
    QPainter p;

private:
    void arrowLine(QPointF a, QPointF b)
    {
        p.setPen(QPen(kDimension, 0.9));
        p.setBrush(kDimension);
        p.drawLine(a, b);
        // d is the unit vector from a to b and n its perpendicular; each head is a filled triangle
        // with its tip on an end point, 5 pixels long and 4 wide, opening back along the line.
        const QPointF d = (b - a) / std::hypot(b.x() - a.x(), b.y() - a.y());
        const QPointF n(-d.y(), d.x());
        for (const auto &[tip, dir] : {std::pair{a, d}, std::pair{b, -d}})
            p.drawPolygon(QPolygonF{tip, tip + dir * 5 + n * 2, tip + dir * 5 - n * 2});
    }
    QStringList m_labels;
};

using Draw = std::function<void(Canvas &)>;

// ---- turned work: side views around the axis y = 62

enum class Shaft { Plain, Taper, Knurl, Form, Eccentric, Thread };

void shaft(Canvas &c, Shaft kind)
{
    // The part spans x 22..118 and y 38..86, 24 pixels each side of the axis.
    const double x1 = 22, x2 = 118, top = 38, bottom = 86;
    c.centreLine({12, 62}, {130, 62});
    QPolygonF upper{{x1, top}, {x2, top}}, lower{{x1, bottom}, {x2, bottom}};
    if (kind == Shaft::Taper) {
        // A taper narrows by 12 pixels on each side toward the right, from 48 pixels tall to 24.
        upper = {{x1, top}, {x2, top + 12}};
        lower = {{x1, bottom}, {x2, bottom - 12}};
    } else if (kind == Shaft::Form) {
        upper.clear();
        lower.clear();
        // Points every 4 pixels; the sine bulge is 0 at both ends and 8 midway, so the outline
        // sits 8 pixels in at the ends and at full size in the middle.
        for (double x = x1; x <= x2; x += 4) {
            const double bulge = 8 * std::sin((x - x1) / (x2 - x1) * M_PI);
            upper << QPointF(x, top + 8 - bulge);
            lower << QPointF(x, bottom - 8 + bulge);
        }
    }
    // The end faces are plain outlines; only the long edges are marked machined.
    c.outline({upper.first(), lower.first()}, false);
    c.outline({upper.last(), lower.last()}, false);
    c.machined(upper);
    c.machined(lower);
    if (kind == Shaft::Knurl || kind == Shaft::Thread) {
        c.p.setPen(QPen(kOutline, 0.7));
        // Lines every 6 pixels: a knurl crosses two diagonals, a thread draws one line slanted by
        // 3 pixels.
        for (double x = x1 + 4; x < x2; x += 6) {
            c.p.drawLine(QPointF(x, top), QPointF(x + (kind == Shaft::Knurl ? 6 : 3), bottom));
            if (kind == Shaft::Knurl)
                c.p.drawLine(QPointF(x + 6, top), QPointF(x, bottom));
        }
    }
    // The second axis lies 6 pixels above the first.
    if (kind == Shaft::Eccentric)
        c.centreLine({12, 56}, {130, 56});
    c.dimV(x2 + 8, top, kind == Shaft::Taper ? bottom : bottom, c.find({"直径", "M"}));
    c.dimH(x1, x2, bottom + 16, c.find({"长度"}), false);
}

void groove(Canvas &c)
{
    c.centreLine({12, 62}, {138, 62});
    c.outline({{20, 36}, {60, 36}, {60, 48}, {84, 48}, {84, 36}, {128, 36}, {128, 88}, {84, 88}, {84, 76},
               {60, 76}, {60, 88}, {20, 88}});
    // Only the upper half of the groove, its two walls and floor, is marked machined.
    c.machined({{60, 36}, {60, 48}, {84, 48}, {84, 36}});
    c.dimH(60, 84, 26, c.find({"槽宽"}));
    c.dimV(94, 36, 48, c.find({"槽深"}));
}

void corner(Canvas &c, bool arc, bool inside)
{
    const QString size = c.find({"a", "R"});
    const QString dia = c.find({"直径"});
    c.centreLine({12, 62}, {138, 62});
    // Inside: a block whose bore, cleared to white between y 44 and 80, has its mouth corner
    // machined; outside: the corner at the right end of the outer surface.
    if (inside) {
        c.rect({30, 24, 90, 76});
        c.p.fillRect(QRectF(31, 44, 89, 36), Qt::white);
        c.outline({{30, 44}, {120, 44}}, false);
        c.outline({{30, 80}, {120, 80}}, false);
        // The arc is approximated by three points, the chamfer by one straight 45° stroke.
        c.machined(arc ? QPolygonF{{30, 34}, {34, 40}, {40, 44}} : QPolygonF{{30, 34}, {40, 44}});
        c.leader({35, 39}, {60, 14}, size);
        c.dimV(126, 44, 80, dia);
        return;
    }
    c.outline({{40, 36}, {104, 36}}, false);
    QPolygonF edge = arc ? QPolygonF{{104, 36}, {114, 39}, {120, 46}, {122, 56}} : QPolygonF{{104, 36}, {122, 54}};
    c.outline({{40, 36}, {40, 88}, {104, 88}}, false);
    c.outline({{122, 54}, {122, 70}}, false);
    c.outline({{104, 88}, {122, 70}}, false);
    c.machined(edge);
    c.leader({114, 44}, {112, 18}, size);
    c.dimV(30, 36, 88, dia, false);
}

void face(Canvas &c)
{
    c.centreLine({12, 62}, {138, 62});
    c.rect({30, 28, 80, 68});
    c.machined({{110, 28}, {110, 96}});
    c.dimV(122, 28, 96, c.find({"直径"}));
}

void parting(Canvas &c)
{
    c.centreLine({12, 62}, {138, 62});
    c.rect({20, 40, 110, 44});
    // The parting cut is a filled band 6 pixels wide; the outline above it is the tool.
    c.machinedFill({{84, 40}, {90, 40}, {90, 84}, {84, 84}});
    c.outline({{84, 18}, {90, 18}, {90, 40}, {84, 40}});
    c.dimV(120, 40, 84, c.find({"直径"}));
}

void centreHole(Canvas &c)
{
    c.centreLine({12, 62}, {138, 62});
    c.rect({30, 32, 80, 60});
    // A cone notch in the right end face, its point on the axis.
    c.machined({{110, 54}, {100, 60}, {96, 62}, {100, 64}, {110, 70}});
    c.dimV(122, 32, 92, c.find({"直径"}));
}

void sleeveOrBore(Canvas &c, bool sleeve)
{
    c.centreLine({12, 62}, {138, 62});
    c.rect({24, 30, 92, 64});
    // The white fill clears the bore from the block; its two edges are then redrawn as outline and
    // machined surface.
    c.p.fillRect(QRectF(25, 48, 91, 28), Qt::white);
    c.outline({{24, 48}, {116, 48}}, false);
    c.outline({{24, 76}, {116, 76}}, false);
    c.machined({{24, 48}, {116, 48}});
    c.machined({{24, 76}, {116, 76}});
    if (sleeve) {
        c.dimV(124, 30, 94, c.find({"外径"}));
        c.dimV(70, 48, 76, c.find({"孔径"}));
    } else {
        c.dimV(70, 48, 76, c.find({"孔径", "直径"}));
        c.dimH(24, 116, 20, c.find({"长度", "孔长"}));
    }
}

void stepShaft(Canvas &c)
{
    c.centreLine({8, 62}, {142, 62});
    // This sketch takes its texts by input position: 0 and 1 the diameters of the large and small
    // parts, 2 and 3 their lengths.
    c.outline({{14, 32}, {84, 32}, {84, 46}, {130, 46}, {130, 78}, {84, 78}, {84, 92}, {14, 92}});
    c.machined({{14, 32}, {84, 32}, {84, 46}, {130, 46}});
    c.dimV(8, 32, 92, c.label(0), false);
    c.dimV(136, 46, 78, c.label(1));
    c.dimH(14, 84, 106, c.label(2), false);
    c.dimH(84, 130, 34, c.label(3));
}

// ---- holes in a block, section view

enum class Hole { Through, Blind, Counterbore, Taper, Thread, Chamfer, Arc, Step, Coaxial };

void hole(Canvas &c, Hole kind)
{
    const QString dia = c.find({"孔径", "直径", "M", "d"});
    const QString depth = c.find({"深度", "长度", "孔长", "H"});
    c.p.setPen(Qt::NoPen);
    c.p.setBrush(QColor(225, 225, 225));
    c.p.drawRect(QRectF(30, 24, 96, 80));
    c.rect({30, 24, 96, 80});
    // A blind hole stops at x 100, short of the block's right edge at 126.
    const double top = 50, bottom = 78, end = kind == Hole::Blind ? 100 : 126;
    QPolygonF bore{{30, top}, {end, top}};
    QPolygonF bore2{{30, bottom}, {end, bottom}};
    if (kind == Hole::Taper) {
        // A tapered bore narrows by 8 pixels on each side from left to right.
        bore = {{30, top - 4}, {end, top + 4}};
        bore2 = {{30, bottom + 4}, {end, bottom - 4}};
    }
    if (kind == Hole::Counterbore) {
        // A counterbore widens the first 22 pixels by 8 on each side; a step widens the first 36
        // to y 38..90.
        bore = {{30, top - 8}, {52, top - 8}, {52, top}, {end, top}};
        bore2 = {{30, bottom + 8}, {52, bottom + 8}, {52, bottom}, {end, bottom}};
    }
    if (kind == Hole::Step) {
        bore = {{30, 38}, {66, 38}, {66, top}, {end, top}};
        bore2 = {{30, 90}, {66, 90}, {66, bottom}, {end, bottom}};
    }
    // The cavity runs along the upper edge, then back along the lower one, making one closed
    // outline.
    QPolygonF cavity = bore;
    for (int i = bore2.size() - 1; i >= 0; --i)
        cavity << bore2[i];
    // Inserted between the two edges, this point closes a blind hole with a drill point 8 pixels
    // past its end.
    if (kind == Hole::Blind)
        cavity.insert(bore.size(), QPointF(end + 8, (top + bottom) / 2));
    c.p.setPen(Qt::NoPen);
    c.p.setBrush(Qt::white);
    c.p.drawPolygon(cavity);
    // Refilling a grey band across the bore leaves two holes on one axis, split by a wall.
    if (kind == Hole::Coaxial)
        c.p.fillRect(QRectF(64, 24, 26, 80), QColor(225, 225, 225));
    c.outline(cavity, false);
    c.machined(bore);
    c.machined(bore2);
    if (kind == Hole::Thread) {
        c.p.setPen(QPen(kOutline, 0.7));
        for (double x = 34; x < end; x += 5)
            c.p.drawLine(QPointF(x, top + 3), QPointF(x + 3, bottom - 3));
    }
    if (kind == Hole::Chamfer || kind == Hole::Arc) {
        // Chamfer and Arc draw the same straight mouth strokes on both edges.
        c.machined({{30, top - 8}, {38, top}});
        c.machined({{30, bottom + 8}, {38, bottom}});
        c.leader({34, top - 4}, {48, 14}, c.find({"a", "R"}));
    }
    if (kind == Hole::Step) {
        // d1 and h dimension the larger bore, input 2 the whole length and input 0 the smaller
        // bore.
        c.dimV(48, 38, 90, c.find({"d1"}));
        c.dimH(30, 66, 112, c.find({"h"}), false);
        c.dimH(30, 126, 16, c.label(2));
        c.dimV(96, top, bottom, c.label(0));
        return;
    }
    // With the leader on the left, the diameter moves right to x 100 and no depth is dimensioned.
    c.dimV(kind == Hole::Chamfer || kind == Hole::Arc ? 100 : 80, top, bottom, dia);
    if (kind != Hole::Chamfer && kind != Hole::Arc)
        c.dimH(30, end, 16, depth);
}

void pin(Canvas &c)
{
    // A grey plate with a white pin rising from it; the pin's part inside the plate is marked
    // machined.
    c.rect({24, 60, 102, 44}, QColor(225, 225, 225));
    c.rect({64, 30, 22, 60}, Qt::white);
    c.machined({{64, 60}, {64, 90}, {86, 90}, {86, 60}});
    c.dimH(64, 86, 24, c.find({"直径"}));
}

// ---- flat work, plan view

void plate(Canvas &c, int pattern)
{
    const QRectF r(40, 20, 96, 66);
    // The whole face is first filled as machined; pattern 1 whitens it again for its marking
    // lines, pattern 2 dots it.
    c.machinedFill(QPolygonF(r));
    c.p.setPen(QPen(kOutline, 0.6));
    if (pattern == 1) { // marking out
        c.p.fillRect(r.adjusted(1, 1, -1, -1), Qt::white);
        c.p.setPen(QPen(kMachined, 1.2));
        // An inner rectangle 10 pixels in and a centre cross stopping 4 pixels short of the edges.
        c.p.drawRect(r.adjusted(10, 10, -10, -10));
        c.p.drawLine(QPointF(r.center().x(), r.top() + 4), QPointF(r.center().x(), r.bottom() - 4));
        c.p.drawLine(QPointF(r.left() + 4, r.center().y()), QPointF(r.right() - 4, r.center().y()));
    } else if (pattern == 2) { // scraping points
        // Dots 9 pixels apart, starting 6 pixels in from the corner.
        for (double x = r.left() + 6; x < r.right(); x += 9)
            for (double y = r.top() + 6; y < r.bottom(); y += 9)
                c.p.drawEllipse(QPointF(x, y), 1.2, 1.2);
    }
    // The border is drawn last so it lies over the fill.
    c.rect(r);
    c.dimH(r.left(), r.right(), r.bottom() + 12, c.find({"长度"}), false);
    c.dimV(r.left() - 8, r.top(), r.bottom(), c.find({"宽度"}), false);
}

void saw(Canvas &c)
{
    const QRectF r(20, 30, 110, 56);
    c.rect(r, QColor(225, 225, 225));
    c.machined({{75, 30}, {75, 86}});
    c.dimV(86, 30, 86, c.find({"长度"}));
}

// ---- profiles: an end section (left) and a side view (right)

enum class Profile { Step, Slot, Keyway, Saw, Vee, Dovetail, Tee, Side, Slope, Vertical, Flat };

void profile(Canvas &c, Profile kind)
{
    const QString width = c.find({"宽度", "切宽"});
    const QString depth = c.find({"深度", "高度"});
    const QString length = c.find({"长度"});
    // The end section spans x 8..58 and y 36..96; the side view to its right spans x 94..144.
    const double l = 8, r = 58, t = 36, b = 96;
    QPolygonF cut;
    switch (kind) {
    case Profile::Step: cut = {{l, t}, {36, t}, {36, 56}, {r, 56}}; break;
    case Profile::Slot: case Profile::Keyway: cut = {{24, t}, {24, 58}, {42, 58}, {42, t}}; break;
    case Profile::Saw: cut = {{31, t}, {31, 66}, {35, 66}, {35, t}}; break;
    case Profile::Vee: cut = {{18, t}, {33, 56}, {48, t}}; break;
    case Profile::Dovetail: cut = {{24, t}, {16, 58}, {50, 58}, {42, t}}; break;
    case Profile::Tee: cut = {{30, t}, {30, 52}, {18, 52}, {18, 62}, {50, 62}, {50, 52}, {38, 52}, {38, t}}; break;
    case Profile::Side: case Profile::Vertical: cut = {{r, t}, {r, b}}; break;
    case Profile::Slope: cut = {{42, t}, {r, 60}}; break;
    case Profile::Flat: cut = {{l, t}, {r, t}}; break;
    }
    // End section: the block less the cut.
    QPolygonF block{{l, b}, {l, t}};
    // Side, Vertical and Flat cut along an edge of the full rectangle; Step and Slope replace a
    // corner with the cut; the rest dip the cut into the top edge between the two top corners.
    if (kind == Profile::Side || kind == Profile::Vertical || kind == Profile::Flat) {
        block << QPointF(r, t) << QPointF(r, b);
    } else if (kind == Profile::Step) {
        block = QPolygonF{{l, b}} << cut << QPointF(r, b);
    } else if (kind == Profile::Slope) {
        block << cut << QPointF(r, b);
    } else {
        block << cut << QPointF(r, t) << QPointF(r, b);
    }
    if (kind == Profile::Keyway) {
        c.p.setPen(QPen(kOutline, 1.4));
        // For a keyway a 300° open arc of a 50-pixel circle is drawn instead of the block; Qt
        // gives arc angles in sixteenths of a degree.
        c.p.drawArc(QRectF(l, t, r - l, r - l), 30 * 16, 300 * 16);
        c.machined(cut);
    } else {
        c.p.setPen(QPen(kOutline, 1.4));
        c.p.setBrush(QColor(225, 225, 225));
        c.p.drawPolygon(block);
        c.machined(cut);
    }
    // Dimensions on the section.
    if (kind == Profile::Side || kind == Profile::Vertical || kind == Profile::Slope) {
        c.dimV(r + 4, t, kind == Profile::Slope ? 60 : b, width);
    } else {
        const double x1 = cut.first().x(), x2 = cut.last().x();
        if (kind == Profile::Step)
            c.dimH(36, r, t - 4, width);
        else if (kind != Profile::Flat)
            c.dimH(std::min(x1, x2), std::max(x1, x2), t - 4, width);
        else
            c.dimH(l, r, t - 4, width);
        double deepest = t;
        for (const QPointF &pt : cut)
            deepest = std::max(deepest, pt.y());
        // The depth runs from the top to the lowest point of the cut; a step's is dimensioned on
        // its left at x 30, others right of the section.
        if (kind != Profile::Flat)
            c.dimV(kind == Profile::Step ? 30 : r + 4, t, deepest, depth, kind != Profile::Step);
    }
    // Side view with the length.
    c.rect({94, t, 50, b - t}, QColor(235, 235, 235));
    c.machined({{94, t}, {144, t}});
    c.dimH(94, 144, b + 12, length, false);
}

void millArc(Canvas &c)
{
    // A sector of radius 70 around (30, 100) from 0° to 60°; its curved edge is then redrawn as
    // the machined surface.
    const QPointF o(30, 100);
    QPainterPath sector;
    sector.moveTo(o);
    sector.arcTo(QRectF(o.x() - 70, o.y() - 70, 140, 140), 0, 60);
    sector.closeSubpath();
    c.p.setPen(QPen(kOutline, 1.4));
    c.p.setBrush(QColor(225, 225, 225));
    c.p.drawPath(sector);
    QPolygonF arc;
    // Screen y grows downward, hence the negated sine; a point every 5° gives 13 points.
    for (int a = 0; a <= 60; a += 5)
        arc << o + QPointF(70 * std::cos(a * M_PI / 180), -70 * std::sin(a * M_PI / 180));
    c.machined(arc);
    // Inputs 0 and 3 take leaders to the arc and near the corner, input 2 the width of the side
    // view.
    c.leader(o + QPointF(35, 0), {62, 112}, c.label(0));
    c.leader(o + QPointF(14, -8), {2, 76}, c.label(3));
    c.rect({118, 40, 14, 60}, QColor(235, 235, 235));
    c.dimH(118, 132, 34, c.label(2));
}

void contour(Canvas &c)
{
    QPainterPath outline;
    outline.addRoundedRect(QRectF(16, 22, 84, 74), 18, 18);
    // The rounded outline itself is the machined contour, so it is stroked in the machined colour.
    c.p.setPen(QPen(kMachined, 3));
    c.p.setBrush(QColor(225, 225, 225));
    c.p.drawPath(outline);
    c.note({30, 59}, c.label(0));
    c.rect({116, 22, 14, 74}, QColor(235, 235, 235));
    c.dimH(116, 130, 108, c.label(2), false);
}

// A round bar milled to a square and to a hexagon, end on: the segments
// milled away light red, the flats red, the width across flats above each;
// then the bar from the side with its length.
void polygon(Canvas &c)
{
    const auto endView = [&c](QPointF o, int faces, const QString &name) {
        const double r = 21;
        c.p.setPen(QPen(kOutline, 1));
        c.p.setBrush(QColor(240, 160, 160));
        c.p.drawEllipse(o, r, r);
        // Upright flats, so that the width across them lies level.
        const double first = faces == 4 ? M_PI / 4 : M_PI / 2;
        QPolygonF shape;
        for (int i = 0; i < faces; ++i)
            shape << o + QPointF(r * std::cos(first + 2 * M_PI * i / faces), r * std::sin(first + 2 * M_PI * i / faces));
        c.p.setPen(QPen(kMachined, 2));
        c.p.setBrush(QColor(225, 225, 225));
        c.p.drawPolygon(shape);
        // Half the width across flats: 21·cos 45° ≈ 14.8 for the square, 21·cos 30° ≈ 18.2 for the
        // hexagon.
        const double flat = r * std::cos(M_PI / faces);
        c.dimH(o.x() - flat, o.x() + flat, o.y() - r - 5, c.find({"宽度"}));
        c.note(o + QPointF(-12, r + 12), name);
    };
    endView({28, 60}, 4, QStringLiteral("四方"));
    endView({78, 60}, 6, QStringLiteral("六方"));
    c.rect({112, 44, 32, 32}, QColor(235, 235, 235));
    c.machined({{112, 44}, {144, 44}});
    c.machined({{112, 76}, {144, 76}});
    c.dimH(112, 144, 100, c.find({"长度"}), false);
}

void ring(Canvas &c)
{
    const QPointF o(70, 62);
    c.p.setPen(QPen(kMachined, 2));
    c.p.setBrush(QColor(240, 160, 160));
    // The ring face fills light red as machined; the white inner circle is the bore, outlined
    // dark.
    c.p.drawEllipse(o, 44, 44);
    c.p.setBrush(Qt::white);
    c.p.setPen(QPen(kOutline, 1.4));
    c.p.drawEllipse(o, 18, 18);
    c.dimH(o.x() - 18, o.x() + 18, o.y(), c.find({"孔径"}));
    c.dimH(o.x() - 44, o.x() + 44, 118, c.find({"外径"}));
}

// The drawing of each work item, by process and position.
QVector<Draw> drawings(const QString &process)
{
    // Each factory binds a kind into a Draw so one drawing function can fill many entries.
    const auto S = [](Shaft k) { return Draw([k](Canvas &c) { shaft(c, k); }); };
    const auto H = [](Hole k) { return Draw([k](Canvas &c) { hole(c, k); }); };
    const auto P = [](Profile k) { return Draw([k](Canvas &c) { profile(c, k); }); };
    const auto F = [](int pattern) { return Draw([pattern](Canvas &c) { plate(c, pattern); }); };
    // Entry i draws position i + 1; the same drawing may stand at several positions.
    if (process == QStringLiteral("车"))
        return {S(Shaft::Plain), H(Hole::Blind), H(Hole::Through), S(Shaft::Taper), S(Shaft::Knurl), S(Shaft::Form),
                S(Shaft::Eccentric), groove, [](Canvas &c) { corner(c, false, false); },
                [](Canvas &c) { corner(c, false, true); }, [](Canvas &c) { corner(c, true, false); },
                [](Canvas &c) { corner(c, true, true); }, S(Shaft::Thread), H(Hole::Thread),
                [](Canvas &c) { sleeveOrBore(c, true); }, stepShaft, H(Hole::Step), face, centreHole, parting};
    if (process == QStringLiteral("钳"))
        return {H(Hole::Through), H(Hole::Blind), H(Hole::Through), H(Hole::Through), H(Hole::Counterbore),
                H(Hole::Chamfer), F(0), F(2), F(1), pin, saw, H(Hole::Taper), H(Hole::Thread), S(Shaft::Thread), F(0)};
    if (process == QStringLiteral("铣"))
        return {F(0), P(Profile::Step), P(Profile::Slot), P(Profile::Keyway), P(Profile::Saw), P(Profile::Side),
                P(Profile::Slope), H(Hole::Blind), H(Hole::Through), H(Hole::Through), millArc, contour, polygon};
    if (process == QStringLiteral("刨"))
        return {F(0), P(Profile::Vertical), P(Profile::Slope), P(Profile::Step), P(Profile::Vee), P(Profile::Slot),
                P(Profile::Dovetail), P(Profile::Keyway), P(Profile::Tee)};
    if (process == QStringLiteral("磨"))
        return {F(0), P(Profile::Step), P(Profile::Slot), H(Hole::Through), ring, S(Shaft::Plain)};
    if (process == QStringLiteral("镗"))
        return {H(Hole::Through), H(Hole::Through), H(Hole::Through), H(Hole::Step), H(Hole::Coaxial)};
    // An unknown process has no drawings, so every position falls outside the list.
    return {};
}

} // namespace

QImage DrawSketch(const QString &process, int position, const QStringList &labels)
{
    QImage image(kSketchWidth, kSketchHeight, QImage::Format_RGB32);
    const QVector<Draw> all = drawings(process);
    // Out of range, no canvas is made and the image is returned as constructed, without the white
    // fill.
    if (position >= 1 && position <= all.size()) {
        Canvas canvas(image, labels);
        all[position - 1](canvas);
    }
    return image;
}

#include "Handling.h"

#include "base/Errors.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double kSteelKgPerMm3 = 7.85e-6;

} // namespace

double HandlingMinutes(const TableParams &p, double massKg)
{
    if (p.Or("handled", 1) == 0)
        return 0;
    const QVector<double> limits = p.List("handling_kg"), minutes = p.List("handling");
    if (limits.isEmpty() || limits.size() != minutes.size())
        throw TarquillError(QStringLiteral("[%1] handling_kg and handling need as many values").arg(p.Section()));
    for (int i = 0; i < limits.size(); ++i) {
        if (massKg <= limits[i])
            return minutes[i];
    }
    return minutes.last();
}

double BarMass(double d, double length) { return kSteelKgPerMm3 * std::numbers::pi / 4 * d * d * length; }

double BlockMass(double length, double width, double height) { return kSteelKgPerMm3 * length * width * height; }

double PlateMass(const TableParams &p, double length, double width)
{
    return BlockMass(length, width, std::clamp(p.Or("plate_t", 0.25) * width, 10.0, 80.0));
}

double PartAround(const TableParams &p, double d, double length)
{
    const QString part = p.Has("part") ? p.Text("part") : QStringLiteral("bar");
    const double outer = p.Or("part_k", 1) * d + p.Or("part_add", 0);
    if (part == QLatin1String("bar"))
        return BarMass(d, length);
    if (part == QLatin1String("tube"))
        return BarMass(outer, length) - BarMass(d, length);
    if (part == QLatin1String("block"))
        return BlockMass(outer, outer, std::max(length, 20.0));
    if (part == QLatin1String("box")) {
        const double edge = std::max(outer, length);
        return p.Or("fill", 0.3) * BlockMass(edge, edge, edge);
    }
    if (part == QLatin1String("none"))
        return 0;
    throw TarquillError(QStringLiteral("[%1] unknown part \"%2\"").arg(p.Section(), part));
}

#include "standards/ResultTail.h"

#include "base/Errors.h"
#include "base/NumberText.h"
#include "data/Lookups.h"
#include "data/UnitDM.h"

#include <cfenv>
#include <cmath>
#include <functional>
#include <optional>
#include <utility>

namespace {

struct TailRule
{
    bool thread;      // thread-type coefficient while the thread box is enabled
    bool tolerances;  // size and form tolerance boxes, +0.1 each
    bool grinding;    // through hole +0.2, tapered hole +0.4
    bool angle;       // planing tool angle: -0.2 or +0.3
    int scale;        // 100: two decimals, 10: one
};

TailRule ruleOf(TProcess process)
{
    switch (process) {
    case TProcess::Lathe: return {true, true, false, false, 100};
    case TProcess::Fitter: return {false, true, false, false, 100};
    case TProcess::Milling: return {false, true, false, false, 10};
    case TProcess::Planing: return {false, true, false, true, 10};
    case TProcess::Grinding: return {false, false, true, false, 10};
    case TProcess::Boring: break;
    }
    return {true, true, false, false, 100};
}

// The first row of a coefficient table selected by one or two keys; none
// when the table lacks it.
std::optional<double> coefficientRow(TdmData &dm, const QString &table, const QString &key, const QString &value,
                                     const QString &key2 = QString(), const QString &value2 = QString())
{
    const std::optional<TFirstValue> row = ReadFirstValue(dm, QStringLiteral("系数"), table, key, value, key2, value2);
    if (!row)
        return std::nullopt;
    return row->value;
}

// A material's coefficient is the one stored for its process.
std::optional<double> materialRow(TProcess process, const QString &material, TdmData &dm)
{
    return coefficientRow(dm, QStringLiteral("材料系数"), QStringLiteral("材料"), material, QStringLiteral("工艺"),
                          ProcessKey(process));
}

std::optional<double> roughnessRow(const QString &roughness, TdmData &dm)
{
    return coefficientRow(dm, QStringLiteral("粗糙度系数"), QStringLiteral("粗糙度"), roughness);
}

std::optional<double> threadRow(const QString &thread, TdmData &dm)
{
    return coefficientRow(dm, QStringLiteral("车螺纹系数"), QStringLiteral("螺纹"), thread);
}

struct Increment
{
    QString caption;
    double value;
};

// The option boxes that add to the coefficient sum, in the order they add.
QList<Increment> increments(const TailRule &rule, const TQueryState &state)
{
    QList<Increment> list;
    if (rule.tolerances) {
        if (state.sizeTolerance)
            list.append({QStringLiteral("尺寸公差"), 0.1});
        if (state.formTolerance)
            list.append({QStringLiteral("形位公差"), 0.1});
    }
    if (rule.grinding) {
        if (state.throughHole)
            list.append({QStringLiteral("磨通孔"), 0.2});
        if (state.taperedHole)
            list.append({QStringLiteral("磨锥度孔"), 0.4});
    }
    if (rule.angle) {
        if (state.angle19Visible && state.angle19Checked)
            list.append({QStringLiteral("r≤19度"), -0.2});
        else
            list.append({QStringLiteral("r≤30度"), 0.3});
    }
    return list;
}

} // namespace

QStringList AppliedOptions(TProcess process, const TQueryState &state)
{
    const TailRule rule = ruleOf(process);
    QStringList options;
    if (rule.thread && state.threadEnabled)
        options << state.thread;
    for (const Increment &inc : increments(rule, state))
        options << inc.caption;
    return options;
}

double RoundHalfEven(double value, int scale)
{
    const long double product = static_cast<long double>(value) * scale;
    // Outside the 64-bit range the rounding has no integer to give.
    if (!std::isfinite(product) || std::fabs(product) >= 9.2e18L)
        throw TOverflowError(QStringLiteral("Invalid floating point operation"));
    const int saved = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const long long n = std::llrintl(product);
    std::fesetround(saved);
    return static_cast<double>(static_cast<long double>(n) / scale);
}

std::optional<TNotice> RefuseMissingCoefficients(TProcess process, const TQueryState &state, TdmData &dm)
{
    // A check, not part of the explanation: the tail reads the same rows.
    struct QuietTrace
    {
        TdmData &dm;
        std::function<void(const QString &)> saved = std::exchange(dm.Trace, nullptr);
        ~QuietTrace() { dm.Trace = std::move(saved); }
    } quiet{dm};
    // A value the user gave is named with the table that lacks it; nothing
    // chosen (the prompt, an empty field) needs no more than the request.
    const auto refuse = [](const QString &value, const QString &what, const QString &table, const char *request) {
        const QString ask = QString::fromUtf8(request);
        if (value.trimmed().isEmpty() || value == kMaterialPrompt)
            return TNotice{ask, QStringLiteral("信息")};
        return TNotice{QStringLiteral("%1“%2”不在表“%3”中，%4").arg(what, ShortText(value), table, ask),
                       QStringLiteral("信息")};
    };
    if (!materialRow(process, state.material, dm))
        return refuse(state.material, QStringLiteral("工种“%1”的材料").arg(ProcessKey(process)),
                      QStringLiteral("材料系数"), "请选择加工材料！");
    if (!roughnessRow(state.roughness, dm))
        return refuse(state.roughness, QStringLiteral("粗糙度"), QStringLiteral("粗糙度系数"), "请选择加工粗糙度！");
    if (ruleOf(process).thread && state.threadEnabled && !threadRow(state.thread, dm))
        return refuse(state.thread, QStringLiteral("螺纹类型"), QStringLiteral("车螺纹系数"), "请选择螺纹类型！");
    return std::nullopt;
}

QString FinishResult(TProcess process, double baseTime, const TQueryState &state, TdmData &dm,
                     const TFactors &factors)
{
    const TailRule rule = ruleOf(process);
    const std::optional<double> material = materialRow(process, state.material, dm);
    const std::optional<double> roughness = roughnessRow(state.roughness, dm);
    const bool threadTerm = rule.thread && state.threadEnabled;
    std::optional<double> thread;
    if (threadTerm)
        thread = threadRow(state.thread, dm);
    const QList<Increment> options = increments(rule, state);
    // The terms add in the order the explanation lists them.
    double sum = 1.0 + material.value_or(0) + roughness.value_or(0) + thread.value_or(0);
    for (const Increment &t : options)
        sum += t.value;
    double time = baseTime * sum;

    const QString key = ProcessKey(process);
    const double factor = factors(process);
    time = factor * time;
    // The base time is a non-negative table value; only coefficients that
    // sum below 0 make the product negative.
    if (!std::isnan(time) && time < 0)
        throw TarquillError(DatabaseFaultText(QStringLiteral("系数和为 %1（材料系数、粗糙度系数表），算得的工时 %2 为负数")
                                                  .arg(FloatToStr(sum), FloatToStr(time))));
    const double rounded = RoundHalfEven(time, rule.scale);
    if (dm.Tracing()) {
        // Each term of the sum with what it is for; the captions are built
        // only here, off the hot path.
        QList<Increment> terms;
        const auto term = [&terms](std::optional<double> value, const QString &why) {
            terms.append({value ? why : why + QStringLiteral("，表中没有"), value.value_or(0)});
        };
        term(material, state.material);
        term(roughness, QStringLiteral("Ra ") + state.roughness);
        if (threadTerm)
            term(thread, state.thread);
        terms += options;
        // "1 + 0.2（合金钢）− 0.1（Ra 6.3）= 1.1": no blank after a full-width bracket.
        QString line = QStringLiteral("修正系数 1 ");
        for (const Increment &t : std::as_const(terms)) {
            line += t.value < 0 ? QStringLiteral("− %1（%2）").arg(FloatToStr(-t.value), t.caption)
                                : QStringLiteral("+ %1（%2）").arg(FloatToStr(t.value), t.caption);
        }
        dm.TraceLine(line + QStringLiteral("= %1").arg(FloatToStr(sum)));
        dm.TraceLine(QStringLiteral("工时系数（%1）%2").arg(key, FloatToStr(factor)));
        // The product in the same short form as every other number here:
        // its last binary digits are no part of the standard.
        dm.TraceLine(QStringLiteral("单件工时 = 表值 × 修正系数 × 工时系数 = %1 × %2 × %3 = %4 → %5 分钟（保留%6位小数）")
                         .arg(FloatToStr(baseTime), FloatToStr(sum), FloatToStr(factor), FloatToStr(time),
                              FloatToStr(rounded), rule.scale == 100 ? QStringLiteral("两") : QStringLiteral("一")));
    }
    return FloatToStr(rounded);
}

/*
 * Builds the Chinese phrases that captions, explanations and notices use for a lookup, each from a
 * TAxisWords and the numbers involved; every number goes through num, so all of them share the
 * text FloatToStr gives.
 */
#include "data/LookupWords.h"

#include "base/NumberText.h"

namespace {

QString num(double v) { return FloatToStr(v); }

} // namespace

QString AxisCaption(const TAxisWords &words)
{
    // Symbol and unit are each added only when non-empty: name "直径", symbol "D", unit "mm" gives
    // "直径 D（mm）", while an empty symbol and unit leave the name alone.
    QString text = words.name;
    if (!words.symbol.isEmpty())
        text += QLatin1Char(' ') + words.symbol;
    if (!words.unit.isEmpty())
        text += QStringLiteral("（%1）").arg(words.unit);
    return text;
}

QString TableCaption(const QList<TAxisWords> &rows, const std::optional<TAxisWords> &columns)
{
    QStringList rowTexts;
    for (const TAxisWords &w : rows)
        rowTexts << AxisCaption(w);
    QString text = QStringLiteral("行：") + rowTexts.join(QStringLiteral("、"));
    if (columns)
        text += QStringLiteral("　列：%1　格内：分钟").arg(AxisCaption(*columns));
    else
        text += QStringLiteral("　工时：分钟");
    return text;
}

QString BracketWords(const TAxisWords &words, double X, double low, double high)
{
    const QString head = QStringLiteral("%1 %2 ").arg(words.name, num(X));
    // The checks run in this order: an exact key first, then past the largest key, then a missing
    // low side (0) below the smallest, and otherwise a true bracket between two keys.
    if (low == high && X == low)
        return head + QStringLiteral("正是表中的一档");
    if (X > high)
        return head + QStringLiteral("大于表中最大的 %1，按比例外推").arg(num(high));
    if (low == 0 && X < high)
        return head + QStringLiteral("小于表中最小的 %1，按比例缩小").arg(num(high));
    return head + QStringLiteral("介于 %1～%2 之间").arg(num(low), num(high));
}

QString FormulaWords(double X, double X1, double X2, double Y1, double Y2, double result)
{
    if (X1 != X2) {
        // Below the first key the low side is the origin: 0 at 0.
        if (X1 == 0 && Y1 == 0)
            return QStringLiteral("%1 ÷ %2 × %3 = %4（按比例缩小）").arg(num(X), num(X2), num(Y2), num(result));
        return QStringLiteral("%1 + (%2 − %3) ÷ (%4 − %3) × (%5 − %1) = %6")
            .arg(num(Y1), num(X), num(X1), num(X2), num(Y2), num(result));
    }
    // With both sides on one key, X on that key gives empty text; otherwise the value scales with
    // X, e.g. X 30, key 50, value 2, result 1.2 gives "30 ÷ 50 × 2 = 1.2（按比例缩小）", and X above the
    // key says 外推 instead.
    if (X == X2)
        return QString();
    return QStringLiteral("%1 ÷ %2 × %3 = %4（按比例%5）")
        .arg(num(X), num(X2), num(Y2), num(result), X > X2 ? QStringLiteral("外推") : QStringLiteral("缩小"));
}

QString AboveTableWords(const TAxisWords &words, double X, const QString &table, double first, double last)
{
    return QStringLiteral("%1 %2 超出“%3”表的 %4～%5").arg(words.name, num(X), table, num(first), num(last));
}

QString BelowTableWords(const TAxisWords &words, double X, const QString &table, double first)
{
    return QStringLiteral("%1 %2 小于“%3”表最小的 %4").arg(words.name, num(X), table, num(first));
}

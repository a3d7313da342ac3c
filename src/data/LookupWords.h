#pragma once

// The words in which the explanation and the notices speak of a lookup: a
// table's axes by what they hold, where an input lies among a table's keys,
// each interpolation as the formula with its numbers.

#include <QList>
#include <QString>
#include <optional>

// What an axis of a standards table holds, in the planner's words: a key
// column, the numeric columns, or a list's "Hour".
struct TAxisWords
{
    QString name;   // "直径", "宽度 + 高度", "大径 D"
    QString symbol; // "D", "L"; empty where the name says it all
    QString unit;   // "mm", "°", "分钟"; empty for none
};

// "直径 D（mm）", "宽度（mm）".
QString AxisCaption(const TAxisWords &words);

// A table's caption: "行：直径 D（mm）　列：长度 L（mm）　格内：分钟"; for a
// list (no numeric columns) "行：直径 D（mm）　工时：分钟". Several row keys
// are joined with "、".
QString TableCaption(const QList<TAxisWords> &rows, const std::optional<TAxisWords> &columns);

// Where input X lies among a table's keys once bracketed by low and high:
// "长度 120 介于 100～200 之间", "直径 50 正是表中的一档", past the largest or
// below the smallest key with how the time follows.
QString BracketWords(const TAxisWords &words, double X, double low, double high);

// An interpolation as Interpolate computes it, with its numbers:
// "2.83 + (120 − 100) ÷ (200 − 100) × (3.99 − 2.83) = 3.062", or the
// proportion where one side is the origin or both sides are one key. Empty
// where X lies on the key itself: there is nothing to work out.
QString FormulaWords(double X, double X1, double X2, double Y1, double Y2, double result);

// The notices of a size outside a table: the input by its name, the
// table's range or its smallest key.
QString AboveTableWords(const TAxisWords &words, double X, const QString &table, double first, double last);
QString BelowTableWords(const TAxisWords &words, double X, const QString &table, double first);

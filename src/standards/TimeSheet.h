#pragma once

// The time sheet (工时汇总单) of a part: its steps, each a query with a
// quantity and a note, and the totals. Its file is a UTF-8 CSV that the
// command-line batch reads as it stands: the request columns, then the
// sheet's own columns, then "minutes" and "error", and any column a newer
// or hand-edited file brings, kept in its place.

#include "standards/QueryRequest.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// The sheet's own columns: quantity and note per step, and the header
// fields, written on every row so that the batch carries them along.
namespace sheetcol {
inline const QString Quantity = QStringLiteral("quantity");
inline const QString Note = QStringLiteral("note");
inline const QString Part = QStringLiteral("part");
inline const QString Drawing = QStringLiteral("drawing");
inline const QString Author = QStringLiteral("author");
inline const QString Date = QStringLiteral("date");
inline const QString Minutes = QStringLiteral("minutes");
inline const QString Error = QStringLiteral("error");
} // namespace sheetcol

// The header block: 零件名称, 图号, 编制, date.
struct TSheetHeader
{
    QString part;
    QString drawing;
    QString author;
    QString date;
    bool operator==(const TSheetHeader &) const = default;
};

// A quantity as typed: a positive whole number, or nothing.
std::optional<int> SheetQuantity(const QString &text);

// Minutes as numbers: the product of minutes and quantity, and sums, kept
// to the two decimals that results carry.
double SheetMinutes(double value);

struct TSheetStep
{
    QStringList values; // one text per column of the sheet, as stored
    QString rowError;   // what is wrong with the row as the file gave it

    // What the last run said about the step (not stored).
    QString itemName;        // the work item's name
    QString inputsText;      // each shown input with its label
    QString optionsText;     // the options that applied
    QString previousMinutes; // the minutes before the last recompute
    bool changed = false;    // the last recompute changed the minutes
};

// One step as a person reads it, for the window and the documents.
struct TSheetLine
{
    int number = 0;
    QString process, item, inputs, material, roughness, options, minutes, quantity, note, error;
    std::optional<double> minutesValue; // the minutes as a number
    std::optional<int> quantityValue;   // the quantity, when valid
    std::optional<double> subtotal;
};

// The captions of a line's texts, in the order of SheetLineTexts.
const QStringList &SheetLineCaptions();
QStringList SheetLineTexts(const TSheetLine &line, const QString &subtotalText);

class TTimeSheet
{
public:
    TTimeSheet();

    const QStringList &Columns() const { return m_columns; }
    int ColumnOf(const QString &name) const { return static_cast<int>(m_columns.indexOf(name)); }
    // Columns that are neither request fields nor the sheet's own.
    QStringList ExtraColumns() const;

    TSheetHeader Header() const { return m_header; }
    void SetHeader(const TSheetHeader &header) { m_header = header; }

    int StepCount() const { return static_cast<int>(m_steps.size()); }
    const TSheetStep &Step(int index) const { return m_steps.at(index); }
    QString Value(int step, const QString &column) const;

    // The step's request as the batch reads it; false and the reason in
    // error when a field does not fit.
    bool Request(int step, TQueryRequest &request, QString &error) const;

    // Appends the answered query as a step with quantity 1; gives its index.
    int AddStep(const TQueryRequest &request, const TQueryAnswer &answer);
    void RemoveStep(int index);
    // Swaps the step with its neighbour; false at the edge.
    bool MoveStep(int index, int by);
    // A positive whole number; otherwise false, the reason in error, and the
    // old quantity kept.
    bool SetQuantity(int step, const QString &text, QString &error);
    void SetNote(int step, const QString &text);

    TSheetLine Line(int step) const;
    // "合计：… 分钟（… 小时）", saying how many steps are left out.
    QString TotalText() const;

    // Minutes × quantity, when the step has minutes and a valid quantity.
    std::optional<double> Subtotal(int step) const;
    double TotalMinutes() const;
    // Steps whose subtotal is missing from the total (error or bad quantity).
    int StepsLeftOut() const;

    // Runs one step again and describes it; the minutes before are kept in
    // previousMinutes. True when the minutes changed.
    bool RunStep(int step, TQueryRunner &runner);
    // Runs every step; progress(done, total) answers false to stop early
    // (the steps not reached keep their minutes). Gives the steps changed,
    // or nothing when stopped.
    std::optional<int> Recompute(TQueryRunner &runner, const std::function<bool(int, int)> &progress = {});

    // The file. ToCsv writes the header fields into every row.
    QByteArray ToCsv() const;
    // Gives nothing, and the reason in Chinese in error, for data that is no
    // sheet (not text, empty, no "process" and "item" columns).
    static std::optional<TTimeSheet> FromCsv(const QByteArray &data, QString &error);

    // Writes the whole file through a temporary file and a rename, so a
    // failure leaves the old file as it was. False and the reason in error.
    bool SaveTo(const QString &fileName, QString &error) const;
    static std::optional<TTimeSheet> LoadFrom(const QString &fileName, QString &error);

private:
    void describe(TSheetStep &step, const QString &processKey, const TQueryAnswer &answer) const;
    void set(TSheetStep &step, const QString &column, const QString &value) const;

    QStringList m_columns;
    TSheetHeader m_header;
    QList<TSheetStep> m_steps;
};

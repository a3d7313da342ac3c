#pragma once

#include "data/LookupWords.h"
#include "standards/InputLayouts.h"
#include "standards/QueryState.h"

#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <span>

// What each work item is, by its position (from 1) in its process's list:
// the lookup that gives its base time and which inputs feed it, the inputs
// the window shows, the option controls it enables, and the shape of the
// table it reads, which the database tools build and check. The position is
// the contract between the program and the database, so this one table is
// read by the computations, the window's layouts and the database tools.

// The processes in the order of their work-item tables.
inline constexpr std::array<TProcess, 6> kProcesses{TProcess::Lathe,   TProcess::Fitter,   TProcess::Milling,
                                                    TProcess::Planing, TProcess::Grinding, TProcess::Boring};

// How a work item gets its base time; for the database tools also the
// shape of the table it reads. A table starts with its key columns (keys),
// then the numeric columns, except for a list.
enum class TItemLookup {
    NoStandard,    // no table: "该工步暂无工时定额！"
    OneWay,        // a list (keys, then Hour): bracket along keys[0], locate rows by keys.last()
    TwoWay,        // rows by keys[0]
    ThreeWay,      // rows by keys[0] and keys[1], one row for every combination
    LongPlusShort, // two tables, "（长）" by keys[0] plus "（短）" by keys[1]
    MeanOfThree,   // one table read along each of its three keys at one column, averaged
};

// One argument of the lookup: the number in input field `field` (1..4, or
// kFacesArg), plus the number in field `plus` when given, times `times`.
struct TItemArg
{
    int field = 0;
    int plus = 0;
    int times = 1;
};

// A lookup argument that is no input field: the faces of the square or
// hexagon chosen in cbMillingSLF.
inline constexpr int kFacesArg = 5;

// The choices of cbMillingSLF, the first the default, and the faces each
// stands for; none for any other text (blanks around it aside).
const QStringList &FlatsChoices();
std::optional<int> FacesOf(const QString &choice);

// Input fields (1..4) in order; 0 ends the list.
using TFieldOrder = std::array<int, 4>;

struct TWorkItem
{
    TItemLookup lookup = TItemLookup::NoStandard;
    QStringList keys; // the table's key columns, in its order
    // The lookup's arguments, in its order. OneWay: x; TwoWay: row, column;
    // ThreeWay: outer, inner, column; LongPlusShort: row and column of the
    // long table, then of the short one; MeanOfThree: the row along each
    // key, then the column.
    std::array<TItemArg, 4> args = {};
    // What each argument is to the planner, in the same order: the axis of
    // the table it runs along ("直径 D", mm), for the explanation, the
    // notices and the captions of the tables. A key column of the table
    // means whatever its argument is for this item ("L" of a planing table
    // holds the width).
    std::array<TAxisWords, 4> axes = {};
    TFieldOrder reads = {};   // the inputs converted to numbers, in order, before anything else
    TFieldOrder refuses = {}; // then the sizes refused when negative or zero, in order
    // The input labels ("" hides the field) and the thread box; none where
    // the previous item's inputs stay ("no change").
    std::optional<TInputLayout> inputs;
    bool angle = false; // the planing tool-angle buttons
    bool holes = false; // the internal-grinding hole boxes
    bool flats = false; // the square/hexagon box; its faces are the argument kFacesArg
};

// The row of any position: below 1 (nothing chosen), a listed item, or a
// position past the list, as a database with more items would offer.
const TWorkItem &WorkItemAt(TProcess process, int position);

// The positions 1..n of the shipped list, each with its table.
std::span<const TWorkItem> ListedWorkItems(TProcess process);

// Whether a work item reads a standard-time table at all.
bool HasTable(const TWorkItem &item);

// The tables a work item named `name` reads ("车台阶轴" gives "车台阶轴（长）"
// and "车台阶轴（短）"; an item without a table gives none).
QStringList TablesOf(const QString &name, const TWorkItem &item);

// What the axis `column` of table `table` of the item named `name` holds:
// a key column by its name, the numeric columns by an empty name, a list's
// times by "Hour". A column the item does not read stands for itself.
TAxisWords AxisWordsOf(const TWorkItem &item, const QString &name, const QString &table, const QString &column);

// The key columns the rows of table `table` are looked up by, in order.
QStringList RowKeysOf(const TWorkItem &item, const QString &name, const QString &table);

// The unit of input field `field` (1..4): that of the axis it feeds alone,
// else millimetres.
QString InputUnitOf(const TWorkItem &item, int field);

#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <optional>

// The six processes, in the order the window tests its process actions.
enum class TProcess { Lathe, Fitter, Milling, Planing, Grinding, Boring };

// The one-character key of a process: its work-item table, the "工艺" of its
// material rows and its factor's key in config.ini.
QString ProcessKey(TProcess process);
std::optional<TProcess> ProcessFromKey(const QString &key);

// The factor of each process, read only when a result's tail needs it, so
// a factor that is no number fails a query after the table's own faults,
// as the tail of the coefficient chain always did.
using TFactors = std::function<double(TProcess)>;

class TIniFile;
// The factors as config.ini holds them (section "Config", "1.0" when missing).
TFactors FactorsOf(const TIniFile &settings);

// The material box's first entry: no material chosen yet.
inline const QString kMaterialPrompt = QStringLiteral("选择加工材料");

// The square/hexagon box's first choice: a square, also where a step
// saved before the choice existed says nothing.
inline const QString kFlatsDefault = QStringLiteral("四方");

// Everything a query reads from the main window, as plain values, so the
// computations run without a window (tests, command-line tools).
struct TQueryState
{
    int itemIndex = 0;    // position in the work-item list; 0 is the prompt
    QString itemText;     // the work item's name: its table's name
    std::array<QString, 4> inputs;                         // leDataIn_1 .. leDataIn_4
    std::array<bool, 4> visible{true, false, true, false}; // the design layout
    QString material = kMaterialPrompt;
    QString roughness = QStringLiteral("3.2");
    QString thread = QStringLiteral("普通螺纹");
    bool threadEnabled = false;   // cbLatheLW enabled
    QString flats = kFlatsDefault; // cbMillingSLF as typed
    bool sizeTolerance = false;   // ckCC
    bool formTolerance = false;   // ckXW
    bool throughHole = false;     // ckGrinderTK
    bool taperedHole = false;     // ckGrinderZDK
    bool angle19Visible = true;   // rbPlanerAngle19 shown
    bool angle19Checked = true;   // rbPlanerAngle19 checked
};

// A message box the program shows on its own (not an error).
struct TNotice
{
    QString text;
    QString caption;
};

// What a query ends with: an optional message, then either a text for the
// result field or nothing (the result field keeps its previous text).
struct TQueryOutcome
{
    std::optional<TNotice> notice;
    std::optional<QString> result;
    // With a result: the sizes that lay past a table's largest key or
    // column, so the result is extrapolated beyond the table. Shown as a
    // notice beside the result (BeyondTableNotice), never as an error.
    QStringList beyondTable = {};
};

// The one-line notice for an extrapolated result; empty when it is not.
QString BeyondTableNotice(const TQueryOutcome &outcome);

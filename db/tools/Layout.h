#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

// What the program expects of each work item's standard-time table: the
// position of an item in its process table is the contract, so the shapes
// are listed here by position.
enum class Shape {
    Grid,      // key column, then numeric columns
    StepShaft, // two tables "（长）"/"（短）": D1, D2, then numeric columns
    StepBore,  // D2, D1, h (each ascending), then numeric columns
    Grid2,     // two key columns, one row per combination
    List,      // D, Hour
    ListDL,    // D, L (equal to D), Hour
    None,      // no table: the program shows a notice instead
};

struct ItemLayout
{
    Shape shape;
    QString key;    // the key column the lookup brackets ("D", "L", "W", "宽度", "D1"...)
    QString key2;   // second key of a Grid2
    QStringList labels; // the four input labels of the window, "-" when hidden
};

struct ProcessLayout
{
    QString name; // process table name: 车, 钳, 铣, 刨, 磨, 镗
    QVector<ItemLayout> items;
};

const QVector<ProcessLayout> &ProcessLayouts();

// The table names of a work item ("车台阶轴" gives "车台阶轴（长）" and
// "车台阶轴（短）"; an item without table gives none).
QStringList TablesOf(const QString &item, Shape shape);

// The fixed leading fields of a table of that shape (StepShaft: both
// tables), and the field index where the numeric columns start.
QStringList KeyFields(const ItemLayout &layout);

// Columns that hold text; every other column of the database is REAL.
bool IsTextColumn(const QString &column);

// The tables beside the process and standard-time tables.
inline const QString kNotesTable = QStringLiteral("注释");
inline const QString kMaterialTable = QStringLiteral("材料系数");
inline const QString kRoughnessTable = QStringLiteral("粗糙度系数");
inline const QString kThreadTable = QStringLiteral("车螺纹系数");

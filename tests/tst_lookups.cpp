/*
 * Checks the table lookups against a small database built once for the whole class: two-way and
 * three-way interpolation in grids keyed by rows and numeric column names, one-way lookups in
 * single-value tables, the bracket search underneath them, the errors a damaged table raises, and
 * the plain Interpolate. Every slot reads through the same db->dm, so a slot that sets its Trace
 * or CellUsed hooks sets them back to null before it returns. Each data row carries its inputs and
 * an expected value worked out by hand from the cells in lookupTables().
 */
#include "base/Errors.h"
#include "base/Interpolate.h"
#include "data/Lookups.h"
#include "support/FixtureDb.h"

#include <QTest>

// A grid by one key, its columns 10, 20, 30:
//   T: linear values; E: an empty low cell with a filled cell to its left;
//   R: every cell empty up to the low column; Z: a row of empty cells;
//   H: empty cells before a "Hour" column; N: a text column after the numbers;
//   F: a fractional key; EMPTY: no rows.
static QStringList lookupTables()
{
    // Beyond the tables named above: G is keyed by 宽度 then 深度; L1, L2 and L3 hold a single Hour
    // value per row for one-way lookups; TX, NEG, NK and KT each carry one fault (a text cell, a
    // negative cell, an empty key, a text key) for the failure rows.
    return {
        "CREATE TABLE T (D REAL, \"10\" REAL, \"20\" REAL, \"30\" REAL)",
        "INSERT INTO T VALUES (10, 1, 2, 3), (20, 2, 4, 6), (40, 4, 8, 12)",
        "CREATE TABLE E (D REAL, \"10\" REAL, \"20\" REAL, \"30\" REAL)",
        "INSERT INTO E VALUES (10, 1, NULL, 3), (20, 2, 5, 6)",
        "CREATE TABLE R (D REAL, \"10\" REAL, \"20\" REAL, \"30\" REAL, \"40\" REAL)",
        "INSERT INTO R VALUES (10, NULL, 0, 3, 4)",
        "CREATE TABLE Z (D REAL, \"10\" REAL, \"20\" REAL)",
        "INSERT INTO Z VALUES (10, NULL, NULL)",
        "CREATE TABLE H (D REAL, \"10\" REAL, \"20\" REAL, Hour REAL)",
        "INSERT INTO H VALUES (10, NULL, NULL, 5)",
        "CREATE TABLE N (D REAL, \"10\" REAL, \"20\" REAL, Note TEXT)",
        "INSERT INTO N VALUES (10, 1, 2, 'x')",
        "CREATE TABLE F (D REAL, \"10\" REAL, \"20\" REAL)",
        "INSERT INTO F VALUES (12.5, 3, 5), (25, 6, 10)",
        "CREATE TABLE EMPTY (D REAL, \"10\" REAL)",
        "CREATE TABLE G (\"宽度\" REAL, \"深度\" REAL, \"10\" REAL, \"20\" REAL)",
        "INSERT INTO G VALUES (10, 1, 1, 2), (10, 2, 2, 4), (20, 1, 3, 6), (20, 2, 4, 8)",
        "CREATE TABLE L1 (D REAL, Hour REAL)",
        "INSERT INTO L1 VALUES (10, 2), (20, 3), (40, 5)",
        "CREATE TABLE L2 (D REAL, L REAL, Hour REAL)",
        "INSERT INTO L2 VALUES (10, 10, 2), (20, 20, 3)",
        "CREATE TABLE TX (D REAL, \"10\" REAL, \"20\" REAL)",
        "INSERT INTO TX VALUES (10, 1, 'abc')",
        "CREATE TABLE NEG (D REAL, \"10\" REAL, \"20\" REAL)",
        "INSERT INTO NEG VALUES (10, 1, -2)",
        "CREATE TABLE NK (D REAL, \"10\" REAL, \"20\" REAL)",
        "INSERT INTO NK VALUES (NULL, 1, 2), (20, 2, 4)",
        "CREATE TABLE KT (D REAL, \"10\" REAL, \"20\" REAL)",
        "INSERT INTO KT VALUES (10, 1, 2), ('x', 2, 4)",
        "CREATE TABLE L3 (D REAL, L REAL, Hour REAL)",
        "INSERT INTO L3 VALUES (10, 10, 2), (20, 99, 3)",
    };
}

class TestLookups : public QObject
{
    Q_OBJECT

    std::unique_ptr<FixtureDb> db;

private slots:
    // Built once and shared by every slot; brackets() leaves T open on dm, so later slots must not
    // rely on which query is current.
    void initTestCase() { db = std::make_unique<FixtureDb>(lookupTables()); }
    void cleanupTestCase() { db.reset(); }

    void twoWay_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<double>("row");
        QTest::addColumn<double>("column");
        QTest::addColumn<double>("expected");
        QTest::newRow("on key and column") << "T" << 20.0 << 20.0 << 4.0;
        // T rows 10 and 20 hold 2 and 4 in column 20; 15 lies halfway, giving 3.
        QTest::newRow("between keys") << "T" << 15.0 << 20.0 << 3.0;
        // Below the first key the low bracket is 0 with value 0: 5/10 × 2 = 1.
        QTest::newRow("below first key") << "T" << 5.0 << 20.0 << 1.0;
        // Both brackets sit on the last key 40, so its value 8 is scaled through the origin: 80/40
        // × 8 = 16.
        QTest::newRow("above last key") << "T" << 80.0 << 20.0 << 16.0;
        QTest::newRow("between columns") << "T" << 10.0 << 15.0 << 1.5;
        QTest::newRow("below first column") << "T" << 10.0 << 5.0 << 0.5;
        QTest::newRow("above last column") << "T" << 10.0 << 60.0 << 6.0;
        // Key 0 is the low bracket's own value 0, so the result is 0, not an error.
        QTest::newRow("zero input") << "T" << 0.0 << 20.0 << 0.0;
        QTest::newRow("fractional key") << "F" << 12.5 << 20.0 << 5.0;
        // F rows 12.5 and 25 hold 3 and 6 in column 10; 18.75 is halfway, giving 4.5.
        QTest::newRow("between fractional keys") << "F" << 18.75 << 10.0 << 4.5;
        // Low cell of row 10 is empty: column 10 (value 1) is used, and the
        // high row starts from column 10 too: 2.5 and 5 -> 3.75.
        QTest::newRow("empty cell steps left, carried to high row") << "E" << 15.0 << 25.0 << 3.75;
        // Columns 10 and 20 are empty: both sides turn right to column 30.
        QTest::newRow("all empty from first column turns right") << "R" << 10.0 << 15.0 << 1.5;
    }
    void twoWay()
    {
        QFETCH(QString, table);
        QFETCH(double, row);
        QFETCH(double, column);
        QFETCH(double, expected);
        QCOMPARE(TwoWayLookup(db->dm, table, QStringLiteral("D"), row, column, 1, 1), expected);
    }

    // Brackets over T's keys 10, 20, 40 and columns 10, 20, 30: on a key both ends equal it, below
    // the first the low end is 0, above the last both ends are the last key or column.
    void brackets_data()
    {
        QTest::addColumn<double>("input");
        QTest::addColumn<double>("rowLow");
        QTest::addColumn<double>("rowHigh");
        QTest::addColumn<double>("colLow");
        QTest::addColumn<double>("colHigh");
        QTest::newRow("on key") << 20.0 << 20.0 << 20.0 << 20.0 << 20.0;
        QTest::newRow("between") << 15.0 << 10.0 << 20.0 << 10.0 << 20.0;
        QTest::newRow("below") << 5.0 << 0.0 << 10.0 << 0.0 << 10.0;
        QTest::newRow("above") << 50.0 << 40.0 << 40.0 << 30.0 << 30.0;
    }
    void brackets()
    {
        QFETCH(double, input);
        // Both bracket searches read whatever query is open on dm, so T has to be opened before
        // them.
        db->dm.OpenQuery(QStringLiteral("*"), QStringLiteral("T"));
        double rowLow = 0, rowHigh = 0, colLow = 0, colHigh = 0;
        FindRowBracket(db->dm, QStringLiteral("D"), rowLow, rowHigh, input);
        FindColumnBracket(db->dm, colLow, colHigh, 1, input);
        QTEST(rowLow, "rowLow");
        QTEST(rowHigh, "rowHigh");
        QTEST(colLow, "colLow");
        QTEST(colHigh, "colHigh");
    }

    void threeWay_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("depth");
        QTest::addColumn<double>("column");
        QTest::addColumn<double>("expected");
        // Row (20, 2) holds 8 in column 20.
        QTest::newRow("exact corner") << 20.0 << 2.0 << 20.0 << 8.0;
        // Width 10 gives 1.5 and 3 at depths 1 and 2, midpoint 2.25; width 20 gives 4.5 and 6,
        // midpoint 5.25; width 15 lies halfway: 3.75.
        QTest::newRow("inside") << 15.0 << 1.5 << 15.0 << 3.75;
        // Depth 0.5 halves the depth-1 values: width 10 gives 0.75, width 20 gives 2.25, and width
        // 15 between them gives 1.5.
        QTest::newRow("depth below smallest") << 15.0 << 0.5 << 15.0 << 1.5;
        // The corner (20, 2, 20) holds 8; each of the three keys is double its last bracket, so 8
        // × 2 × 2 × 2 = 32.
        QTest::newRow("above every key") << 40.0 << 4.0 << 20.0 << 32.0;
        // Below the first width the low corners count as 0: 5/10 of the
        // value at width 10 (depth 1.5, column 15: 1.5 and 3 -> 2.25).
        QTest::newRow("width below smallest") << 5.0 << 1.5 << 15.0 << 1.125;
        // Width 10, depth 0.5: half of 1.5; then half of that.
        QTest::newRow("width and depth below smallest") << 5.0 << 0.5 << 15.0 << 0.375;
        // Width 10, depth 1, column 5: half of 1; then half of that.
        QTest::newRow("width and column below smallest") << 5.0 << 1.0 << 5.0 << 0.25;
        // Width 10, depth 1, column 5 gives 0.5; depth 0.5 halves it to 0.25 and width 5 halves
        // that to 0.125.
        QTest::newRow("all three below smallest") << 5.0 << 0.5 << 5.0 << 0.125;
        // Column 5 at width 10 (0.5) and 20 (1.5), width 15 between.
        QTest::newRow("column below smallest") << 15.0 << 1.0 << 5.0 << 1.0;
    }
    void threeWay()
    {
        QFETCH(double, width);
        QFETCH(double, depth);
        QFETCH(double, column);
        QFETCH(double, expected);
        QCOMPARE(ThreeWayLookup(db->dm, QStringLiteral("G"), QStringLiteral("宽度"), width, QStringLiteral("深度"),
                                depth, column, 2, 2),
                 expected);
    }

    // L1 keys 10, 20, 40 hold Hour 2, 3, 5: 15 gives 2.5, 5 gives 5/10 × 2 = 1, and 80 gives 80/40
    // × 5 = 10.
    void oneWay_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("locate");
        QTest::addColumn<double>("input");
        QTest::addColumn<double>("expected");
        QTest::newRow("on key") << "L1" << "D" << 20.0 << 3.0;
        QTest::newRow("between") << "L1" << "D" << 15.0 << 2.5;
        QTest::newRow("below first") << "L1" << "D" << 5.0 << 1.0;
        QTest::newRow("above last") << "L1" << "D" << 80.0 << 10.0;
        // L2 is located by its L column rather than by D; 15 lies between L 10 and 20, giving 2.5.
        QTest::newRow("located by L") << "L2" << "L" << 15.0 << 2.5;
        // No row has L = 20: the locate misses and the record located for
        // the low key (Hour 2) stays current.
        QTest::newRow("locate miss keeps record") << "L3" << "L" << 15.0 << 2.0;
    }
    void oneWay()
    {
        QFETCH(QString, table);
        QFETCH(QString, locate);
        QFETCH(double, input);
        QFETCH(double, expected);
        QCOMPARE(OneWayLookup(db->dm, table, QStringLiteral("D"), locate, input), expected);
    }

    // A damaged table is the database's fault, said with the table, the row
    // and the column; the lower layer's words stay in the detail.
    void failures_data()
    {
        // message is what the user is shown and detail is the lower layer's text; rows whose fault
        // is found by the lookup itself (empty table, negative cell, empty key) carry an empty
        // detail.
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("key");
        QTest::addColumn<double>("row");
        QTest::addColumn<double>("column");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("detail");
        QTest::newRow("row of empty cells") << "Z" << "D" << 10.0 << 15.0
                                            << "标准数据库有误：表“Z”中 D=10 的行从列“10”起没有非空的格"
                                            << "List index out of bounds (3)";
        QTest::newRow("steps onto Hour")
            << "H" << "D" << 10.0 << 15.0
            << "标准数据库有误：表“H”中 D=10 的行在列“20”之前没有非空的格，而列名“Hour”不是数字"
            << "'Hour' is not a valid floating point value";
        QTest::newRow("text column name") << "N" << "D" << 10.0 << 50.0 << "标准数据库有误：表“N”的列名“Note”不是整数"
                                          << "'Note' is not a valid integer value";
        QTest::newRow("empty table") << "EMPTY" << "D" << 5.0 << 5.0 << "标准数据库有误：表“EMPTY”没有数据行" << "";
        QTest::newRow("missing key column") << "T" << "Q" << 10.0 << 10.0 << "标准数据库有误：表“T”没有列“Q”"
                                            << "Field 'Q' not found";
        QTest::newRow("text cell") << "TX" << "D" << 10.0 << 15.0
                                   << "标准数据库有误：表“TX”中 D=10 的行、列“20”的值“abc”不是数字"
                                   << "'abc' is not a valid floating point value";
        QTest::newRow("negative cell") << "NEG" << "D" << 10.0 << 15.0
                                       << "标准数据库有误：表“NEG”中 D=10 的行、列“20”的值 -2 为负数" << "";
        QTest::newRow("empty key") << "NK" << "D" << 15.0 << 15.0 << "标准数据库有误：表“NK”中 第 1 行的键“D”为空"
                                   << "";
        QTest::newRow("text key") << "KT" << "D" << 15.0 << 15.0
                                  << "标准数据库有误：表“KT”中 第 2 行、列“D”的值“x”不是数字"
                                  << "'x' is not a valid floating point value";
        QTest::newRow("missing table") << "无此表" << "D" << 15.0 << 15.0 << "标准数据库有误：没有表“无此表”"
                                       << "no such table: 无此表";
    }
    void failures()
    {
        QFETCH(QString, table);
        QFETCH(QString, key);
        QFETCH(double, row);
        QFETCH(double, column);
        QFETCH(QString, message);
        QFETCH(QString, detail);
        // Every row must throw; reaching QFAIL means the damaged table was read as if it were
        // sound.
        try {
            TwoWayLookup(db->dm, table, key, row, column, 1, 1);
            QFAIL("no error");
        } catch (const TarquillError &e) {
            QCOMPARE(e.message(), message);
            QCOMPARE(e.detail(), detail);
        }
    }

    // The outer key below the table's first: said beside the result, and
    // the corners of outer key 0 are no cells read.
    void outerKeyBelowTableNoticed()
    {
        QStringList trace;
        QList<TUsedCell> cells;
        // BeyondTable gathers notices across calls, so it is emptied first and only this lookup's
        // notice is compared.
        db->dm.BeyondTable.clear();
        db->dm.Trace = [&trace](const QString &line) { trace << line; };
        db->dm.CellUsed = [&cells](const TUsedCell &cell) { cells << cell; };
        // Width 5 lies below G's first width 10; at width 10, depth 2 and column 20 the cell is 4,
        // so 5/10 × 4 = 2.
        const double result = ThreeWayLookup(db->dm, QStringLiteral("G"), QStringLiteral("宽度"), 5,
                                             QStringLiteral("深度"), 2, 20, 2, 2);
        db->dm.Trace = nullptr;
        db->dm.CellUsed = nullptr;
        QCOMPARE(result, 2.0);
        QCOMPARE(db->dm.BeyondTable, QStringList{QStringLiteral("宽度 5 小于“G”表最小的 10")});
        // The row of outer key 0 is no row of the table: only the bracket
        // and the proportion say it.
        for (const QString &line : {QStringLiteral("  宽度 5 小于表中最小的 10，按比例缩小；深度 2 正是表中的一档；列 20 正是表中的一档"),
                                    QStringLiteral("  沿宽度：5 ÷ 10 × 4 = 2（按比例缩小）")})
            QVERIFY2(trace.contains(line), qPrintable(trace.join(QLatin1Char('\n'))));
        // Each reported cell has outer key 10, which shows that the width-0 corners are computed
        // and never read from the table.
        for (const TUsedCell &cell : cells)
            QCOMPARE(cell.keys.first(), 10.0);
        // Without this check an empty cell list would let the loop above pass with nothing tested.
        QVERIFY(!cells.isEmpty());
    }

    void interpolate_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("x1");
        QTest::addColumn<double>("x2");
        QTest::addColumn<double>("y1");
        QTest::addColumn<double>("y2");
        QTest::addColumn<double>("expected");
        // 15 lies halfway between 10 and 20, so the result is halfway between 1 and 3.
        QTest::newRow("between") << 15.0 << 10.0 << 20.0 << 1.0 << 3.0 << 2.0;
        // x1 equals x2, so y1 is unused and y2 is scaled through the origin: 30/20 × 4 = 6.
        QTest::newRow("through origin") << 30.0 << 20.0 << 20.0 << 9.0 << 4.0 << 6.0;
        // One third of the way from 0 to 3 must come back as 1.
        QTest::newRow("extended precision") << 1.0 / 3 << 0.0 << 1.0 << 0.0 << 3.0 << 1.0;
    }
    void interpolate()
    {
        QFETCH(double, x);
        QFETCH(double, x1);
        QFETCH(double, x2);
        QFETCH(double, y1);
        QFETCH(double, y2);
        QTEST(Interpolate(x, x1, x2, y1, y2), "expected");
    }

    // Interpolate throws instead of returning infinity or NaN: the first call scales 1e300 by
    // 1e300/1e-300, which overflows, and the second has both brackets at 0, so 1/0 × 0 has no
    // value.
    void interpolateNeverReturnsNonFinite()
    {
        QVERIFY_THROWS_EXCEPTION(TarquillError, Interpolate(1e300, 1e-300, 1e-300, 0, 1e300));
        QVERIFY_THROWS_EXCEPTION(TarquillError, Interpolate(1, 0, 0, 0, 0));
    }
};

// Runs the tests without a GUI application object, since nothing here creates a widget.
QTEST_GUILESS_MAIN(TestLookups)
#include "tst_lookups.moc"

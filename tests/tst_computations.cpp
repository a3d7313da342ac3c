/*
 * Checks the time-standard computation against small standards tables, built once in one fixture
 * database for the whole class. Each compute row sets a process, a work item, the table name as
 * the item's text, four input strings and options, runs RunQuery, and compares the result text and
 * the notice. Other slots check the exact messages of thrown errors, the notice for results
 * extrapolated past a table, half-even rounding, the input layouts per item, and that every row of
 * the work-item table is consistent. Factors come from a config.ini in a temporary directory made
 * per row, so rows never share settings.
 */
#include "base/IniFile.h"
#include "base/Errors.h"
#include "support/FixtureDb.h"
#include "standards/Computations.h"
#include "standards/InputLayouts.h"
#include "standards/ResultTail.h"
#include "standards/WorkItems.h"

#include <QMap>
#include <QTest>
#include <exception>

// Small standards tables, one or two per lookup kind.
static QStringList computationTables()
{
    // Coefficients add to 1; the rows below imply that each tolerance box adds 0.1. For example,
    // 不锈钢 under 车 with cc gives 10 × (1 + 0.1 + 0.1) = 12. Quoted numeric column names are the
    // column keys of two-way lookups.
    return {
        "CREATE TABLE 材料系数 (工艺 TEXT, 材料 TEXT, 系数 REAL)",
        "INSERT INTO 材料系数 VALUES ('车','碳钢',0), ('车','不锈钢',0.1), ('钳','不锈钢',0.5), ('磨','淬火钢',0.3),"
        " ('钳','碳钢',0), ('铣','碳钢',0), ('刨','碳钢',0), ('磨','碳钢',0), ('镗','碳钢',0)",
        "CREATE TABLE 粗糙度系数 (粗糙度 TEXT, 系数 REAL)",
        "INSERT INTO 粗糙度系数 VALUES ('3.2',0), ('1.6',0.2), ('6.3',-0.1)",
        "CREATE TABLE 车螺纹系数 (螺纹 TEXT, 系数 REAL)",
        "INSERT INTO 车螺纹系数 VALUES ('普通螺纹',0), ('梯形螺纹',0.5)",
        // lathe
        "CREATE TABLE LA (D REAL, \"10\" REAL, \"20\" REAL, \"40\" REAL)",
        "INSERT INTO LA VALUES (10, 5, 10, 20), (20, 10, 20, 40)",
        "CREATE TABLE \"LS（长）\" (D1 REAL, D2 REAL, \"10\" REAL, \"20\" REAL)",
        "INSERT INTO \"LS（长）\" VALUES (20, 10, 2, 4), (40, 20, 4, 8)",
        "CREATE TABLE \"LS（短）\" (D2 REAL, D1 REAL, \"10\" REAL, \"20\" REAL)",
        "INSERT INTO \"LS（短）\" VALUES (10, 20, 1, 2), (20, 40, 2, 4)",
        "CREATE TABLE LM (D2 REAL, D1 REAL, h REAL, \"10\" REAL, \"20\" REAL)",
        "INSERT INTO LM VALUES (10, 20, 5, 3, 6), (20, 40, 10, 6, 12)",
        "CREATE TABLE LH (D REAL, Hour REAL)",
        "INSERT INTO LH VALUES (10, 2), (20, 4)",
        "CREATE TABLE LT (D REAL, \"10\" REAL)",
        "INSERT INTO LT VALUES (10, 12.125), (20, 12.126)",
        // fitter
        "CREATE TABLE FD (D REAL, \"10\" REAL, \"20\" REAL)",
        "INSERT INTO FD VALUES (5, 1, 2), (10, 2, 4)",
        "CREATE TABLE FL (D REAL, L REAL, Hour REAL)",
        "INSERT INTO FL VALUES (5, 5, 1.5), (10, 10, 2.5)",
        // milling
        "CREATE TABLE MB (L REAL, \"10\" REAL, \"20\" REAL)",
        "INSERT INTO MB VALUES (100, 1, 2), (200, 2, 4)",
        "CREATE TABLE MW (宽度 REAL, 深度 REAL, \"10\" REAL, \"25\" REAL, \"40\" REAL)",
        "INSERT INTO MW VALUES (10,1,1,2.5,4), (10,2,2,5,8), (20,1,2,5,8), (20,2,4,10,16)",
        "CREATE TABLE MF (面数 REAL, 宽度 REAL, \"50\" REAL, \"100\" REAL)",
        "INSERT INTO MF VALUES (4,10,2,3), (4,20,4,6), (6,10,3,4), (6,20,5,8)",
        "CREATE TABLE MT (L REAL, \"10\" REAL)",
        "INSERT INTO MT VALUES (10, 12.25), (20, 12.26)",
        // planing
        "CREATE TABLE PB (L REAL, \"100\" REAL, \"200\" REAL)",
        "INSERT INTO PB VALUES (10, 1, 2), (20, 2, 4)",
        "CREATE TABLE PW (L REAL, W REAL, \"10\" REAL, \"20\" REAL)",
        "INSERT INTO PW VALUES (5,100,1,2), (5,200,2,4), (10,100,2,4), (10,200,4,8)",
        // grinding
        "CREATE TABLE GW (W REAL, \"100\" REAL, \"200\" REAL)",
        "INSERT INTO GW VALUES (50, 3, 6), (100, 6, 12)",
        "CREATE TABLE GD (D REAL, \"10\" REAL, \"20\" REAL)",
        "INSERT INTO GD VALUES (10, 1, 2)",
        // boring
        "CREATE TABLE BD (D REAL, \"100\" REAL)",
        "INSERT INTO BD VALUES (20, 2.125), (40, 3)",
    };
}

// Options of a case, ";"-separated: material=…, roughness=…, thread=…,
// flats=…, threadOn, cc, xw, tk, zdk, angle30, factor=… (written under the process's
// key), factor:KEY=… (written under another key).
static void applyOptions(const QString &options, TQueryState &state, QMap<QString, QString> &factors)
{
    // SkipEmptyParts lets a trailing or doubled ';' pass; an empty options string applies nothing.
    for (const QString &option : options.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        // The name is the text before the first '=', the value is all the rest, so a value may
        // itself contain '='.
        const QString name = option.section(QLatin1Char('='), 0, 0);
        const QString value = option.section(QLatin1Char('='), 1);
        // Options are applied after the default material, so material=… overrides 碳钢.
        if (name == QLatin1String("material")) state.material = value;
        else if (name == QLatin1String("roughness")) state.roughness = value;
        else if (name == QLatin1String("thread")) state.thread = value;
        else if (name == QLatin1String("threadOn")) state.threadEnabled = true;
        else if (name == QLatin1String("flats")) state.flats = value;
        else if (name == QLatin1String("cc")) state.sizeTolerance = true;
        else if (name == QLatin1String("xw")) state.formTolerance = true;
        else if (name == QLatin1String("tk")) state.throughHole = true;
        else if (name == QLatin1String("zdk")) state.taperedHole = true;
        else if (name == QLatin1String("angle30")) state.angle19Checked = false;
        else if (name == QLatin1String("factor")) factors.insert(QString(), value);
        else if (name.startsWith(QLatin1String("factor:"))) factors.insert(name.mid(7), value);
        else qFatal("unknown option %s", qPrintable(name));
    }
}

class TestComputations : public QObject
{
    Q_OBJECT

    std::unique_ptr<FixtureDb> db;

private slots:
    // One database serves every row; a row must not change it.
    void initTestCase() { db = std::make_unique<FixtureDb>(computationTables()); }
    void cleanupTestCase() { db.reset(); }

    void compute_data()
    {
        QTest::addColumn<QString>("process");
        QTest::addColumn<int>("item");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QStringList>("inputs");
        QTest::addColumn<QString>("options");
        QTest::addColumn<QString>("result");   // "<keep>": the result field keeps its text
        QTest::addColumn<QString>("notice");

        const QString keep = QStringLiteral("<keep>");
        using L = QStringList;
        // Lathe: each lookup kind, exact cells, the coefficient chain.
        QTest::newRow("lathe exact cell") << "车" << 1 << "LA" << L{"10", "", "20", ""} << "" << "10" << "";
        // D 15 and length 30 both fall between keys: at D 10, columns 20 and 40 give 10 and 20, so
        // 15; at D 20 they give 20 and 40, so 30; halfway between, 22.5.
        QTest::newRow("lathe interpolated") << "车" << 4 << "LA" << L{"15", "", "30", ""} << "" << "22.5" << "";
        // Read as D 20 and length 40, which gives 40; read unswapped, D 40 would lie past the
        // table.
        QTest::newRow("lathe chamfer swaps row and column") << "车" << 9 << "LA" << L{"40", "", "20", ""} << "" << "40" << "";
        QTest::newRow("lathe material and size tolerance") << "车" << 1 << "LA" << L{"10", "", "20", ""}
                                                           << "material=不锈钢;cc" << "12" << "";
        QTest::newRow("lathe both tolerances and roughness") << "车" << 1 << "LA" << L{"10", "", "20", ""}
                                                             << "roughness=1.6;cc;xw" << "14" << "";
        // 梯形螺纹 adds 0.5 on a thread item with the thread box on: 10 × 1.5 = 15.
        QTest::newRow("lathe thread enabled") << "车" << 13 << "LA" << L{"10", "", "20", ""}
                                              << "threadOn;thread=梯形螺纹" << "15" << "";
        QTest::newRow("lathe thread only on thread items") << "车" << 1 << "LA" << L{"10", "", "20", ""}
                                               << "thread=梯形螺纹" << "10" << "";
        // A coefficient the tables lack refuses the query before any lookup.
        QTest::newRow("material prompt refused") << "车" << 1 << "LA" << L{"10", "", "20", ""}
                                                 << "material=选择加工材料" << keep << "请选择加工材料！";
        QTest::newRow("material of another process refused") << "铣" << 1 << "MB" << L{"150", "", "20", ""}
                                                             << "material=不锈钢" << keep
                                                             << "工种“铣”的材料“不锈钢”不在表“材料系数”中，请选择加工材料！";
        QTest::newRow("typed roughness refused") << "车" << 1 << "LA" << L{"10", "", "20", ""}
                                                 << "roughness=1.0" << keep
                                                 << "粗糙度“1.0”不在表“粗糙度系数”中，请选择加工粗糙度！";
        QTest::newRow("unknown thread refused while applied") << "车" << 13 << "LA" << L{"10", "", "20", ""}
                                                              << "threadOn;thread=锯齿螺纹" << keep
                                                              << "螺纹类型“锯齿螺纹”不在表“车螺纹系数”中，请选择螺纹类型！";
        QTest::newRow("unknown thread ignored while off") << "车" << 1 << "LA" << L{"10", "", "20", ""}
                                                          << "thread=锯齿螺纹" << "10" << "";
        QTest::newRow("material checked before a bad input") << "车" << 1 << "LA" << L{"x", "", "20", ""}
                                                             << "material=铁" << keep
                                                             << "工种“车”的材料“铁”不在表“材料系数”中，请选择加工材料！";
        QTest::newRow("refusals after the window's checks") << "车" << 1 << "LA" << L{"10", "", "", ""}
                                                            << "material=铁;roughness=1.0" << keep << "请输入加工尺寸！";
        // The factor multiplies the final result: 10 × 0.9 = 9.
        QTest::newRow("lathe factor") << "车" << 1 << "LA" << L{"10", "", "20", ""} << "factor=0.9" << "9" << "";
        // The item's table name LS is looked up as LS（长） and LS（短）: the long table at D1 20, D2 10
        // and length 20 gives 4, the short table at D2 10, D1 20 and length 10 gives 1, and the
        // sum is 5.
        QTest::newRow("lathe long plus short") << "车" << 16 << "LS" << L{"20", "10", "20", "10"} << "" << "5" << "";
        QTest::newRow("lathe mean of three") << "车" << 17 << "LM" << L{"10", "40", "20", "7.5"} << "" << "9" << "";
        // D 15 lies between the Hour values 2 and 4 of LH, so the result is 3.
        QTest::newRow("lathe list by D") << "车" << 18 << "LH" << L{"15", "", "", ""} << "" << "3" << "";
        // 12.125 is a tie at hundredths and goes to the even 12.12, while 12.126 in the next row
        // goes up to 12.13.
        QTest::newRow("lathe tie to even") << "车" << 1 << "LT" << L{"10", "", "10", ""} << "" << "12.12" << "";
        QTest::newRow("lathe above tie") << "车" << 1 << "LT" << L{"20", "", "10", ""} << "" << "12.13" << "";
        QTest::newRow("lathe zero dimension refused") << "车" << 1 << "LA" << L{"0", "", "20", ""} << "" << keep
                                                      << "加工尺寸不能为零！";
        QTest::newRow("zero after a good size refused") << "铣" << 2 << "MW" << L{"25", "0", "1.5", ""} << "" << keep
                                                        << "加工尺寸不能为零！";
        QTest::newRow("size too large") << "车" << 1 << "LA" << L{"1e308", "", "20", ""} << "" << keep
                                        << "加工尺寸太大，算得的工时超出可计算的范围！";
        // Unlike the row above, 1e17 is a finite double, and it is still refused with the same
        // message.
        QTest::newRow("size past the rounding range") << "车" << 1 << "LA" << L{"1e17", "", "20", ""} << "" << keep
                                                      << "加工尺寸太大，算得的工时超出可计算的范围！";
        // Fitter.
        QTest::newRow("fitter grid") << "钳" << 1 << "FD" << L{"10", "", "20", ""} << "" << "4" << "";
        // 不锈钢 is 0.1 under 车 (stored first) and 0.5 under 钳.
        QTest::newRow("fitter takes its own material row") << "钳" << 1 << "FD" << L{"10", "", "20", ""}
                                                           << "material=不锈钢" << "6" << "";
        for (int item : {6, 10, 11})
            QTest::addRow("fitter item %d located by L", item) << "钳" << item << "FL" << L{"7.5", "", "x", ""} << ""
                                                               << "2" << "";
        // A factor stored under 车 does not touch a 钳 query.
        QTest::newRow("fitter other process factor ignored") << "钳" << 1 << "FD" << L{"10", "", "20", ""}
                                                             << "factor:车=0.5" << "4" << "";
        // Milling.
        QTest::newRow("milling by L") << "铣" << 1 << "MB" << L{"150", "", "20", ""} << "" << "3" << "";
        // Width 15 and depth 1.5 in column 25: at width 10, 2.5 and 5 give 3.75; at width 20, 5
        // and 10 give 7.5; halfway between, 5.625, rounded to tenths for milling: 5.6.
        QTest::newRow("milling width and depth") << "铣" << 2 << "MW" << L{"25", "15", "1.5", ""} << "" << "5.6" << "";
        QTest::newRow("milling cut width times ten") << "铣" << 5 << "MW" << L{"10", "2.5", "1", ""} << "" << "2.5" << "";
        QTest::newRow("milling arc") << "铣" << 11 << "MW" << L{"20", "", "2", "40"} << "" << "16" << "";
        // Milling rounds to tenths: 12.25 is a tie and goes to the even 12.2, and 12.26 goes to
        // 12.3.
        QTest::newRow("milling tie to even") << "铣" << 1 << "MT" << L{"10", "", "10", ""} << "" << "12.2" << "";
        QTest::newRow("milling above tie") << "铣" << 1 << "MT" << L{"20", "", "10", ""} << "" << "12.3" << "";
        // Squares and hexagons: rows by 面数 (4 or 6 from the choice) and
        // 宽度 (field 3), columns by the length (field 1).
        // 面数 4, width 15 between 3 and 6 at length 100: 4.5.
        QTest::newRow("milling square") << "铣" << 13 << "MF" << L{"100", "", "15", ""} << "" << "4.5" << "";
        QTest::newRow("milling square chosen") << "铣" << 13 << "MF" << L{"100", "", "15", ""} << "flats=四方"
                                               << "4.5" << "";
        // 面数 6: 4 and 8 at length 100 -> 6; at length 75, 3.5 and 6.5 -> 5.
        QTest::newRow("milling hexagon") << "铣" << 13 << "MF" << L{"100", "", "15", ""} << "flats=六方" << "6" << "";
        QTest::newRow("milling hexagon between lengths") << "铣" << 13 << "MF" << L{"75", "", "15", ""}
                                                         << "flats=六方" << "5" << "";
        // Width 5 below the table: 5/10 of 4 (面数 6, width 10, length 100).
        QTest::newRow("milling hexagon below the widths") << "铣" << 13 << "MF" << L{"100", "", "5", ""}
                                                          << "flats=六方;cc" << "2.2" << "";
        // Only the two listed shapes are accepted; a typed value or an empty one is refused on a
        // shape item.
        QTest::newRow("milling shape typed wrong refused") << "铣" << 13 << "MF" << L{"100", "", "15", ""}
                                                           << "flats=五方" << keep
                                                           << "四六方选择“五方”不是可选的值，请选择“四方”或“六方”！";
        QTest::newRow("milling shape left empty refused") << "铣" << 13 << "MF" << L{"100", "", "15", ""}
                                                          << "flats=" << keep
                                                          << "四六方选择“”不是可选的值，请选择“四方”或“六方”！";
        // Items without the shape choice never look at it.
        QTest::newRow("milling shape ignored by other items") << "铣" << 1 << "MB" << L{"150", "", "20", ""}
                                                              << "flats=五方" << "3" << "";
        // Planing: the angle term, both lookups, item 7 like item 8.
        QTest::newRow("planing angle 19") << "刨" << 1 << "PB" << L{"200", "", "10", ""} << "" << "1.6" << "";
        QTest::newRow("planing angle 30") << "刨" << 1 << "PB" << L{"200", "", "10", ""} << "angle30" << "2.6" << "";
        QTest::newRow("planing item 7 looks up") << "刨" << 7 << "PB" << L{"200", "", "10", ""} << "" << "1.6" << "";
        // PW at L 10 (field 3), W 200 (field 1) and column 20 gives 8; the coefficients 1 − 0.2 +
        // 0.1 + 0.1 equal 1, so the result stays 8.
        QTest::newRow("planing L and W") << "刨" << 4 << "PW" << L{"200", "20", "10", ""} << "cc;xw" << "8" << "";
        // Grinding: only the sum of width and height; tolerance boxes ignored.
        QTest::newRow("grinding width plus height") << "磨" << 2 << "GW" << L{"100", "30", "20", ""} << "" << "3" << "";
        QTest::newRow("grinding height plus width") << "磨" << 3 << "GW" << L{"100", "20", "30", ""} << "" << "3" << "";
        QTest::newRow("grinding ignores tolerances") << "磨" << 1 << "GD" << L{"10", "", "20", ""} << "cc;xw" << "2" << "";
        // The through-hole box adds 0.2 (2 × 1.2 = 2.4); the two boxes together add 0.6 (3.2).
        QTest::newRow("grinding through hole") << "磨" << 4 << "GD" << L{"10", "", "20", ""} << "tk" << "2.4" << "";
        QTest::newRow("grinding both boxes") << "磨" << 4 << "GD" << L{"10", "", "20", ""} << "tk;zdk" << "3.2" << "";
        // 淬火钢 adds 0.3 under 磨: 2 × 1.3 = 2.6.
        QTest::newRow("grinding hardened steel") << "磨" << 6 << "GD" << L{"10", "", "20", ""} << "material=淬火钢"
                                                 << "2.6" << "";
        // Boring.
        QTest::newRow("boring tie to even") << "镗" << 1 << "BD" << L{"20", "", "100", ""} << "" << "2.12" << "";
        // With the thread box off, the thread type adds nothing, while cc and xw still do: 3 × 1.2
        // = 3.6.
        QTest::newRow("boring thread box ignored when off") << "镗" << 3 << "BD" << L{"40", "", "100", ""}
                                                            << "thread=梯形螺纹;cc;xw" << "3.6" << "";
        // Positions without a standard, and negative dimensions.
        QTest::newRow("lathe item 21 has no standard") << "车" << 21 << "LA" << L{"10", "", "20", ""} << ""
                                                       << "" << "该工步暂无工时定额！";
        QTest::newRow("milling item 14 has no standard") << "铣" << 14 << "MB" << L{"1", "", "1", ""} << ""
                                                         << "" << "该工步暂无工时定额！";
        QTest::newRow("planing item 10 has no standard") << "刨" << 10 << "PB" << L{"1", "", "1", ""} << ""
                                                         << "" << "该工步暂无工时定额！";
        QTest::newRow("negative diameter refused") << "车" << 1 << "LA" << L{"-5", "", "20", ""} << ""
                                                   << keep << "加工尺寸不能为负数！";
        QTest::newRow("negative width refused") << "磨" << 2 << "GW" << L{"100", "30", "-20", ""} << ""
                                                << keep << "加工尺寸不能为负数！";
        // The window's own checks come first.
        QTest::newRow("prompt selected") << "车" << 0 << "LA" << L{"10", "", "20", ""} << "" << keep
                                         << "请选择加工内容！";
        QTest::newRow("shown field empty") << "车" << 16 << "LS" << L{"20", "10", "20", ""} << "" << keep
                                           << "请输入加工尺寸！";
        // A hidden field is neither required (the fourth, empty) nor
        // converted (the second, left with text).
        QTest::newRow("hidden fields not tested") << "车" << 1 << "LA" << L{"10", "x", "20", ""} << "" << "10" << "";
    }
    void compute()
    {
        QFETCH(QString, process);
        QFETCH(int, item);
        QFETCH(QString, table);
        QFETCH(QStringList, inputs);
        QFETCH(QString, options);
        QFETCH(QString, result);
        QFETCH(QString, notice);

        // Dereferenced unchecked; the data rows use only known process keys.
        const TProcess p = *ProcessFromKey(process);
        TQueryState state;
        state.itemIndex = item;
        // The item text carries the table name, which RunQuery looks the table up by.
        state.itemText = table;
        // The layout for the item is applied first, as the window does when an item is picked; it
        // decides which fields count as shown.
        ApplyInputLayout(p, item, state);
        for (int i = 0; i < 4; ++i)
            state.inputs[i] = inputs[i];
        state.material = QStringLiteral("碳钢");
        QMap<QString, QString> factors;
        applyOptions(options, state, factors);

        QTemporaryDir dir;
        TIniFile settings(dir.filePath(QStringLiteral("config.ini")));
        // An empty factor key is written under the row's own process.
        for (auto it = factors.cbegin(); it != factors.cend(); ++it)
            settings.WriteString(QStringLiteral("Config"), it.key().isEmpty() ? process : it.key(), it.value());

        // An error fails this row alone; the rows after it still report.
        TQueryOutcome outcome;
        try {
            outcome = RunQuery(p, state, db->dm, FactorsOf(settings));
        } catch (const TarquillError &e) {
            QFAIL(qPrintable(QStringLiteral("the query failed: ") + e.message()));
        } catch (const std::exception &e) {
            QFAIL(qPrintable(QStringLiteral("the query failed: ") + QString::fromLocal8Bit(e.what())));
        }
        // A missing notice compares as an empty string, and a result of nullopt as "<keep>", the
        // marker the data rows use.
        QCOMPARE(outcome.notice ? outcome.notice->text : QString(), notice);
        QCOMPARE(outcome.result.value_or(QStringLiteral("<keep>")), result);
    }

    void errors_data()
    {
        QTest::addColumn<QString>("process");
        QTest::addColumn<int>("item");
        QTest::addColumn<QStringList>("inputs");
        QTest::addColumn<QString>("factor");
        QTest::addColumn<QString>("message");
        using L = QStringList;
        QTest::newRow("non-numeric input") << "车" << 1 << L{"1..2", "", "20", ""} << "" << "in1：“1..2”不是有效的数字";
        QTest::newRow("blank counts as text") << "车" << 1 << L{" ", "", "20", ""} << "" << "in1：“ ”不是有效的数字";
        QTest::newRow("planing converts width first") << "刨" << 1 << L{"x", "", "y", ""} << "" << "in3：“y”不是有效的数字";
        QTest::newRow("squares convert the length first") << "铣" << 13 << L{"-", "", "1", ""} << "" << "in1：“-”不是有效的数字";
        // %ini is replaced with the path of the row's config file before the compare.
        QTest::newRow("non-numeric factor") << "车" << 1 << L{"10", "", "20", ""} << "abc" << "配置文件“%ini”中 [Config] 的“车”=“abc”不是数字";
        QTest::newRow("comma factor") << "镗" << 1 << L{"20", "", "100", ""} << "0,9" << "配置文件“%ini”中 [Config] 的“镗”=“0,9”不是数字";
        QTest::newRow("missing table") << "钳" << 2 << L{"10", "", "20", ""} << "" << "标准数据库有误：没有表“无此表”";
    }
    void errors()
    {
        QFETCH(QString, process);
        QFETCH(int, item);
        QFETCH(QStringList, inputs);
        QFETCH(QString, factor);
        QFETCH(QString, message);
        const TProcess p = *ProcessFromKey(process);
        TQueryState state;
        state.itemIndex = item;
        // 钳 is mapped to a table the fixture lacks, for the missing-table row; a process absent
        // from this hash gets an empty item text.
        const QHash<QString, QString> tables{{"钳", "无此表"}, {"刨", "PB"}, {"铣", "MB"}, {"镗", "BD"}, {"车", "LA"}};
        state.itemText = tables.value(process);
        ApplyInputLayout(p, item, state);
        for (int i = 0; i < 4; ++i)
            state.inputs[i] = inputs[i];
        state.material = QStringLiteral("碳钢");
        QTemporaryDir dir;
        TIniFile settings(dir.filePath(QStringLiteral("config.ini")));
        if (!factor.isEmpty())
            settings.WriteString(QStringLiteral("Config"), process, factor);
        try {
            RunQuery(p, state, db->dm, FactorsOf(settings));
            // Reached only if RunQuery returned without throwing.
            QFAIL("no error");
        } catch (const TarquillError &e) {
            QCOMPARE(e.message(), QString(message).replace(QStringLiteral("%ini"), settings.FileName()));
        }
    }

    // Sizes past a table's largest key or column, or below its smallest,
    // give an extrapolated result with its notice.
    void outsideTables_data()
    {
        QTest::addColumn<QString>("process");
        QTest::addColumn<int>("item");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QStringList>("inputs");
        QTest::addColumn<QString>("result");  // "<error>": the query fails
        QTest::addColumn<QString>("message"); // the notice beside the result, or the error
        using L = QStringList;
        QTest::newRow("inside") << "车" << 1 << "LA" << L{"15", "", "20", ""} << "15" << "";
        // LA is linear in D at length 20 (10 at D 10, 20 at D 20), so D 40 extends the line to 40.
        QTest::newRow("past the last key") << "车" << 1 << "LA" << L{"40", "", "20", ""} << "40"
                                           << "注意：结果超出表的范围，是外推值（直径 40 超出“LA”表的 10～20），请核对尺寸";
        // At D 10, lengths 20 and 40 give 10 and 20, so length 80 extends to 40.
        QTest::newRow("past the last column") << "车" << 1 << "LA" << L{"10", "", "80", ""} << "40"
                                              << "注意：结果超出表的范围，是外推值（长度 80 超出“LA”表的 10～40），请核对尺寸";
        QTest::newRow("past both") << "车" << 1 << "LA" << L{"1e12", "", "80", ""} << "4000000000000"
                                   << "注意：结果超出表的范围，是外推值（直径 1000000000000 超出“LA”表的 10～20；"
                                      "长度 80 超出“LA”表的 10～40），请核对尺寸";
        QTest::newRow("list past the last key") << "车" << 18 << "LH" << L{"40", "", "", ""} << "8"
                                                << "注意：结果超出表的范围，是外推值（直径 40 超出“LH”表的 10～20），请核对尺寸";
        // Below the first key the line is extended downwards: D 5 gives 5.
        QTest::newRow("below the first key is noticed") << "车" << 1 << "LA" << L{"5", "", "20", ""} << "5"
                                                       << "注意：结果超出表的范围，是外推值（直径 5 小于“LA”表最小的 10），请核对尺寸";
        // At D 15 the length-10 value is 7.5; below the first column the result is read from 0, so
        // length 5 gives 5/10 × 7.5 = 3.75.
        QTest::newRow("below the first column is noticed") << "车" << 1 << "LA" << L{"15", "", "5", ""} << "3.75"
                                                          << "注意：结果超出表的范围，是外推值（长度 5 小于“LA”表最小的 10），请核对尺寸";
        // Width 10: 2.5 and 5 at depths 1 and 2, 3.75 at 1.5; 5/10 of it.
        QTest::newRow("milling width below the table reads from 0") << "铣" << 2 << "MW" << L{"25", "5", "1.5", ""}
            << "1.9" << "注意：结果超出表的范围，是外推值（宽度 5 小于“MW”表最小的 10），请核对尺寸";
        // At depth 1 the widths 10 and 20 give 2.5 and 5, so 3.75 at width 15; depth 0.5 reads
        // from 0: 0.5 × 3.75 = 1.875, rounded to 1.9.
        QTest::newRow("milling depth below the table reads from 0") << "铣" << 2 << "MW" << L{"25", "15", "0.5", ""}
            << "1.9" << "注意：结果超出表的范围，是外推值（深度 0.5 小于“MW”表最小的 1），请核对尺寸";
        // L 5, W 200, column 20: 4; 2/5 of it, less 0.2 for the tool angle: 1.28.
        QTest::newRow("planing height below the table reads from 0") << "刨" << 4 << "PW" << L{"200", "20", "2", ""}
            << "1.3" << "注意：结果超出表的范围，是外推值（高度 2 小于“PW”表最小的 5），请核对尺寸";
    }
    void outsideTables()
    {
        QFETCH(QString, process);
        QFETCH(int, item);
        QFETCH(QString, table);
        QFETCH(QStringList, inputs);
        QFETCH(QString, result);
        QFETCH(QString, message);
        const TProcess p = *ProcessFromKey(process);
        TQueryState state;
        state.itemIndex = item;
        state.itemText = table;
        state.material = QStringLiteral("碳钢");
        ApplyInputLayout(p, item, state);
        for (int i = 0; i < 4; ++i)
            state.inputs[i] = inputs[i];
        QTemporaryDir dir;
        TIniFile settings(dir.filePath(QStringLiteral("config.ini")));
        try {
            const TQueryOutcome outcome = RunQuery(p, state, db->dm, FactorsOf(settings));
            // The extrapolation warning is not an ordinary notice; it comes only through
            // BeyondTableNotice.
            QCOMPARE(outcome.notice ? outcome.notice->text : QString(), QString());
            QCOMPARE(outcome.result.value_or(QString()), result);
            QCOMPARE(BeyondTableNotice(outcome), message);
        } catch (const TarquillError &e) {
            QCOMPARE(QStringLiteral("<error>"), result);
            QCOMPARE(e.message(), message);
        }
    }

    void roundHalfEven_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("scale");
        QTest::addColumn<double>("expected");
        // 12.125 × 100 is exactly 1212.5, a tie, which goes to the even 1212.
        QTest::newRow("tie down to even hundredth") << 12.125 << 100 << 12.12;
        QTest::newRow("tie up to even hundredth") << 12.375 << 100 << 12.38;
        QTest::newRow("tie to even tenth") << 12.25 << 10 << 12.2;
        QTest::newRow("whole") << 12.0 << 100 << 12.0;
        // 10 × 1.2 in doubles comes out just below 12, yet it must round to exactly 12.
        QTest::newRow("sum of tenths") << 10 * (1.0 + 0.1 + 0.1) << 100 << 12.0;
    }
    void roundHalfEven()
    {
        QFETCH(double, value);
        QFETCH(int, scale);
        // QTEST compares doubles with qFuzzyCompare, not with exact equality.
        QTEST(RoundHalfEven(value, scale), "expected");
    }

    void roundingOutOfRangeFails()
    {
        // 1e300 scaled by 100 is beyond the range the rounding works in, so it throws instead of
        // returning.
        QVERIFY_THROWS_EXCEPTION(TarquillError, RoundHalfEven(1e300, 100));
    }

    // The layouts the window and the tools share.
    void layouts_data()
    {
        QTest::addColumn<QString>("process");
        QTest::addColumn<int>("item");
        // The labels of fields 1 to 4; an empty label means the field is hidden.
        QTest::addColumn<QString>("labels"); // "|"-joined; "=" for no change
        QTest::addColumn<bool>("thread");
        QTest::newRow("lathe 13") << "车" << 13 << "M：||长度：|" << true;
        QTest::newRow("lathe 16") << "车" << 16 << "D：|d：|H：|h：" << false;
        QTest::newRow("lathe 21") << "车" << 21 << "=" << false;
        QTest::newRow("lathe 22") << "车" << 22 << "直径：||长度：|" << false;
        // This label has no colon; a message that names the field still shows 长度 followed by a
        // colon.
        QTest::newRow("fitter 11") << "钳" << 11 << "长度|||" << false;
        QTest::newRow("fitter 16") << "钳" << 16 << "=" << false;
        QTest::newRow("milling 11") << "铣" << 11 << "圆弧半径：||厚度：|中心角：" << false;
        QTest::newRow("milling 20") << "铣" << 20 << "长度：||宽度：|" << false;
        QTest::newRow("planing 9") << "刨" << 9 << "长度：|宽度：|深度：|" << false;
        QTest::newRow("grinding 7") << "磨" << 7 << "=" << false;
        QTest::newRow("boring 40") << "镗" << 40 << "直径：||长度：|" << false;
    }
    void layouts()
    {
        QFETCH(QString, process);
        QFETCH(int, item);
        QFETCH(QString, labels);
        QFETCH(bool, thread);
        const TInputLayout *layout = InputLayoutFor(*ProcessFromKey(process), item);
        // "=" marks an item without a layout, for which InputLayoutFor returns null.
        if (labels == QLatin1String("=")) {
            QVERIFY(!layout);
            return;
        }
        QVERIFY(layout);
        QCOMPARE(QStringList(layout->labels.begin(), layout->labels.end()).join(QLatin1Char('|')), labels);
        QCOMPARE(layout->enablesThread, thread);
    }

    // Every row of the work-item table, past the list too: the lookup has
    // its number of key columns and arguments, takes only sizes converted
    // and refused before it, and those are the fields the window shows.
    void workItemRows_data()
    {
        QTest::addColumn<int>("process");
        QTest::addColumn<int>("position");
        for (TProcess p : kProcesses) {
            // Positions run from 0 (the prompt) to three past the last listed item, so WorkItemAt
            // must answer for positions beyond the list too.
            for (int position = 0; position <= static_cast<int>(ListedWorkItems(p).size()) + 2; ++position)
                QTest::addRow("%s %d", qPrintable(ProcessKey(p)), position) << static_cast<int>(p) << position;
        }
    }
    void workItemRows()
    {
        QFETCH(int, process);
        QFETCH(int, position);
        const TWorkItem &item = WorkItemAt(static_cast<TProcess>(process), position);
        // Field numbers run from 1 to 4; 0 marks an unused slot and is dropped.
        const auto fields = [](const TFieldOrder &order) {
            QList<int> list;
            for (int f : order) {
                if (f != 0)
                    list << f;
            }
            return list;
        };
        const QList<int> reads = fields(item.reads);
        QList<int> taken;
        bool faces = false; // the square/hexagon choice feeds an argument
        for (const TItemArg &a : item.args) {
            // Both the field and the plus field of an argument count as taken; kFacesArg stands
            // for the square/hexagon choice, not for an input field.
            for (int f : {a.field, a.plus}) {
                if (f == kFacesArg)
                    faces = true;
                else if (f != 0 && !taken.contains(f))
                    taken << f;
            }
        }
        // An item takes the shape choice exactly when its flats flag is set.
        QCOMPARE(faces, item.flats);
        for (int f : reads)
            QVERIFY(f >= 1 && f <= 4 && reads.count(f) == 1);
        // An item without a table refuses nothing, takes no field and has no key columns.
        if (!HasTable(item)) {
            QVERIFY(fields(item.refuses).isEmpty() && taken.isEmpty() && item.keys.isEmpty());
            return;
        }
        // {key columns, arguments} of each lookup; a list may repeat its key.
        const QHash<TItemLookup, QPair<int, int>> shape{{TItemLookup::OneWay, {1, 1}},
                                                        {TItemLookup::TwoWay, {1, 2}},
                                                        {TItemLookup::ThreeWay, {2, 3}},
                                                        {TItemLookup::LongPlusShort, {2, 4}},
                                                        {TItemLookup::MeanOfThree, {3, 4}}};
        // A one-way lookup counts as one key column whatever item.keys holds.
        const int keys = item.lookup == TItemLookup::OneWay ? 1 : item.keys.size();
        QCOMPARE(keys, shape.value(item.lookup).first);
        int args = 0;
        // The arguments are the leading slots with a nonzero field, so a gap ends the count.
        while (args < 4 && item.args[args].field != 0)
            ++args;
        QCOMPARE(args, shape.value(item.lookup).second);
        QList<int> refuses = fields(item.refuses), sortedReads = reads;
        std::sort(refuses.begin(), refuses.end());
        std::sort(sortedReads.begin(), sortedReads.end());
        std::sort(taken.begin(), taken.end());
        // As sets, the fields refused, the fields read and the fields the lookup takes must all be
        // the same.
        QCOMPARE(refuses, sortedReads);
        QCOMPARE(taken, sortedReads);
        if (item.inputs) {
            // Field 1 always counts as shown; fields 2 to 4 count as shown when their label is not
            // empty, and they must match the fields read.
            QList<int> shown{1};
            for (int i = 1; i < 4; ++i) {
                if (!item.inputs->labels[i].isEmpty())
                    shown << i + 1;
            }
            QCOMPARE(shown, sortedReads);
        }
    }
};

QTEST_GUILESS_MAIN(TestComputations)
#include "tst_computations.moc"

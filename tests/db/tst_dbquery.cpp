#include "base/IniFile.h"
#include "data/Seal.h"
#include "data/Lookups.h"
#include "data/UnitDM.h"
#include "standards/Computations.h"
#include "standards/InputLayouts.h"

#include <QFile>
#include <QtEndian>
#include <QTemporaryDir>
#include <QTest>

// Lookups through the data module on an unsealed copy of the built file.
class TestDbQuery : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    TdmData dm;

private slots:
    void initTestCase()
    {
        const QString copy = dir.filePath(QStringLiteral("data.mdb"));
        QVERIFY(QFile::copy(QStringLiteral(TARQUILL_DATA_MDB), copy));
        UnsealDatabaseFile(copy);
        QVERIFY2(dm.DataModuleCreate(copy, true), qPrintable(dm.ConnectionError()));
    }

    void twoWay_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("key");
        QTest::addColumn<double>("row");
        QTest::addColumn<double>("column");
        QTest::addColumn<int>("start");
        QTest::addColumn<double>("expected");
        QTest::newRow("车外圆 on a cell") << "车外圆" << "D" << 50.0 << 100.0 << 1 << 2.83;
        // Between D 30 (2.34) and D 50 (2.83).
        QTest::newRow("车外圆 between keys") << "车外圆" << "D" << 40.0 << 100.0 << 1 << 2.585;
        QTest::newRow("车台阶轴（长） by D1") << "车台阶轴（长）" << "D1" << 20.0 << 50.0 << 2 << 1.96;
        // h 40 is the row of d 20 (h = 2·d).
        QTest::newRow("车台阶孔 by h") << "车台阶孔" << "h" << 40.0 << 50.0 << 3 << 2.98;
        QTest::newRow("钳 锉平面") << "锉平面" << "D" << 50.0 << 100.0 << 1 << 6.93;
        QTest::newRow("铣 铣侧面") << "铣侧面" << "L" << 100.0 << 20.0 << 1 << 2.86;
        QTest::newRow("刨 刨平面") << "刨平面" << "L" << 100.0 << 200.0 << 1 << 16.75;
        QTest::newRow("磨 磨外圆") << "磨外圆" << "D" << 50.0 << 100.0 << 1 << 3.63;
        QTest::newRow("镗 粗镗孔") << "粗镗孔" << "D" << 100.0 << 100.0 << 1 << 10.01;
    }
    void twoWay()
    {
        QFETCH(QString, table);
        QFETCH(QString, key);
        QFETCH(double, row);
        QFETCH(double, column);
        QFETCH(int, start);
        QFETCH(double, expected);
        QCOMPARE(TwoWayLookup(dm, table, key, row, column, start, start), expected);
    }

    void threeWay_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("outer");
        QTest::addColumn<double>("outerValue");
        QTest::addColumn<QString>("inner");
        QTest::addColumn<double>("innerValue");
        QTest::addColumn<double>("column");
        QTest::addColumn<double>("expected");
        QTest::newRow("铣 铣台阶") << "铣台阶" << "宽度" << 5.0 << "深度" << 10.0 << 100.0 << 4.54;
        QTest::newRow("刨 刨台阶") << "刨台阶" << "L" << 5.0 << "W" << 150.0 << 20.0 << 5.88;
    }
    void threeWay()
    {
        QFETCH(QString, table);
        QFETCH(QString, outer);
        QFETCH(double, outerValue);
        QFETCH(QString, inner);
        QFETCH(double, innerValue);
        QFETCH(double, column);
        QFETCH(double, expected);
        QCOMPARE(ThreeWayLookup(dm, table, outer, outerValue, inner, innerValue, column, 2, 2), expected);
    }

    void oneWay_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("locate");
        QTest::addColumn<double>("diameter");
        QTest::addColumn<double>("expected");
        QTest::newRow("车端面") << "车端面" << "D" << 50.0 << 1.55;
        QTest::newRow("孔口倒角去毛刺 by L") << "孔口倒角去毛刺" << "L" << 10.0 << 0.45;
    }
    void oneWay()
    {
        QFETCH(QString, table);
        QFETCH(QString, locate);
        QFETCH(double, diameter);
        QFETCH(double, expected);
        QCOMPARE(OneWayLookup(dm, table, QStringLiteral("D"), locate, diameter), expected);
    }

    void listsAndCoefficients_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("keyColumn");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("valueColumn");
        QTest::addColumn<QString>("expected");
        QTest::newRow("第 16 个车工步") << "车" << "" << "16" << "工步" << "车台阶轴";
        QTest::newRow("note") << "注释" << "工艺" << "车外圆" << "注释" << "";
        QTest::newRow("material") << "材料系数" << "材料" << "不锈钢" << "系数" << "0.4";
        QTest::newRow("roughness") << "粗糙度系数" << "粗糙度" << "0.8" << "系数" << "0.25";
        QTest::newRow("thread") << "车螺纹系数" << "螺纹" << "梯形螺纹" << "系数" << "0.6";
    }
    void listsAndCoefficients()
    {
        QFETCH(QString, table);
        QFETCH(QString, keyColumn);
        QFETCH(QString, key);
        QFETCH(QString, valueColumn);
        QFETCH(QString, expected);
        dm.OpenQuery(QStringLiteral("*"), table);
        TSharedQuery &q = dm.adoqData;
        if (keyColumn.isEmpty()) {
            for (int i = 1; i < key.toInt(); ++i)
                q.Next();
        } else {
            QVERIFY(q.Locate(keyColumn, key));
        }
        const QString value = q.AsString(valueColumn);
        if (expected.isEmpty())
            QVERIFY(value.contains(QStringLiteral("；")));
        else
            QCOMPARE(value, expected);
    }
    // Whole queries on the shipped file against estimates made apart from
    // the tables, the way a planner would: cutting time from handbook data
    // (carbon steel, Ra 3.2, factor 1) plus handling and allowances. Each
    // answer must lie within ×1.5 of its estimate.
    void againstEstimates_data()
    {
        QTest::addColumn<QString>("process");
        QTest::addColumn<int>("item");
        QTest::addColumn<QStringList>("inputs");
        QTest::addColumn<double>("estimate");
        using L = QStringList;
        // Bore Ø20 through 50 in two cuts at 1273 rev/min, 0.2 mm/rev (0.42),
        // open to Ø24 over 40 in two cuts (0.41), set-up and measuring 1.4,
        // load 0.5, +8 %.
        QTest::newRow("车台阶孔 d20 d1 24 H50 h40") << "车" << 17 << L{"20", "24", "50", "40"} << 2.94;
        // Ø100 over 100 in two cuts at 318 rev/min, 0.3 mm/rev (2.18), then 15
        // cuts of 2 mm from Ø100 to Ø40 over 50 at the mean Ø70 (5.93), aux and
        // load 2.75, +8 %.
        QTest::newRow("车台阶轴 D100 d40 H100 h50") << "车" << 16 << L{"100", "40", "100", "50"} << 12.0;
        QTest::newRow("车台阶轴 D50 d40 H100 h50") << "车" << 16 << L{"50", "40", "100", "50"} << 4.46;
        // Corner of R20 roughed in three layers, arc finished at 0.1 mm/rev at
        // 159 rev/min; gauge checks.
        QTest::newRow("车外圆弧 Ø120 R20") << "车" << 11 << L{"120", "", "20", ""} << 4.3;
        // One plunge of 0.1 mm at 0.005 mm/rev and spark-out at 64 rev/min,
        // load, dressing and measuring.
        QTest::newRow("磨端面 Ø50/Ø100") << "磨" << 5 << L{"50", "", "100", ""} << 2.2;
        // Constant speed for Ø200 (159 rev/min), two cuts of 102 mm at 0.25.
        QTest::newRow("车端面 Ø200") << "车" << 18 << L{"200", "", "", ""} << 6.7;
        // Centre slot 100 wide, 8 deep in four layers and two 55° flanks, at 39
        // double strokes/min; less the 20 % of the small-angle tool.
        QTest::newRow("刨燕尾槽 100×200") << "刨" << 7 << L{"200", "", "100", ""} << 52.5;
        // Three hand taps M48 × 5 sharing the profile through 60 mm: 15 turns each
        // at a net 4 rev/min with a wrench, out 0.5 each; changes 1.0.
        QTest::newRow("攻螺纹 M48×60") << "钳" << 13 << L{"48", "", "60", ""} << 16.3;
        // Ø100 × 100 at 477 rev/min, 2 mm side allowance, v_f 191 mm/min.
        QTest::newRow("铣侧面 100×20") << "铣" << 6 << L{"100", "", "20", ""} << 2.8;
        // Every other work item, one or two everyday jobs each: cutting time from
        // handbook data at a speed the machine offers, plus the item's handling
        // and allowances (+8 %, +10 % at the bench, +9 % grinding).
        // Roughing 2.5 at 0.3 mm/rev, 320 rev/min; finishing 0.5 at 0.2, 450 rev/min; aux, load of 7.9 kg.
        QTest::newRow("车外圆 Ø80×200") << "车" << 1 << L{"80", "", "200", ""} << 6.5;
        // HSS drill v 20 at 0.2 mm/rev, 320 rev/min over 59 mm (tip 6).
        QTest::newRow("钻孔 Ø20×50") << "车" << 2 << L{"20", "", "50", ""} << 2.25;
        // Two cuts of 54 mm at 0.2 mm/rev, 560 rev/min.
        QTest::newRow("车内孔 Ø40×50") << "车" << 3 << L{"40", "", "50", ""} << 2.77;
        // Compound slide fed by hand at 0.15 mm/rev, 500 rev/min, three cuts; gauge.
        QTest::newRow("车外锥面 Ø50×50") << "车" << 4 << L{"50", "", "50", ""} << 4.67;
        // Knurl at v 12 (63 rev/min), 0.4 mm/rev, two passes of 54 mm.
        QTest::newRow("滚花 Ø50×50") << "车" << 5 << L{"50", "", "50", ""} << 6.16;
        // HSS form tool plunged 3 mm at 0.03 mm/rev, 160 rev/min; template.
        QTest::newRow("车成形面 Ø40×30") << "车" << 6 << L{"40", "", "30", ""} << 2.94;
        // Four-jaw set with a dial (3 min); two cuts at 0.2 mm/rev, 400 rev/min.
        QTest::newRow("车偏心外圆 Ø40×50") << "车" << 7 << L{"40", "", "50", ""} << 6.25;
        // HSS grooving tool 4 wide on Ø50, v 30 (160 rev/min), two plunges of 4 mm at 0.06.
        QTest::newRow("车槽 3×8") << "车" << 8 << L{"3", "", "8", ""} << 1.83;
        // Two cuts of 4 mm at 0.15 mm/rev, 500 rev/min.
        QTest::newRow("外圆倒角 Ø50 a2") << "车" << 9 << L{"50", "", "2", ""} << 0.55;
        // One cut of 3 mm at 0.12 mm/rev, 560 rev/min.
        QTest::newRow("内孔倒角 Ø30 a1.5") << "车" << 10 << L{"30", "", "1.5", ""} << 0.59;
        // Corner 21.5 mm² in two layers at 0.15, arc 17.7 mm at 0.08, 200 rev/min.
        QTest::newRow("车内圆弧 Ø80 R10") << "车" << 12 << L{"80", "", "10", ""} << 3.5;
        // HSS tool v 10 (125 rev/min), P 2.5: ten cuts and two spring cuts, 0.1 return each.
        QTest::newRow("车外螺纹 M20×50") << "车" << 13 << L{"20", "", "50", ""} << 5.5;
        // v 8 (80 rev/min), P 3.5: fourteen cuts and two spring cuts.
        QTest::newRow("车内螺纹 M30×30") << "车" << 14 << L{"30", "", "30", ""} << 6.24;
        // Bore Ø50 over 80 in two cuts at 0.2 mm/rev, 500 rev/min.
        QTest::newRow("车套类内孔 Ø80/Ø50") << "车" << 15 << L{"80", "", "50", ""} << 3.93;
        // A4 centre drill at 1120 rev/min, 0.05 mm/rev, 12 mm.
        QTest::newRow("钻中心孔 Ø50") << "车" << 19 << L{"50", "", "", ""} << 1.1;
        // HSS parting tool v 25 (160 rev/min), 0.1 mm/rev over 22 mm.
        QTest::newRow("切断 Ø40") << "车" << 20 << L{"40", "", "", ""} << 2.29;
        // Radial drill 630 rev/min, 0.15 mm/rev over 26 mm.
        QTest::newRow("钻通孔 Ø10×20") << "钳" << 1 << L{"10", "", "20", ""} << 1.4;
        // 250 rev/min, 0.2 mm/rev over 47 mm; depth stop and measuring.
        QTest::newRow("钻盲孔 Ø20×40") << "钳" << 2 << L{"20", "", "40", ""} << 2.35;
        // Core drill v 18 (160 rev/min), 0.4 mm/rev over 36 mm.
        QTest::newRow("扩孔 Ø30×30") << "钳" << 3 << L{"30", "", "30", ""} << 1.72;
        // Machine reamer v 6 (80 rev/min), 0.5 mm/rev; plug gauge.
        QTest::newRow("铰孔 Ø20×30") << "钳" << 4 << L{"20", "", "30", ""} << 2.28;
        // Counterbore v 12 (160 rev/min), 0.1 mm/rev over 6 mm.
        QTest::newRow("锪孔 Ø20×5") << "钳" << 5 << L{"20", "", "5", ""} << 1.4;
        // Countersink 3 mm at 0.05 mm/rev, 200 rev/min; deburr.
        QTest::newRow("孔口倒角去毛刺 Ø20") << "钳" << 6 << L{"20", "", "", ""} << 0.66;
        // Clean and coat 1, height gauge set for four lines 1.2, scribe 0.3, punch 0.3.
        QTest::newRow("划线 100×50") << "钳" << 9 << L{"100", "", "50", ""} << 3.41;
        // Clean, oil, align 0.8; press 16 mm home 0.2; handling 0.2.
        QTest::newRow("压装销钉 Ø8") << "钳" << 10 << L{"8", "", "", ""} << 1.32;
        // Hacksaw through 50 × 10 at about 200 mm²/min; mark, clamp, deburr.
        QTest::newRow("锯削 50") << "钳" << 11 << L{"50", "", "", ""} << 3.96;
        // Taper reamer v 4 (125 rev/min), 0.15 mm/rev over 35 mm; pin and blue.
        QTest::newRow("铰锥孔 Ø10×30") << "钳" << 12 << L{"10", "", "30", ""} << 3.59;
        // By hand: 16 turns at a net 10 rev/min (half a turn back per turn), out 0.5; plug tap 1.0; changes
        // 0.3.
        QTest::newRow("攻螺纹 M10×20") << "钳" << 13 << L{"10", "", "20", ""} << 4.95;
        // By hand: 15 turns at 5 rev/min, out 0.5; plug tap 2.0; changes 0.6.
        QTest::newRow("攻螺纹 M20×30") << "钳" << 13 << L{"20", "", "30", ""} << 7.92;
        // Die by hand: 15 turns at a net 10 rev/min, off again 0.4.
        QTest::newRow("套螺纹 M10×20") << "钳" << 14 << L{"10", "", "20", ""} << 3.3;
        // Die by hand: 18 turns at 5 rev/min, off again 0.6.
        QTest::newRow("套螺纹 M20×40") << "钳" << 14 << L{"20", "", "40", ""} << 5.83;
        // Ø100 face mill, 6 teeth, 375 rev/min, 0.12 mm/tooth: one pass of 255 mm at 270 mm/min.
        QTest::newRow("铣平面 200×80") << "铣" << 1 << L{"200", "", "80", ""} << 3.29;
        // Ø20 HSS end mill 475 rev/min, 0.06 mm/tooth (114 mm/min), two layers of 5.
        QTest::newRow("铣台阶 100 w10 d10") << "铣" << 2 << L{"100", "10", "10", ""} << 4.55;
        // Ø20 end mill 475 rev/min at 0.08 mm/tooth (152 mm/min) across the whole
        // 20 mm, four layers of 5 over 315 mm.
        QTest::newRow("铣台阶 300 w20 d20") << "铣" << 2 << L{"300", "20", "20", ""} << 11.5;
        // Ø10 end mill 750 rev/min, 0.04 mm/tooth (120 mm/min), three layers.
        QTest::newRow("铣直角沟槽 100 w10 d10") << "铣" << 3 << L{"100", "10", "10", ""} << 5.45;
        // Ø32 end mill 235 rev/min, 0.08 mm/tooth (75 mm/min), two layers of 7.5 over 310 mm.
        QTest::newRow("铣直角沟槽 300 w32 d15") << "铣" << 3 << L{"300", "32", "15", ""} << 11.3;
        // Ø25 end mill 300 rev/min, 0.07 mm/tooth (84 mm/min), two layers of 7.5 over 160 mm.
        QTest::newRow("铣直角沟槽 150 w25 d15") << "铣" << 3 << L{"150", "25", "15", ""} << 6.5;
        // Key-seat cutter Ø10, 2 teeth, 600 rev/min, 0.04 mm/tooth (48 mm/min), five 1 mm layers.
        QTest::newRow("铣键槽 50 b10 t5") << "铣" << 4 << L{"50", "10", "5", ""} << 8.55;
        // Ø100 saw, 40 teeth, 95 rev/min, 0.015 mm/tooth (57 mm/min) over 152 mm.
        QTest::newRow("锯片铣刀切槽 100×3×20") << "铣" << 5 << L{"100", "3", "20", ""} << 5.15;
        // Head tilted (2 min); Ø20 end mill 600 rev/min, 0.08 mm/tooth over 106 mm.
        QTest::newRow("铣斜面 100×20") << "铣" << 7 << L{"100", "", "20", ""} << 3.94;
        // 300 rev/min, 0.2 mm/rev over 39 mm; positioned by the dials.
        QTest::newRow("铣床钻孔 Ø20×30") << "铣" << 8 << L{"20", "", "30", ""} << 2.65;
        // Boring head v 50 (235 rev/min), 0.1 mm/rev, two cuts of 44 mm.
        QTest::newRow("铣床镗孔 Ø60×40") << "铣" << 9 << L{"60", "", "40", ""} << 7.93;
        // Reamer v 6 (95 rev/min), 0.5 mm/rev over 35 mm.
        QTest::newRow("铣床铰孔 Ø20×30") << "铣" << 10 << L{"20", "", "30", ""} << 2.74;
        // Rotary table centred (3 min); arc 79 mm + 10 fed by hand at 120 mm/min.
        QTest::newRow("铣圆弧面 R50 t20 90°") << "铣" << 11 << L{"50", "", "20", "90"} << 5.33;
        // Ø16 end mill 600 rev/min, 0.05 mm/tooth (120 mm/min) round 310 mm.
        QTest::newRow("铣外形轮廓 L300 H20") << "铣" << 12 << L{"300", "", "20", ""} << 6.68;
        // Stroke 340 mm at 27.6 double strokes/min; two passes across 104 mm at 0.5 mm.
        QTest::newRow("刨平面 300×100") << "刨" << 1 << L{"300", "", "100", ""} << 18.7;
        // Hand down feed 0.2 mm per double stroke, two passes over 54 mm, 27.6/min.
        QTest::newRow("刨垂直面 300×50") << "刨" << 2 << L{"300", "", "50", ""} << 24.1;
        // As 刨垂直面 along a 1.15 longer slant; head swivelled (2 min).
        QTest::newRow("刨斜面 300×50") << "刨" << 3 << L{"300", "", "50", ""} << 27.8;
        // Three 3.3 mm layers across 34 mm at 0.4 mm, 27.6 double strokes/min.
        QTest::newRow("刨台阶 300 w30 h10") << "刨" << 4 << L{"300", "30", "10", ""} << 12.5;
        // 90° V 20 deep: seven layers averaging 22 mm at 0.4, both flanks (28 mm) at 0.2; 27.6/min.
        QTest::newRow("刨V形槽 300×40") << "刨" << 5 << L{"300", "", "40", ""} << 34.7;
        // 90° V 10 deep: four layers averaging 11 mm at 0.4, both flanks (14 mm) at 0.2.
        QTest::newRow("刨V形槽 300×20") << "刨" << 5 << L{"300", "", "20", ""} << 16.9;
        // Slot tool 10 wide fed down 11 mm at 0.1 per double stroke, 27.6/min.
        QTest::newRow("刨直槽 300 w10 d10") << "刨" << 6 << L{"300", "10", "10", ""} << 7.12;
        // Keyway 5 deep (GB/T 1095) at 0.08 per double stroke, 39/min.
        QTest::newRow("刨键槽 b10×200") << "刨" << 8 << L{"200", "", "10", ""} << 4.88;
        // Neck in two plunges of 21 mm, two undercuts of 7 mm each side at 0.1; 21.3/min.
        QTest::newRow("刨T形槽 400 w18 d20") << "刨" << 9 << L{"400", "18", "20", ""} << 40.5;
        // Floor: 8 rough layers of 3 strokes (20 mm), 7 finishing of 5 (10 mm); wall 12 strokes; 230 mm at 15
        // m/min.
        QTest::newRow("磨台阶面 200 b30 h20") << "磨" << 2 << L{"200", "30", "20", ""} << 3.37;
        // Floor 8 × 4 + 7 × 8 strokes, wall 12; 330 mm at 15 m/min.
        QTest::newRow("磨台阶面 300 b60 h40") << "磨" << 2 << L{"300", "60", "40", ""} << 4.58;
        // Wheel dressed to the slot: floor and each wall 17 strokes (0.15 at 0.01 + 2), 120 mm at 12 m/min.
        QTest::newRow("磨直槽 100 b10 h10") << "磨" << 3 << L{"100", "10", "10", ""} << 3.28;
        // Floor in two widths and the walls, 68 strokes of 320 mm at 12 m/min.
        QTest::newRow("磨直槽 300 b30 h30") << "磨" << 3 << L{"300", "30", "30", ""} << 4.7;
        // Work 160 rev/min, traverse 5 mm/rev, 0.1 at 0.005 per stroke + 4 spark-out, 50 mm.
        QTest::newRow("磨内孔 Ø40×40") << "磨" << 4 << L{"40", "", "40", ""} << 3.82;
        // Work 64 rev/min, a 25 mm wheel traversing 8 mm/rev, 24 strokes of 110 mm.
        QTest::newRow("磨内孔 Ø100×100") << "磨" << 4 << L{"100", "", "100", ""} << 7.83;
        // Same set-up as the roughing; one cut of 105 mm at 0.2 mm/rev, 255 rev/min.
        QTest::newRow("半精镗孔 Ø100×100") << "镗" << 2 << L{"100", "", "100", ""} << 4.71;
        // Two cuts of 55 mm at 0.2 mm/rev, 223 rev/min; depth stop and shoulder.
        QTest::newRow("镗台阶孔 Ø100×50") << "镗" << 4 << L{"100", "", "50", ""} << 6.55;
        // Bar aligned with its support (5 min), two cuts of 205 mm at 0.2, 279 rev/min; load 3.
        QTest::newRow("镗同轴孔系 Ø80×200") << "镗" << 5 << L{"80", "", "200", ""} << 17.67;
        // Second jobs at other sizes, the same way.
        // Roughing at 0.3 mm/rev, 1000 rev/min, finishing at 0.2, 1120 rev/min, one cut each over 54 mm.
        QTest::newRow("车外圆 Ø30×50") << "车" << 1 << L{"30", "", "50", ""} << 2.1;
        // HSS drill 560 rev/min at 0.12 mm/rev over 36 mm.
        QTest::newRow("钻孔 Ø10×30") << "车" << 2 << L{"10", "", "30", ""} << 1.55;
        // Two cuts of 154 mm at 0.25 mm/rev, 250 rev/min.
        QTest::newRow("车内孔 Ø100×150") << "车" << 3 << L{"100", "", "150", ""} << 7.05;
        // Small boring bar: two cuts of 24 mm at 0.1 mm/rev, 1400 rev/min.
        QTest::newRow("车内孔 Ø16×20") << "车" << 3 << L{"16", "", "20", ""} << 2.1;
        // Compound slide by hand at 0.15 mm/rev, 200 rev/min, three cuts of 104 mm.
        QTest::newRow("车外锥面 Ø120×100") << "车" << 4 << L{"120", "", "100", ""} << 13.7;
        // Knurl at v 12 (160 rev/min), 0.4 mm/rev, two passes of 34 mm.
        QTest::newRow("滚花 Ø20×30") << "车" << 5 << L{"20", "", "30", ""} << 2.66;
        // Four-jaw set with a dial; two cuts of 104 mm at 0.2 mm/rev, 125 rev/min.
        QTest::newRow("车偏心外圆 Ø100×100") << "车" << 7 << L{"100", "", "100", ""} << 13.5;
        // One plunge of 6 mm at 0.06 mm/rev, HSS at 160 rev/min.
        QTest::newRow("车槽 5×4") << "车" << 8 << L{"5", "", "4", ""} << 1.57;
        // Three cuts of 8 mm at 0.15 mm/rev, 125 rev/min.
        QTest::newRow("外圆倒角 Ø200 a5") << "车" << 9 << L{"200", "", "5", ""} << 1.98;
        // Corner 5.4 mm² in one layer at 0.25, arc 9.9 mm at 0.1, 500 rev/min.
        QTest::newRow("车外圆弧 Ø30 R5") << "车" << 11 << L{"30", "", "5", ""} << 1.33;
        // HSS tool v 10 (63 rev/min), P 5: twenty cuts and two spring cuts of 106 mm.
        QTest::newRow("车外螺纹 M48×100") << "车" << 13 << L{"48", "", "100", ""} << 12.5;
        // v 8 (125 rev/min), P 2: nine cuts and two spring cuts of 26 mm.
        QTest::newRow("车内螺纹 M16×20") << "车" << 14 << L{"16", "", "20", ""} << 4.61;
        // Bore Ø100 over 150 in two cuts at 0.2 mm/rev, 250 rev/min; 20.8 kg.
        QTest::newRow("车套类内孔 Ø150/Ø100") << "车" << 15 << L{"150", "", "100", ""} << 9.15;
        // Two cuts of 12 mm at 0.2 mm/rev, 1400 rev/min.
        QTest::newRow("车端面 Ø20") << "车" << 18 << L{"20", "", "", ""} << 1.28;
        // Two cuts of 152 mm at 0.3 mm/rev, 100 rev/min.
        QTest::newRow("车端面 Ø300") << "车" << 18 << L{"300", "", "", ""} << 12.1;
        // B5 centre drill at 710 rev/min, 0.06 mm/rev, 15 mm.
        QTest::newRow("钻中心孔 Ø120") << "车" << 19 << L{"120", "", "", ""} << 1.24;
        // HSS parting tool v 25 (80 rev/min), 0.1 mm/rev over 42 mm.
        QTest::newRow("切断 Ø80") << "车" << 20 << L{"80", "", "", ""} << 6.48;
        // 200 rev/min at 0.3 mm/rev over 72 mm.
        QTest::newRow("钻通孔 Ø30×60") << "钳" << 1 << L{"30", "", "60", ""} << 2.42;
        // 1250 rev/min at 0.08 mm/rev over 12.5 mm.
        QTest::newRow("钻盲孔 Ø5×10") << "钳" << 2 << L{"5", "", "10", ""} << 1.46;
        // Core drill 320 rev/min at 0.3 mm/rev over 36 mm.
        QTest::newRow("扩孔 Ø16×30") << "钳" << 3 << L{"16", "", "30", ""} << 1.51;
        // Machine reamer 160 rev/min at 0.3 mm/rev over 25 mm.
        QTest::newRow("铰孔 Ø10×20") << "钳" << 4 << L{"10", "", "20", ""} << 1.89;
        // Counterbore 80 rev/min at 0.12 mm/rev over 11 mm.
        QTest::newRow("锪孔 Ø40×10") << "钳" << 5 << L{"40", "", "10", ""} << 2.25;
        // Countersink 4.5 mm at 0.06 mm/rev, 80 rev/min; deburr.
        QTest::newRow("孔口倒角去毛刺 Ø50") << "钳" << 6 << L{"50", "", "", ""} << 1.36;
        // Press 42 mm home at 200 mm/min; clean, oil, align 0.8.
        QTest::newRow("压装销钉 Ø20") << "钳" << 10 << L{"20", "", "", ""} << 1.33;
        // Hacksaw through 100 × 10 at about 200 mm²/min.
        QTest::newRow("锯削 100") << "钳" << 11 << L{"100", "", "", ""} << 6.71;
        // Taper reamer 63 rev/min at 0.2 mm/rev over 65 mm.
        QTest::newRow("铰锥孔 Ø20×60") << "钳" << 12 << L{"20", "", "60", ""} << 7.21;
        // By hand: 14 turns at a net 12 rev/min, out, plug tap 0.5, changes 0.3.
        QTest::newRow("攻螺纹 M8×15") << "钳" << 13 << L{"8", "", "15", ""} << 3.74;
        // Clean and coat 1.5, height gauge set for four lines 1.2, scribe 0.5, punch 0.3.
        QTest::newRow("划线 300×200") << "钳" << 9 << L{"300", "", "200", ""} << 4.18;
        // Ø100 face mill 375 rev/min at 0.12 mm/tooth (270 mm/min), two passes of 555 mm.
        QTest::newRow("铣平面 500×150") << "铣" << 1 << L{"500", "", "150", ""} << 6.82;
        // Key-seat cutter Ø16, 2 teeth, 375 rev/min, 0.04 mm/tooth, six 1 mm layers.
        QTest::newRow("铣键槽 100 b16 t6") << "铣" << 4 << L{"100", "16", "6", ""} << 24.8;
        // Ø100 saw 95 rev/min, 40 teeth at 0.015 mm (57 mm/min) over 252 mm.
        QTest::newRow("锯片铣刀切槽 200×5×30") << "铣" << 5 << L{"200", "5", "30", ""} << 7.04;
        // Ø20 end mill 475 rev/min at 0.08 mm/tooth (152 mm/min) over 304 mm.
        QTest::newRow("铣侧面 300×40") << "铣" << 6 << L{"300", "", "40", ""} << 4.43;
        // Head tilted; Ø20 end mill 600 rev/min at 0.08, two passes of 306 mm.
        QTest::newRow("铣斜面 300×40") << "铣" << 7 << L{"300", "", "40", ""} << 6.9;
        // Boring head 118 rev/min at 0.1 mm/rev, two cuts of 84 mm.
        QTest::newRow("铣床镗孔 Ø120×80") << "铣" << 9 << L{"120", "", "80", ""} << 19.3;
        // Rotary table; two layers of 324 mm fed by hand at 120 mm/min.
        QTest::newRow("铣圆弧面 R100 t40 180°") << "铣" << 11 << L{"100", "", "40", "180"} << 10.6;
        // Rotary table; one cut of 41 mm fed by hand at 120 mm/min.
        QTest::newRow("铣圆弧面 R20 t10 90°") << "铣" << 11 << L{"20", "", "10", "90"} << 4.91;
        // Ø16 end mill 600 rev/min at 0.05 mm/tooth (120 mm/min), two layers of 610 mm.
        QTest::newRow("铣外形轮廓 L600 H40") << "铣" << 12 << L{"600", "", "40", ""} << 15.0;
        // Stroke 640 mm at 14.6 double strokes/min, two passes across 204 mm at 0.5.
        QTest::newRow("刨平面 600×200") << "刨" << 1 << L{"600", "", "200", ""} << 62.5;
        // Hand down feed 0.2, two passes over 24 mm at 27.6 double strokes/min.
        QTest::newRow("刨垂直面 300×20") << "刨" << 2 << L{"300", "", "20", ""} << 12.3;
        // Slant 1.15 × 34 mm at 0.2, two passes at 17.4 double strokes/min.
        QTest::newRow("刨斜面 500×30") << "刨" << 3 << L{"500", "", "30", ""} << 27.8;
        // Five 4 mm layers across 54 mm at 0.4 mm, 17.4 double strokes/min.
        QTest::newRow("刨台阶 500 w50 h20") << "刨" << 4 << L{"500", "50", "20", ""} << 44.7;
        // Two plunges of a 10 mm tool down 16 mm at 0.1, 17.4 double strokes/min.
        QTest::newRow("刨直槽 500 w20 d15") << "刨" << 6 << L{"500", "20", "15", ""} << 22.8;
        // Keyway 7.5 deep in two plunges of the 16 mm tool at 0.08, 27.6/min.
        QTest::newRow("刨键槽 b20×300") << "刨" << 8 << L{"300", "", "20", ""} << 11.2;
        // Neck in three plunges of 31 mm, undercuts of 9 mm each side twice at 0.1; 27.6/min.
        QTest::newRow("刨T形槽 300 w22 d30") << "刨" << 9 << L{"300", "22", "30", ""} << 55.6;
        // Neck in two plunges of 16 mm, undercuts of 5 mm each side twice at 0.1; 39/min.
        QTest::newRow("刨T形槽 200 w12 d15") << "刨" << 9 << L{"200", "12", "15", ""} << 19.3;
        // 13 rough layers of 16 strokes (20 mm), 7 finishing of 32 (10 mm), 530 mm at 15 m/min.
        QTest::newRow("磨平面 500×300") << "磨" << 1 << L{"500", "", "300", ""} << 18.3;
        // Floor 8 × 2 + 7 × 3 strokes, wall 12, 130 mm at 15 m/min.
        QTest::newRow("磨台阶面 100 b10 h10") << "磨" << 2 << L{"100", "10", "10", ""} << 2.64;
        // Floor and both walls 17 strokes each, 420 mm at 12 m/min.
        QTest::newRow("磨直槽 400 b8 h6") << "磨" << 3 << L{"400", "8", "6", ""} << 4.67;
        // Work 64 rev/min, traverse 16 mm/rev, 17 strokes of 520 mm; 30.8 kg.
        QTest::newRow("磨外圆 Ø100×500") << "磨" << 6 << L{"100", "", "500", ""} << 12.6;
        // Two cuts of 55 mm at 0.25 mm/rev, 477 rev/min.
        QTest::newRow("粗镗孔 Ø40×50") << "镗" << 1 << L{"40", "", "50", ""} << 7.04;
        // One cut of 205 mm at 0.1 mm/rev, 106 rev/min.
        QTest::newRow("精镗孔 Ø300×200") << "镗" << 3 << L{"300", "", "200", ""} << 24.4;
    }
    void againstEstimates()
    {
        QFETCH(QString, process);
        QFETCH(int, item);
        QFETCH(QStringList, inputs);
        QFETCH(double, estimate);
        const double answer = this->answer(process, item, inputs);
        QVERIFY2(answer <= 1.5 * estimate && answer * 1.5 >= estimate,
                 qPrintable(QStringLiteral("%1 min against an estimate of %2").arg(answer).arg(estimate)));
    }

private:
    // A whole query of carbon steel at Ra 3.2, factor 1, through RunQuery.
    double answer(const QString &process, int item, const QStringList &inputs)
    {
        const TProcess p = *ProcessFromKey(process);
        dm.OpenQuery(QStringLiteral("*"), process);
        for (int i = 1; i < item; ++i)
            dm.adoqData.Next();
        TQueryState state;
        state.itemIndex = item;
        state.itemText = dm.adoqData.AsString(QStringLiteral("工步"));
        ApplyInputLayout(p, item, state);
        for (int i = 0; i < 4; ++i)
            state.inputs[i] = inputs[i];
        state.material = QStringLiteral("碳钢");
        TIniFile settings(dir.filePath(QStringLiteral("config.ini")));
        const TQueryOutcome outcome = RunQuery(p, state, dm, FactorsOf(settings));
        if (outcome.notice || !outcome.result)
            qFatal("no answer: %s", qPrintable(outcome.notice ? outcome.notice->text : QString()));
        return outcome.result->toDouble();
    }

private slots:

    // A larger job never gets a smaller answer.
    void risesWithTheWork_data()
    {
        QTest::addColumn<QString>("process");
        QTest::addColumn<int>("item");
        QTest::addColumn<QStringList>("smaller");
        QTest::addColumn<QStringList>("larger");
        using L = QStringList;
        QTest::newRow("外圆倒角 Ø15 a 2 → 3") << "车" << 9 << L{"15", "", "2", ""} << L{"15", "", "3", ""};
        QTest::newRow("内孔倒角 Ø12 a 2 → 3") << "车" << 10 << L{"12", "", "2", ""} << L{"12", "", "3", ""};
        QTest::newRow("车外圆弧 Ø25 R 8 → 15") << "车" << 11 << L{"25", "", "8", ""} << L{"25", "", "15", ""};
        QTest::newRow("车套类内孔 Ø30 bore 25 → 28") << "车" << 15 << L{"30", "", "25", ""} << L{"30", "", "28", ""};
        QTest::newRow("车台阶轴 D 50 → 100") << "车" << 16 << L{"50", "40", "100", "50"} << L{"100", "40", "100", "50"};
        // A hand tap advances at one rate: the finer pitch of M3 must not cost more.
        QTest::newRow("攻螺纹 M3 → M5 at 10") << "钳" << 13 << L{"3", "", "10", ""} << L{"5", "", "10", ""};
        QTest::newRow("刨V形槽 opening 20 → 30") << "刨" << 5 << L{"300", "", "20", ""} << L{"300", "", "30", ""};
    }
    void risesWithTheWork()
    {
        QFETCH(QString, process);
        QFETCH(int, item);
        QFETCH(QStringList, smaller);
        QFETCH(QStringList, larger);
        const double a = answer(process, item, smaller), b = answer(process, item, larger);
        QVERIFY2(b >= a, qPrintable(QStringLiteral("%1 then %2").arg(a).arg(b)));
    }

    // Every work item of every process table has its 150 × 125 picture.
    void pictures_data()
    {
        QTest::addColumn<QString>("process");
        for (const char *p : {"车", "钳", "铣", "刨", "磨", "镗"})
            QTest::newRow(p) << QString::fromUtf8(p);
    }
    void pictures()
    {
        QFETCH(QString, process);
        dm.OpenQuery(QStringLiteral("*"), process);
        TSharedQuery &q = dm.adoqData;
        for (q.First(); !q.Eof(); q.Next()) {
            QFile bmp(QStringLiteral(TARQUILL_IMG_DIR "/") + q.AsString(QStringLiteral("工步")) + QStringLiteral(".bmp"));
            QVERIFY2(bmp.open(QIODevice::ReadOnly), qPrintable(bmp.fileName()));
            const QByteArray head = bmp.read(26);
            const auto le32 = [&](int at) { return qFromLittleEndian<qint32>(head.constData() + at); };
            QVERIFY(head.startsWith("BM"));
            QCOMPARE(le32(18), 150);
            QCOMPARE(std::abs(le32(22)), 125);
        }
    }
};

QTEST_GUILESS_MAIN(TestDbQuery)
#include "tst_dbquery.moc"

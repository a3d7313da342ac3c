#include "Checker.h"
#include "Generator.h"
#include "Models.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Cells recomputed by hand from cutting-data.ini, and the generator
// reproducing the committed tables byte for byte.
class TestDbGolden : public QObject
{
    Q_OBJECT

    static QString dbDir() { return QStringLiteral(TARQUILL_DB_DIR); }

    static QByteArray fileBytes(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private slots:
    void handComputedCells_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("expected");
        // n = 1000·100/(π·50) = 636.62; basic 2·(100 + 4)/(636.62·0.3) = 1.0891;
        // aux 0.9 + 2·0.05; handling 0.5 (1.54 kg, the band to 2 kg); ×1.08 = 2.7962
        QTest::newRow("车外圆 Ø50×100") << "车外圆" << "50" << 4 << "2.80";
        // One speed for the cut, n = 636.62: rough and finish 2·(25 + 2)/(636.62·0.2)
        // = 0.42412; + aux 1.2 + 2·0.05, handling 0.5 (a disc Ø50×15, 0.23 kg);
        // ×1.08 = 2.4020
        QTest::newRow("车端面 Ø50") << "车端面" << "50" << 1 << "2.40";
        // n = 40000/(π·50) = 254.65; (25 + 2)/(254.65·0.08) = 1.32535; aux 0.4 + 0.05,
        // handling 0.5 (no size given: the lightest lathe band); ×1.08 = 2.4574
        QTest::newRow("切断 Ø50") << "切断" << "50" << 1 << "2.46";
        // p 2.5, n = 12000/(π·20) = 190.99, passes ceil(1.5335/0.15) + 2 = 13;
        // each cut 56/(190.99·2.5) = 0.117287, back with the spindle reversed as
        // long: 13·(2·0.117287 + 0.08) = 4.0895; aux 1 + 0.26, handling 0.5;
        // ×1.08 = 6.3174
        QTest::newRow("车外螺纹 M20×50") << "车外螺纹" << "20" << 4 << "6.32";
        // A = 5000 mm²: rough 0.25 mm at 200 mm³/min 6.25, fine 0.05 at 50 mm³/min
        // 5.0, checks (2 + 5000/5000)·0.3 = 0.9; aux 1.0; handling 0.3 (plate
        // 100×50×12.5, 0.49 kg); ×1.10 = 14.795
        QTest::newRow("锉平面 50×100") << "锉平面" << "50" << 6 << "14.80";
        // v 30 with the HSS end mill: v_f = 0.1·4·477.46 = 190.99; (100 + 4)/190.99
        // = 0.54454; aux 1.1, load 1; ×1.08 = 2.8561
        QTest::newRow("铣侧面 100×20") << "铣侧面" << "100" << 3 << "2.86";
        // N = 1000/(240·(1/15 + 1/25)) = 39.06; 2·(100 + 4)/(39.06·0.4) = 13.312;
        // aux 1.2, load 1; ×1.08 = 16.753
        QTest::newRow("刨平面 100×200") << "刨平面" << "100" << 4 << "16.75";
        // n_w = 127.32, allowance 0.1 + 0.001·50 = 0.15 in 15 + 2 passes ·
        // 120/(127.32·16) = 1.0014; aux 3.0 (dress, touch off, micrometer);
        // between centres 0.8 (1.54 kg); ×1.09 = 5.2335
        QTest::newRow("磨外圆 Ø50×100") << "磨外圆" << "50" << 3 << "5.23";
        // n = 190.99, 2·105/(190.99·0.3) = 3.6652; aux 2.6; the box 350 mm on
        // edge, 0.3 of it metal: 101 kg, hoisted, clamped, aligned 16; ×1.08 = 24.046
        QTest::newRow("粗镗孔 Ø100×100") << "粗镗孔" << "100" << 5 << "24.05";
        // Follows 粗镗孔 without a second load: n = 318.31, (100 + 5)/(318.31·0.1)
        // = 3.29867; aux 3.0 + 0.3; ×1.08 = 7.1266
        QTest::newRow("精镗孔 Ø100×100") << "精镗孔" << "100" << 5 << "7.13";
        // Ring Ø100/Ø50 plunged: n_w = 63.662, one plunge (25 ≤ 35),
        // (0.1/0.005 + 10)/63.662 = 0.47124; aux 3.0; chucked and trued 1.2
        // (a ring 33 thick, 1.5 kg); ×1.09 = 5.0917
        QTest::newRow("磨端面 Ø50/Ø100") << "磨端面" << "50" << 7 << "5.09";
        // 13 rough passes of 6 strokes (fc 20 over 120), 5 + 2 finishing of 12
        // (fc 10): 162 strokes × 230/15000 = 2.484; aux 2.5 (dress 1.0, touch
        // off 0.5, measure 1.0); handling 0.6 (plate 200×100×25, 3.9 kg); ×1.09 = 6.0866
        QTest::newRow("磨平面 200×100") << "磨平面" << "200" << 6 << "6.09";
        // N = 39.0625; centre 4·104/0.2 = 2080 strokes, flanks 4·(8/sin 55° + 4)/0.1
        // = 550.65; 67.345 min; aux 3.0 + 8·0.1; handling 2.0 (block 200×150×58,
        // 13.7 kg); ×1.08 = 78.997
        QTest::newRow("刨燕尾槽 100×200") << "刨燕尾槽" << "100" << 4 << "79.00";
        // Key width 10, depth t1 5; N = 60 (capped); (5 + 1)/(60·0.08) = 1.25;
        // aux 1.5 + 0.1, load 1; ×1.08 = 4.158
        QTest::newRow("刨键槽 b10×100") << "刨键槽" << "10" << 5 << "4.16";
        // n = 159.155; corner (1 − π/4)·400 = 85.841 in 3 layers of 2:
        // (42.920 + 3·2)/(159.155·0.25) = 1.22950; finishing (31.416 + 2)/(159.155·0.1)
        // = 2.09958; aux 0.8 + 4·0.05, load 0.1; ×1.08 = 4.7834
        QTest::newRow("车外圆弧 R20 Ø120") << "车外圆弧" << "20" << 6 << "4.78";
        // Groove 10 deep lies in a Ø80 part: n = 40000/(π·80) = 159.15,
        // (10 + 1)/(159.15·0.08) = 0.86394; aux 0.5 + 0.03; handling 0.5 (the
        // lightest band); ×1.08 = 2.0455
        QTest::newRow("车槽 10×4") << "车槽" << "10" << 3 << "2.05";
        // Three hand taps at 0.055 + 0.0004·48 = 0.0742 min/mm over 63 mm,
        // out in a quarter of it: 3·(4.6746·1.25 + 0.2 + 0.48) = 19.56975;
        // aux 0.8, handling 0.3; ×1.10 = 22.737
        QTest::newRow("攻螺纹 M48×60") << "攻螺纹" << "48" << 8 << "22.74";
        // One die at 0.04 + 0.003·10 = 0.07 min/mm over 22 mm: 1.54·1.25 + 0.2
        // + 0.1 = 2.225; aux 0.8, handling 0.3; ×1.10 = 3.6575
        QTest::newRow("套螺纹 M10×20") << "套螺纹" << "10" << 4 << "3.66";
        // W 50 over 200: 8 rough layers of 4 strokes (20 over 70), 5 + 2 finishing
        // of 7 (10 over 70): 81 strokes × 230/15000 = 1.242; aux 2.5, set-up
        // 2 + 0.02·50 = 3.0, handling 0.8 (block 200×75×75, 8.8 kg); ×1.09 = 8.2208
        QTest::newRow("磨台阶面 W50×200") << "磨台阶面" << "50" << 4 << "8.22";
        // W 20 over 100: 15 + 2 layers of 3 strokes (10 over 30): 51 × 120/12000
        // = 0.51; aux 2.5, set-up 3 + 0.05·20 = 4.0, handling 0.6 (block
        // 100×60×60, 2.8 kg); ×1.09 = 8.2949
        QTest::newRow("磨直槽 W20×100") << "磨直槽" << "20" << 4 << "8.29";
        // 90° V 20 wide, 10 deep, 300 long: N = 27.574; 4 layers · (10 + 4)/0.4
        // = 140 strokes, flanks 2·(14.142 + 4)/0.2 = 181.42; 11.657 min; aux 2.0
        // + 6·0.1, handling 1.3 (block 300×70×60, 9.9 kg); ×1.08 = 16.802
        QTest::newRow("刨V形槽 20×300") << "刨V形槽" << "20" << 5 << "16.80";
        // Step 5 high, 150 long, 20 wide: N = 1000/(190·(1/15 + 1/25)) = 49.342;
        // roughing 4.5 in layers of 3 + 0.1·5 = 3.5 (two) at 0.3 + 0.005·20 = 0.4:
        // 2·24/(49.342·0.4) = 2.4320, finishing 24/(49.342·0.3) = 1.6213; aux
        // 1.0 + 3·0.1, handling 1.0 (block 150×70×55, 4.5 kg); ×1.08 = 6.8618
        QTest::newRow("刨台阶 h5 L150 w20") << "刨台阶" << "5,150" << 4 << "6.86";
        // Marking out 300 × 200: clean and blue 1 + 0.2·6 = 2.2, height-gauge
        // settings (4 + 500/100)·0.8 = 7.2, punch marks 1000/20·0.05 = 2.5, the
        // plate 200×300×75 (35.3 kg) on jacks 4; aux 1.0, handling 2.0; ×1.10 = 20.79
        QTest::newRow("划线 300×200") << "划线" << "300" << 8 << "20.79";
        // Scraping 100 × 200 to 12 spots: rough 2·20000/1000 = 40, four cycles
        // of 0.5 + 20000/20000 + 20000/1000 = 86; aux 2.0, handling 0.4 (3.9 kg);
        // ×1.10 = 141.24
        QTest::newRow("刮削平面 100×200") << "刮削平面" << "100" << 6 << "141.24";
        // The eccentric Ø100 over 100: n = 159.15 (under 400), allowance 3 + 0.1·100
        // in 4 cuts of 4: 4·104/(159.15·0.25) = 10.4556; aux 1.0 + 4·0.05, set-up
        // 8 + 0.08·100 = 16, handling 0.8 (6.2 kg); ×1.08 = 30.732
        QTest::newRow("车偏心外圆 Ø100×100") << "车偏心外圆" << "100" << 6 << "30.73";
        // Centre drill 0.55·√120 = 6.0249, 15.062 deep: n = 15000/(π·6.0249) = 792.5,
        // f = 0.080249: 17.062/(792.5·0.080249) = 0.26829; aux 0.5 + 0.05, set-up
        // 0.002·120 = 0.24, loading with 车端面; ×1.08 = 1.1430
        QTest::newRow("钻中心孔 Ø120") << "钻中心孔" << "120" << 1 << "1.14";
        // Bore Ø20 through 50 (2 passes at 1273.24 rev/min) = 0.41626; open to
        // Ø26 over 40 (2 passes at 979.42) = 0.43905; aux 1.2 + 0.2, load 0.5;
        // ×1.08 = 2.9757
        QTest::newRow("车台阶孔 d20 H50") << "车台阶孔" << "20" << 7 << "2.98";
        // Ø20 over 50 (2 passes at 1400) = 0.25714 + step share
        // 0.2·π·400·54/240000 = 0.05655; aux 1.2 + 2·0.05, handling 0.5 (0.12 kg);
        // ×1.08 = 2.2828
        QTest::newRow("车台阶轴（长） D20 H50") << "车台阶轴（长）" << "20" << 5 << "2.28";
    }
    void handComputedCells()
    {
        QFETCH(QString, table);
        QFETCH(QString, key);
        QFETCH(int, field);
        QFETCH(QString, expected);
        const CsvTable t = ReadCsv(dbDir() + QStringLiteral("/standards/") + table + QStringLiteral(".csv"));
        for (const QStringList &row : t.rows) {
            // A grid's row by both its keys ("5,150").
            if (QStringList(row.mid(0, key.count(QLatin1Char(',')) + 1)).join(QLatin1Char(',')) == key) {
                QCOMPARE(row[field], expected);
                return;
            }
        }
        QFAIL("row not found");
    }

    // 卧铣四方、六方, rows by 面数 and 宽度 S, columns by the length; every
    // cutter gives v_f = 0.06·0.18·1000·30/π = 103.13 mm/min.
    void flatsCells_data()
    {
        QTest::addColumn<QString>("faces");
        QTest::addColumn<QString>("width");
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("expected");
        // Square 30 × 100: D = 42.426, depth 6.213 in one pass, face 30,
        // Dc = 2·30 + 60 = 120; 4 · (100 + √(30·90) + 3)/103.13 = 6.0102;
        // index 4·0.4, measure 2·0.3, set 0.005·100: 8.7102; aux 4.0 + 4·0.1,
        // handling 1.0 (a 1.11 kg bar: the milling band up to 5 kg); ×1.08 = 15.239
        QTest::newRow("四方 30×100") << "4" << "30" << 7 << "15.24";
        // Hexagon 30 × 100: D = 34.641, depth 2.321, face 17.321, Dc = 94.641;
        // 6 · (100 + √(17.321·77.321) + 3)/103.13 = 8.1213; index 2.4, measure
        // 0.9, set 0.5: 11.9213; aux 4.0 + 0.6, handling 1.0 (0.74 kg); ×1.08 = 18.923
        QTest::newRow("六方 30×100") << "6" << "30" << 7 << "18.92";
        // Square 100 × 500: depth 20.711 in 3 passes of the segment 1426.99 mm²,
        // v_f held at 40000·3/1426.99 = 84.093; Dc 260; 12 · (500 + √(100·160)
        // + 3)/84.093 = 89.828; + 1.6 + 0.6 + 2.5 = 94.528; aux 4.0 + 1.2, handling
        // 7.0 (a 61.65 kg bar: the milling band 50 to 100 kg); ×1.08 = 115.266
        QTest::newRow("四方 100×500") << "4" << "100" << 12 << "115.27";
    }
    void flatsCells()
    {
        QFETCH(QString, faces);
        QFETCH(QString, width);
        QFETCH(int, field);
        QFETCH(QString, expected);
        const CsvTable t = ReadCsv(dbDir() + QStringLiteral("/standards/卧铣四方、六方.csv"));
        QCOMPARE(t.header.mid(0, 2), QStringList({QStringLiteral("面数"), QStringLiteral("宽度")}));
        for (const QStringList &row : t.rows) {
            if (row[0] == faces && row[1] == width) {
                QCOMPARE(row[field], expected);
                return;
            }
        }
        QFAIL("row not found");
    }

    // A 110 mm pass at v_f 191 mm/min: (110 + 4)/190.99 = 0.597 min of basic time.
    void millingPassBasicTime()
    {
        const CuttingData data = CuttingData::Read(dbDir() + QStringLiteral("/cutting-data.ini"));
        const TableParams p(data, QStringLiteral("铣/铣侧面"));
        const Basic b = FindModel(p.Text("model"))(p, CellInput{110, 0, 0, 0, 20});
        QCOMPARE(std::round(b.minutes * 100) / 100, 0.6);
    }

    // Shaft keyway depths of GB/T 1095, not a fixed share of the width.
    void keywayDepth_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("depth");
        QTest::newRow("b 4") << 4.0 << 2.5;
        QTest::newRow("b 10") << 10.0 << 5.0;
        QTest::newRow("b 20") << 20.0 << 7.5;
        QTest::newRow("b 32") << 32.0 << 11.0;
    }
    void keywayDepth()
    {
        QFETCH(double, width);
        QTEST(KeywayDepth(width), "depth");
    }

    void generatorReproducesCommittedTables()
    {
        const CuttingData data = CuttingData::Read(dbDir() + QStringLiteral("/cutting-data.ini"));
        const Sources committed = ReadSources(dbDir());
        QTemporaryDir out;
        WriteGenerated(GenerateTables(data, committed.lists), out.path());
        QDir generated(out.path());
        QCOMPARE(generated.entryList({QStringLiteral("*.csv")}, QDir::Files, QDir::Name).size(), committed.standards.size());
        for (const CsvTable &t : committed.standards)
            QVERIFY2(fileBytes(t.file) == fileBytes(generated.filePath(t.name + QStringLiteral(".csv"))), qPrintable(t.name));
    }
};

QTEST_GUILESS_MAIN(TestDbGolden)
#include "tst_dbgolden.moc"

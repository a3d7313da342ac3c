#include "app/AppSettings.h"
#include "common/UnitUtils.h"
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
        // Three taps M48 × 5 through 60 mm at 40 rev/min, reversing out.
        QTest::newRow("攻螺纹 M48×60") << "钳" << 13 << L{"48", "", "60", ""} << 5.0;
        // Ø100 × 100 at 477 rev/min, 2 mm side allowance, v_f 191 mm/min.
        QTest::newRow("铣侧面 100×20") << "铣" << 6 << L{"100", "", "20", ""} << 2.8;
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
        const TQueryOutcome outcome = RunQuery(p, state, dm, settings);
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

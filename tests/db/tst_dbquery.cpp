#include "Csv.h"
#include "base/IniFile.h"
#include "data/Seal.h"
#include "data/Lookups.h"
#include "data/UnitDM.h"
#include "standards/Computations.h"
#include "standards/InputLayouts.h"
#include "standards/WorkItems.h"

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
        // The handling of a part up to 2 kg, 0.5 min: 2.80 (tst_dbgolden).
        QTest::newRow("车外圆 on a cell") << "车外圆" << "D" << 50.0 << 100.0 << 1 << 2.80;
        // Between D 30 (2·104/(1061.03·0.3) + 1.0 + 0.5 = 2.1535 × 1.08 = 2.33) and D 50 (2.80).
        QTest::newRow("车外圆 between keys") << "车外圆" << "D" << 40.0 << 100.0 << 1 << 2.565;
        // Aux 1.2 for the large diameter (tst_dbgolden).
        QTest::newRow("车台阶轴（长） by D1") << "车台阶轴（长）" << "D1" << 20.0 << 50.0 << 2 << 2.28;
        // h 40 is the row of d 20 (h = 2·d).
        QTest::newRow("车台阶孔 by h") << "车台阶孔" << "h" << 40.0 << 50.0 << 3 << 2.98;
        // Filing by removed volume (tst_dbgolden).
        QTest::newRow("钳 锉平面") << "锉平面" << "D" << 50.0 << 100.0 << 1 << 14.80;
        QTest::newRow("铣 铣侧面") << "铣侧面" << "L" << 100.0 << 20.0 << 1 << 2.86;
        QTest::newRow("刨 刨平面") << "刨平面" << "L" << 100.0 << 200.0 << 1 << 16.75;
        // Dressing and measuring per piece, handling by weight band (tst_dbgolden).
        QTest::newRow("磨 磨外圆") << "磨外圆" << "D" << 50.0 << 100.0 << 1 << 5.23;
        QTest::newRow("镗 粗镗孔") << "粗镗孔" << "D" << 100.0 << 100.0 << 1 << 24.05;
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
        // Roughing in two layers of 3.5 at 0.4, one finishing layer (tst_dbgolden).
        QTest::newRow("刨 刨台阶") << "刨台阶" << "L" << 5.0 << "W" << 150.0 << 20.0 << 6.86;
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
        // Rough and finish at 0.2, aux 1.2 (tst_dbgolden).
        QTest::newRow("车端面") << "车端面" << "D" << 50.0 << 2.40;
        // Chamfer 1.5 at 0.05 mm/rev, 477.46 rev/min: 2.5/23.873 = 0.10472; aux 0.6
        // (countersink, move, deburr both ends), no handling of its own; ×1.10 = 0.7752
        QTest::newRow("孔口倒角去毛刺 by L") << "孔口倒角去毛刺" << "L" << 10.0 << 0.78;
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
    // (carbon steel, Ra 3.2, factor 1) plus set-up, handling and allowances,
    // each row's work written out beside it in db/audit/*.csv (the checker
    // runs the same rows at build time). Each answer must lie within ×1.5
    // of its estimate.
    void againstEstimates_data()
    {
        QTest::addColumn<QString>("process");
        QTest::addColumn<int>("item");
        QTest::addColumn<QStringList>("inputs");
        QTest::addColumn<double>("estimate");
        const QMap<QString, CsvTable> audit = ReadCsvFolder(QStringLiteral(TARQUILL_DB_DIR "/audit"));
        QVERIFY(!audit.isEmpty());
        for (const CsvTable &t : audit) {
            const auto field = [&](const QStringList &row, const char *name) {
                return row.value(t.header.indexOf(QString::fromUtf8(name)));
            };
            for (int r = 0; r < t.rows.size(); ++r) {
                const QStringList &row = t.rows[r];
                const QString process = field(row, "process");
                // The four inputs, then the square/hexagon choice where a row has one.
                const QStringList inputs{field(row, "in1"), field(row, "in2"), field(row, "in3"), field(row, "in4"),
                                         field(row, "flats")};
                // The item by its name or its position; one the program has
                // no table for yet is estimated ahead of it.
                const int item = field(row, "item").toInt() > 0 ? field(row, "item").toInt()
                                                                : itemIndex(process, field(row, "item"));
                if (!HasTable(WorkItemAt(*ProcessFromKey(process), item)))
                    continue;
                QTest::addRow("%s %d: %s %s", qPrintable(t.name), r + 2, qPrintable(field(row, "item")),
                              qPrintable(inputs.join(QLatin1Char('/'))))
                    << process << item << inputs << field(row, "estimate").toDouble();
            }
        }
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
    // The position of a work item in its process list (0: not there).
    int itemIndex(const QString &process, const QString &name)
    {
        dm.OpenQuery(QStringLiteral("*"), process);
        int i = 1;
        for (dm.adoqData.First(); !dm.adoqData.Eof(); dm.adoqData.Next(), ++i) {
            if (dm.adoqData.AsString(QStringLiteral("工步")) == name)
                return i;
        }
        return 0;
    }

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
        if (inputs.value(4).trimmed().size() > 0)
            state.flats = inputs[4];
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

    // Where the work grows by half or more the answer grows with it: series
    // that once stayed flat (the centre drill, the die, marking out, the
    // eccentric, arc milling by thickness, slot grinding by size).
    void growsWithTheWork_data()
    {
        QTest::addColumn<QString>("process");
        QTest::addColumn<int>("item");
        QTest::addColumn<QStringList>("smaller");
        QTest::addColumn<QStringList>("larger");
        using L = QStringList;
        QTest::newRow("钻中心孔 Ø50 → Ø120") << "车" << 19 << L{"50", "", "", ""} << L{"120", "", "", ""};
        QTest::newRow("套螺纹 M5 → M16 at 20") << "钳" << 14 << L{"5", "", "20", ""} << L{"16", "", "20", ""};
        QTest::newRow("划线 100×50 → 300×200") << "钳" << 9 << L{"100", "", "50", ""} << L{"300", "", "200", ""};
        QTest::newRow("车偏心外圆 Ø40 → Ø100 at 50") << "车" << 7 << L{"40", "", "50", ""} << L{"100", "", "50", ""};
        QTest::newRow("铣圆弧面 R50 90° t10 → t40") << "铣" << 11 << L{"50", "", "10", "90"} << L{"50", "", "40", "90"};
        QTest::newRow("磨直槽 300 b10 h10 → b30 h30") << "磨" << 3 << L{"300", "10", "10", ""} << L{"300", "30", "30", ""};
    }
    void growsWithTheWork()
    {
        QFETCH(QString, process);
        QFETCH(int, item);
        QFETCH(QStringList, smaller);
        QFETCH(QStringList, larger);
        const double a = answer(process, item, smaller), b = answer(process, item, larger);
        QVERIFY2(b >= 1.1 * a, qPrintable(QStringLiteral("%1 then %2").arg(a).arg(b)));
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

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
        // aux 0.9 + 2·0.05; load 0.5 + 0.02·1.5413 kg; ×1.08 = 2.8298
        QTest::newRow("车外圆 Ø50×100") << "车外圆" << "50" << 4 << "2.83";
        // rc = 100000/(2π·1400) = 11.368; ∫ = 11.368/(1400·0.25) + π(25² − 11.368²)/25000
        // = 0.09478; approach 2/(636.62·0.25) = 0.01257; two passes 0.21470;
        // + aux 0.6 + load 0.5, ×1.08 = 1.4199
        QTest::newRow("车端面 Ø50") << "车端面" << "50" << 1 << "1.42";
        // p 2.5, n = 12000/(π·20) = 190.99, passes ceil(1.5335/0.15) + 2 = 13;
        // 13·((50 + 6)/(190.99·2.5) + 0.08) = 2.5647; aux 1 + 0.26, load 0.5; ×1.08 = 4.6707
        QTest::newRow("车外螺纹 M20×50") << "车外螺纹" << "20" << 4 << "4.67";
        // 3 layers · 50·100/3000 = 5; + aux 1.0 + load 0.3; ×1.10 = 6.93
        QTest::newRow("锉平面 50×100") << "锉平面" << "50" << 6 << "6.93";
        // v_f = 0.1·4·795.77 = 318.31; (100 + 4)/318.31 = 0.3267; aux 1.1, load 1; ×1.08 = 2.6209
        QTest::newRow("铣侧面 100×20") << "铣侧面" << "100" << 3 << "2.62";
        // N = 1000/(240·(1/15 + 1/25)) = 39.06; 2·(100 + 4)/(39.06·0.4) = 13.312;
        // aux 1.2, load 1; ×1.08 = 16.753
        QTest::newRow("刨平面 100×200") << "刨平面" << "100" << 4 << "16.75";
        // n_w = 127.32, 17 passes · 120/(127.32·16) = 1.0014; aux 1.5;
        // load 0.8 + 0.02·1.5413; ×1.09 = 3.6321
        QTest::newRow("磨外圆 Ø50×100") << "磨外圆" << "50" << 3 << "3.63";
        // n = 190.99, 2·105/(190.99·0.3) = 3.6652; aux 2.6, load 3; ×1.08 = 10.006
        QTest::newRow("粗镗孔 Ø100×100") << "粗镗孔" << "100" << 5 << "10.01";
    }
    void handComputedCells()
    {
        QFETCH(QString, table);
        QFETCH(QString, key);
        QFETCH(int, field);
        QFETCH(QString, expected);
        const CsvTable t = ReadCsv(dbDir() + QStringLiteral("/standards/") + table + QStringLiteral(".csv"));
        for (const QStringList &row : t.rows) {
            if (row[0] == key) {
                QCOMPARE(row[field], expected);
                return;
            }
        }
        QFAIL("row not found");
    }

    // A 110 mm pass at v_f 318 mm/min: (110 + 4)/318.31 = 0.358 min of basic time.
    void millingPassBasicTime()
    {
        const CuttingData data = CuttingData::Read(dbDir() + QStringLiteral("/cutting-data.ini"));
        const TableParams p(data, QStringLiteral("铣/铣侧面"));
        const Basic b = FindModel(p.Text("model"))(p, CellInput{110, 0, 0, 0, 20});
        QCOMPARE(std::round(b.minutes * 100) / 100, 0.36);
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

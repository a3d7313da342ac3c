/*
 * A Qt Test suite that checks how the data module builds, runs and reports queries against a small
 * fixture database. The fixture is rebuilt before every test from the statements passed to
 * FixtureDb and destroyed afterwards, so each test starts from the same rows. Each test calls
 * OpenQuery on db->dm and then inspects the query through q(). The tests cover generated SQL and
 * bound keys, matching text keys against numbers, empty results, TarquillError reporting, quoting
 * of names, cursor movement, Locate, Insert/Post/Delete and failed connections.
 */
#include "base/Errors.h"
#include "support/FixtureDb.h"

#include <QTest>

class TestDataset : public QObject
{
    Q_OBJECT

    std::unique_ptr<FixtureDb> db;
    // Returns a reference to the data module's adoqData member, which the tests read after each
    // OpenQuery.
    TSharedQuery &q() { return db->dm.adoqData; }

private slots:
    void init()
    {
        // In table K, L is 100 in two rows, so one key matches two rows and a second key on W
        // narrows it to one. The column named "10" checks names that look like numbers. The victim
        // table lets the injection test prove that nothing was dropped.
        db = std::make_unique<FixtureDb>(QStringList{
            QStringLiteral("CREATE TABLE \"车\" (\"工步\" TEXT)"),
            QStringLiteral("INSERT INTO \"车\" VALUES ('车外圆'), ('钻孔'), ('车内孔')"),
            QStringLiteral("CREATE TABLE \"K\" (\"L\" REAL, \"W\" REAL, \"10\" REAL)"),
            QStringLiteral("INSERT INTO \"K\" VALUES (12.5, 1, 3), (100, 2, 4), (100, 3, 5)"),
            QStringLiteral("CREATE TABLE \"材料系数\" (\"工艺\" TEXT, \"材料\" TEXT, \"系数\" REAL)"),
            QStringLiteral("INSERT INTO \"材料系数\" VALUES ('车', 'Steel', 0.1), ('钳', '铸铁', -0.1)"),
            QStringLiteral("CREATE TABLE \"victim\" (x TEXT)"),
        });
    }
    void cleanup() { db.reset(); }

    void sqlText_data()
    {
        QTest::addColumn<QString>("keyA");
        QTest::addColumn<QString>("keyB");
        QTest::addColumn<QStringList>("sql");
        QTest::addColumn<QStringList>("params");
        // With keyA empty, no WHERE clause is produced even when keyB is given, and no parameters
        // are bound.
        QTest::newRow("no key") << "" << "" << QStringList{"SELECT *", "FROM \"K\""} << QStringList{};
        QTest::newRow("key B without key A") << "" << "W" << QStringList{"SELECT *", "FROM \"K\""} << QStringList{};
        QTest::newRow("one key") << "L" << ""
                                 << QStringList{"SELECT *", "FROM \"K\"", "WHERE \"L\"= :A"} << QStringList{"A=100"};
        QTest::newRow("two keys") << "L" << "W"
                                  << QStringList{"SELECT *", "FROM \"K\"", "WHERE \"L\"= :A and \"W\"= :B"}
                                  << QStringList{"A=100", "B=3"};
    }
    void sqlText()
    {
        QFETCH(QString, keyA);
        QFETCH(QString, keyB);
        QFETCH(QStringList, sql);
        QFETCH(QStringList, params);
        // The values 100 and 3 are always passed. With key L alone, rows two and three match
        // (count 2). Adding W=3 leaves only the third row (count 1). With no key, all 3 rows are
        // returned.
        db->dm.OpenQuery(QStringLiteral("*"), QStringLiteral("K"), keyA, QStringLiteral("100"), keyB,
                         QStringLiteral("3"));
        QCOMPARE(q().SQL(), sql);
        QStringList bound;
        // Only parameters the query actually declares are collected, so queries without keys
        // expect an empty list.
        for (const QString &name : {QStringLiteral("A"), QStringLiteral("B")}) {
            if (q().HasParam(name))
                bound << name + QLatin1Char('=') + q().ParamValue(name);
        }
        QCOMPARE(bound, params);
        QVERIFY(q().Active());
        QCOMPARE(q().RecordCount(), keyA.isEmpty() ? 3 : keyB.isEmpty() ? 2 : 1);
    }

    // Keys travel as text and meet numeric columns as numbers.
    void textKeysMatchNumbers()
    {
        // The text "12.5" compares equal to the REAL 12.5 and selects the first row, whose column
        // "10" holds 3.
        db->dm.OpenQuery(QStringLiteral("*"), QStringLiteral("K"), QStringLiteral("L"), QStringLiteral("12.5"));
        QCOMPARE(q().AsFloat(QStringLiteral("10")), 3.0);
        db->dm.OpenQuery(QStringLiteral("系数"), QStringLiteral("材料系数"), QStringLiteral("材料"),
                         QStringLiteral("Steel"));
        // The requested column appears quoted in the SELECT, and FieldCount of 1 shows that only
        // that column is returned.
        QCOMPARE(q().SQL().first(), QStringLiteral("SELECT \"系数\""));
        QCOMPARE(q().AsFloat(QStringLiteral("系数")), 0.1);
        QCOMPARE(q().FieldCount(), 1);
    }

    void emptyResultReadsZero()
    {
        // No row has this material, so the query is at Eof. Reads then return 0.0 and a null
        // string instead of throwing, while FieldCount still reports all 3 columns.
        db->dm.OpenQuery(QStringLiteral("*"), QStringLiteral("材料系数"), QStringLiteral("材料"),
                         QStringLiteral("选择加工材料"));
        QVERIFY(q().Eof());
        QCOMPARE(q().AsFloat(QStringLiteral("系数")), 0.0);
        QCOMPARE(q().AsString(QStringLiteral("材料")), QString());
        QCOMPARE(q().FieldCount(), 3);
    }

    void missingNamesFail()
    {
        db->dm.OpenQuery(QStringLiteral("*"), QStringLiteral("K"));
        // A missing column throws with a user message naming the table and the column, plus a
        // detail line.
        try {
            q().AsFloat(QStringLiteral("Hour"));
            QFAIL("no error");
        } catch (const TarquillError &e) {
            QCOMPARE(e.message(), QStringLiteral("标准数据库有误：表“K”没有列“Hour”"));
            QCOMPARE(e.detail(), QStringLiteral("Field 'Hour' not found"));
        }
        // K has 3 columns, so index 3 is past the end and throws. FieldIndex instead returns -1
        // for an unknown name.
        QVERIFY_THROWS_EXCEPTION(TarquillError, q().FieldName(3));
        QCOMPARE(q().FieldIndex(QStringLiteral("nope")), -1);
        // After a failed open the query is inactive, but its SQL still holds the attempted text
        // with the table name quoted.
        QVERIFY_THROWS_EXCEPTION(TarquillError, db->dm.OpenQuery(QStringLiteral("*"), QStringLiteral("无此表")));
        QVERIFY(!q().Active());
        QCOMPARE(q().SQL().last(), QStringLiteral("FROM \"无此表\""));
        // Missing columns fail too, instead of reading as a text literal.
        QVERIFY_THROWS_EXCEPTION(TarquillError, db->dm.OpenQuery(QStringLiteral("系数x"), QStringLiteral("材料系数"),
                                                                  QStringLiteral("材料"), QStringLiteral("Steel")));
        // A misspelled key column is rejected in the same way as a misspelled selected column.
        QVERIFY_THROWS_EXCEPTION(TarquillError, db->dm.OpenQuery(QStringLiteral("系数"), QStringLiteral("材料系数"),
                                                                  QStringLiteral("材料x"), QStringLiteral("Steel")));
    }

    // A table name comes from the database's own rows: it stays a name.
    void identifiersCannotInject()
    {
        // The embedded quote and statement stay part of one table name, so the call fails as an
        // unknown table. Opening victim afterwards shows the table was not dropped.
        QVERIFY_THROWS_EXCEPTION(TarquillError,
                                 db->dm.OpenQuery(QStringLiteral("*"), QStringLiteral("K\"; DROP TABLE \"victim")));
        db->dm.OpenQuery(QStringLiteral("*"), QStringLiteral("victim"));
        QVERIFY(q().Active());
        // A key column name carrying a quote and an OR clause is likewise rejected.
        QVERIFY_THROWS_EXCEPTION(TarquillError,
                                 db->dm.OpenQuery(QStringLiteral("*"), QStringLiteral("K"),
                                                  QStringLiteral("L\" OR 1=1 --"), QStringLiteral("1")));
    }

    void cursorAndFields()
    {
        db->dm.OpenQuery(QStringLiteral("*"), QStringLiteral("车"));
        // A freshly opened query is already positioned on its first row.
        QCOMPARE(q().AsString(QStringLiteral("工步")), QStringLiteral("车外圆")); // first row without moving
        QStringList names;
        for (q().First(); !q().Eof(); q().Next())
            names << q().AsString(QStringLiteral("工步"));
        QCOMPARE(names, (QStringList{"车外圆", "钻孔", "车内孔"}));
        // Past the end the last record stays current.
        QCOMPARE(q().AsString(QStringLiteral("工步")), QStringLiteral("车内孔"));

        db->dm.OpenQuery(QStringLiteral("*"), QStringLiteral("K"));
        QCOMPARE(q().FieldName(2), QStringLiteral("10"));
        // The lowercase "w" finds column W at index 1, so field-name lookup ignores case.
        QCOMPARE(q().FieldIndex(QStringLiteral("w")), 1);
        QCOMPARE(q().AsString(QStringLiteral("L")), QStringLiteral("12.5"));
        QCOMPARE(q().FieldAsFloat(2), 3.0);
    }

    void locate()
    {
        db->dm.OpenQuery(QStringLiteral("*"), QStringLiteral("材料系数"));
        // "steel" matches "Steel", so Locate ignores case, and it leaves the cursor on the matched
        // row.
        QVERIFY(q().Locate(QStringLiteral("材料"), QStringLiteral("steel")));
        QCOMPARE(q().AsFloat(QStringLiteral("系数")), 0.1);
        q().Next();
        QVERIFY(!q().Locate(QStringLiteral("材料"), QStringLiteral("钛合金")));
        // The failed Locate leaves the cursor on the row reached by Next.
        QCOMPARE(q().AsString(QStringLiteral("材料")), QStringLiteral("铸铁"));
        db->dm.OpenQuery(QStringLiteral("*"), QStringLiteral("K"));
        // Two rows have L=100, and Locate stops at the first of them, whose W is 2.
        QVERIFY(q().Locate(QStringLiteral("L"), QStringLiteral("100")));
        QCOMPARE(q().AsFloat(QStringLiteral("W")), 2.0);
    }

    void insertPostDelete()
    {
        // Two identical rows are inserted, with fields assigned in a different order from the
        // table's columns.
        for (int i = 0; i < 2; ++i) {
            db->dm.OpenQuery(QStringLiteral("*"), QStringLiteral("材料系数"));
            q().Insert();
            q().SetFieldValue(QStringLiteral("材料"), QStringLiteral("钛合金"));
            q().SetFieldValue(QStringLiteral("系数"), 0.3);
            q().SetFieldValue(QStringLiteral("工艺"), QStringLiteral("车"));
            q().Post();
        }
        // Reopens the query keyed on both material and process, which leaves the cursor on the
        // first match for the following Delete.
        const auto count = [this] {
            db->dm.OpenQuery(QStringLiteral("*"), QStringLiteral("材料系数"), QStringLiteral("材料"),
                             QStringLiteral("钛合金"), QStringLiteral("工艺"), QStringLiteral("车"));
            return q().RecordCount();
        };
        QCOMPARE(count(), 2);
        q().Delete(); // one of two equal rows only
        QCOMPARE(count(), 1);
        QCOMPARE(q().AsFloat(QStringLiteral("系数")), 0.3);
        q().Delete();
        QCOMPARE(count(), 0);
        // Deleting when no row is current throws.
        QVERIFY_THROWS_EXCEPTION(TarquillError, q().Delete());
        // Assigning without Insert is refused.
        QVERIFY_THROWS_EXCEPTION(TarquillError, q().SetFieldValue(QStringLiteral("材料"), QStringLiteral("x")));
    }

    void missingDatabaseIsReported()
    {
        // A separate data module is used here. Connecting to a file that does not exist returns
        // false, names the file in the error and does not create it. Later queries then throw.
        TdmData dm;
        QVERIFY(!dm.DataModuleCreate(db->dir.filePath(QStringLiteral("none.mdb"))));
        QVERIFY(dm.ConnectionError().contains(QStringLiteral("none.mdb")));
        QVERIFY(!QFile::exists(db->dir.filePath(QStringLiteral("none.mdb"))));
        QVERIFY_THROWS_EXCEPTION(TarquillError, dm.OpenQuery(QStringLiteral("*"), QStringLiteral("车")));
    }

    void damagedDatabaseIsReported()
    {
        const QString path = db->dir.filePath(QStringLiteral("junk.mdb"));
        QFile junk(path);
        QVERIFY(junk.open(QIODevice::WriteOnly));
        // 4096 bytes of 'x' is not a valid database, so the connection fails with a damage
        // message, and OpenQuery rethrows that same message.
        junk.write(QByteArray(4096, 'x'));
        junk.close();
        TdmData dm;
        QVERIFY(!dm.DataModuleCreate(path));
        QVERIFY(dm.ConnectionError().contains(QStringLiteral("已损坏")));
        try {
            dm.OpenQuery(QStringLiteral("*"), QStringLiteral("车"));
            QFAIL("no error");
        } catch (const TarquillError &e) {
            QCOMPARE(e.message(), dm.ConnectionError());
        }
    }
};

// Runs the suite without a GUI application. The moc include is required because the Q_OBJECT class
// is defined in this .cpp file.
QTEST_GUILESS_MAIN(TestDataset)
#include "tst_dataset.moc"

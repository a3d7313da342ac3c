/*
 * Checks the database checkers by breaking the shipped sources in one known way per data row.
 * initTestCase reads the sources once into `shipped`, and the three plain slots require that
 * untouched copy to pass CheckSources, CheckLookups and CheckAudit with no problems. Each
 * data-driven slot copies `shipped`, applies the row's Spoil lambda to the copy and runs one
 * checker on it. `rules` and `lookupRule` only need the first problem to start with the expected
 * text. `auditRule` needs exactly one problem containing it, or none when the expected text is
 * empty.
 */
#include "AuditCheck.h"
#include "Checker.h"
#include "LookupCheck.h"

#include <QTest>
#include <functional>

// Each case spoils the shipped sources in one way and expects the checker
// to name it; the untouched sources pass.
using Spoil = std::function<void(Sources &)>;
// Registering std::function as a metatype lets QTest::addColumn<Spoil> and QFETCH store and return
// lambdas in the data table.
Q_DECLARE_METATYPE(Spoil)

namespace {

// Spoils can reach any table by name this way, whether it sits among the standards or the lists.
CsvTable &table(Sources &s, const char *name)
{
    const QString n = QString::fromUtf8(name);
    // Standards are looked up first, so a name present in both maps resolves to the standard; any
    // other name goes to lists.
    return s.standards.contains(n) ? s.standards[n] : s.lists[n];
}

} // namespace

// Every data slot below works on a fresh copy of `shipped`, so no spoil can leak into the next
// row.
class TestDbCheck : public QObject
{
    Q_OBJECT

    Sources shipped;

private slots:
    // The sources are read once from the compile-time directory TARQUILL_DB_DIR; every other slot
    // depends on this having run first.
    void initTestCase() { shipped = ReadSources(QStringLiteral(TARQUILL_DB_DIR)); }

    // This baseline is what lets each spoiled row's message be blamed on its single change.
    void shippedSourcesPass() { QCOMPARE(CheckSources(shipped), QStringList()); }

    void rules_data()
    {
        QTest::addColumn<Spoil>("spoil");
        QTest::addColumn<QString>("expected");
        // The key column is renamed from D to L, and the checker must insist that the header
        // starts with D.
        QTest::newRow("wrong key column") << Spoil([](Sources &s) { table(s, "车外圆").header[0] = "L"; })
                                          << "车外圆: header must start with D";
        QTest::newRow("missing table") << Spoil([](Sources &s) { s.standards.remove("滚花"); })
                                       << "滚花: standard-time table missing";
        QTest::newRow("stray table") << Spoil([](Sources &s) { s.standards.insert("多余", table(s, "滚花")); })
                                     << "多余: no work item uses this table";
        // With this table gone, the work items that use it must report it missing.
        QTest::newRow("squares and hexagons need their table")
            << Spoil([](Sources &s) { s.standards.remove("卧铣四方、六方"); })
            << "卧铣四方、六方: standard-time table missing";
        // Overwriting the first header cell leaves the header reading 宽度,宽度, so the required
        // two-key prefix 面数,宽度 is broken.
        QTest::newRow("squares and hexagons keyed by 面数 and 宽度")
            << Spoil([](Sources &s) { table(s, "卧铣四方、六方").header[0] = "宽度"; })
            << "卧铣四方、六方: header must start with 面数,宽度";
        // The allow-list excuses 面数 alone: the widths must still rise.
        QTest::newRow("flats fall along the width")
            << Spoil([](Sources &s) { table(s, "卧铣四方、六方").rows[1][2] = "1"; })
            << "卧铣四方、六方: times fall as the key grows";
        // The shipped table does fall along 面数, so once its allow-list entry is removed the same
        // fall becomes an error.
        QTest::newRow("flats fall along 面数 needs the allow-list")
            << Spoil([](Sources &s) { s.allowFalling.removeAll("卧铣四方、六方 面数"); })
            << "卧铣四方、六方: times fall as the key grows";
        // Dropping the last row leaves 4 rows, while the program expects 5 items for 镗.
        QTest::newRow("work item count") << Spoil([](Sources &s) { table(s, "镗").rows.removeLast(); })
                                         << "镗: 4 work items, the program expects 5";
        // Only the prefix is fixed; rows[2] is reported as row 3 because the message counts rows
        // from 1.
        QTest::newRow("ragged row") << Spoil([](Sources &s) { table(s, "钻孔").rows[2].removeLast(); })
                                    << "钻孔: row 3 has";
        // Column headers must be whole numbers written without padding or a fraction, so both
        // "010" and "10.5" are rejected.
        QTest::newRow("column with leading zero") << Spoil([](Sources &s) { table(s, "车内孔").header[1] = "010"; })
                                                  << "车内孔: column \"010\" is not a plain whole number";
        QTest::newRow("column with decimals") << Spoil([](Sources &s) { table(s, "车内孔").header[1] = "10.5"; })
                                              << "车内孔: column \"10.5\" is not a plain whole number";
        // The shipped headers run 2 then 3; after the swap 3 comes first, and the checker reports
        // 2 failing to rise after it.
        QTest::newRow("columns not ascending") << Spoil([](Sources &s) { std::swap(table(s, "车槽").header[1], table(s, "车槽").header[2]); })
                                               << "车槽: column 2 does not ascend after 3";
        QTest::newRow("keys not ascending") << Spoil([](Sources &s) { std::swap(table(s, "磨内孔").rows[0], table(s, "磨内孔").rows[1]); })
                                            << "磨内孔: key D does not ascend at 10";
        // "0.50" parses as a valid number but is not its shortest spelling, so key text must match
        // a plain form.
        QTest::newRow("key not in shortest form") << Spoil([](Sources &s) { table(s, "外圆倒角").rows[0][0] = "0.50"; })
                                                  << "外圆倒角: key D \"0.50\" is not a plain positive number";
        // Inner key columns such as h and D2 are also checked for ascending order, not just the
        // first key.
        QTest::newRow("step bore h not ascending") << Spoil([](Sources &s) { table(s, "车台阶孔").rows[1][2] = "4"; })
                                                   << "车台阶孔: key h does not ascend at 4";
        QTest::newRow("short step keyed by D2") << Spoil([](Sources &s) { table(s, "车台阶轴（短）").rows[2][1] = "6"; })
                                                << "车台阶轴（短）: key D2 does not ascend at 6";
        // Removing any row of a two-key table leaves some combination of keys without its row.
        QTest::newRow("two-key grid missing a row") << Spoil([](Sources &s) { table(s, "铣台阶").rows.removeAt(3); })
                                                    << "铣台阶: not a full grid";
        // In this list the L column must repeat D; row 3 has D 5, so setting L to 7 is flagged.
        QTest::newRow("list L differs from D") << Spoil([](Sources &s) { table(s, "压装销钉").rows[2][1] = "7"; })
                                               << "压装销钉: L 7 differs from D 5";
        // A negative value fails the time check even though it parses as a number.
        QTest::newRow("cell not a time") << Spoil([](Sources &s) { table(s, "磨平面").rows[0][1] = "-1"; })
                                         << "磨平面: cell \"-1\" is not a time in minutes";
        // rows[0][3] is lowered below its left neighbour, so row 1 falls along the columns; the
        // next row lowers rows[1][1] below the cell above it.
        QTest::newRow("time falls along columns") << Spoil([](Sources &s) { table(s, "精镗孔").rows[0][3] = "0.5"; })
                                                  << "精镗孔: times fall as the column grows in row 1";
        QTest::newRow("time falls along keys") << Spoil([](Sources &s) { table(s, "精镗孔").rows[1][1] = "0.5"; })
                                               << "精镗孔: times fall as the key grows";
        // Allow-list entries take the form "<table> <key column>" or "<table> key"; removing 磨端面's
        // entry exposes its shipped fall.
        QTest::newRow("deliberate fall needs the allow-list") << Spoil([](Sources &s) { s.allowFalling.removeAll("磨端面 key"); })
                                                              << "磨端面: times fall as the key grows";
        // A name one character away from 车外圆 must count as unknown, so note names have to match
        // exactly.
        QTest::newRow("note for unknown item") << Spoil([](Sources &s) { table(s, "注释").rows[0][0] = "车外园"; })
                                               << "注释: note for unknown work item \"车外园\"";
        // The notes table's last row belongs to 镗同轴孔系, so removing it leaves that item with no
        // note.
        QTest::newRow("item without note") << Spoil([](Sources &s) { table(s, "注释").rows.removeLast(); })
                                           << "注释: no note for \"镗同轴孔系\"";
        QTest::newRow("note fields out of order")
            << Spoil([](Sources &s) {
                   // Note fields are separated by the full-width "；", and the test relies on their
                   // order being fixed.
                   QStringList segments = table(s, "注释").rows[0][1].split(QStringLiteral("；"));
                   // Swapping segments 1 and 2 puts 装卸： out of place while every field is still
                   // present.
                   segments.swapItemsAt(1, 2);
                   table(s, "注释").rows[0][1] = segments.join(QStringLiteral("；"));
               })
            << "注释: note for \"车外圆\": field 装卸： out of order";
        QTest::newRow("note lacking a field")
            << Spoil([](Sources &s) {
                   // The reference lets the lambda edit the cell in place.
                   QString &note = table(s, "注释").rows[0][1];
                   // section(…, 0, 0) keeps only the text before "；时间构成：", which drops that field
                   // and everything after it.
                   note = note.section(QStringLiteral("；时间构成："), 0, 0);
               })
            << "注释: note for \"车外圆\": lacks the field 时间构成：";
        QTest::newRow("note field inside another")
            << Spoil([](Sources &s) {
                   QString &note = table(s, "注释").rows[0][1];
                   // "，装卸：见上" is spliced in ahead of 基准：, so the 装卸： label appears a second time
                   // inside the field before it.
                   note.replace(QStringLiteral("；基准："), QStringLiteral("，装卸：见上；基准："));
               })
            << "注释: note for \"车外圆\": field 装卸： twice";
        QTest::newRow("flat where the work grows")
            << Spoil([](Sources &s) {
                   // Giving every row the same last-column value keeps that column flat from D 50
                   // to 80, which the checker names as the range.
                   for (QStringList &row : table(s, "钻中心孔").rows)
                       row.last() = QStringLiteral("1.06");
               })
            << "钻中心孔: times stay flat as D grows (column Hour): 50 → 80";
        QTest::newRow("flat along the columns")
            << Spoil([](Sources &s) {
                   // Copying column 1 across each row makes the whole table flat along its columns
                   // while every key still rises.
                   for (QStringList &row : table(s, "划线").rows) {
                       for (int c = 2; c < row.size(); ++c)
                           row[c] = row[1];
                   }
               })
            << "划线: times stay flat as the column grows";
        // Each coefficient row must name a known process; 焊 is not one.
        QTest::newRow("coefficient for unknown process") << Spoil([](Sources &s) { table(s, "材料系数").rows[0][0] = "焊"; })
                                                         << "材料系数: unknown process \"焊\"";
        // Row 9 sits under 钳, and 铸铁 already appears there, so the material is duplicated.
        QTest::newRow("material twice in a process") << Spoil([](Sources &s) { table(s, "材料系数").rows[8][1] = "铸铁"; })
                                                     << "材料系数: 铸铁 is listed twice under 钳";
        // Every process keeps 碳钢 at 0 as its reference; row 14's value under 铣 is raised to 0.1.
        QTest::newRow("carbon steel not the reference") << Spoil([](Sources &s) { table(s, "材料系数").rows[13][2] = "0.1"; })
                                                        << "材料系数: 碳钢 is the reference and must be 0 (under 铣)";
        // The last row is 镗's 铝锌合金 entry, so removing it leaves that process incomplete.
        QTest::newRow("process lacks a material") << Spoil([](Sources &s) { table(s, "材料系数").rows.removeLast(); })
                                                  << "材料系数: 镗 lacks 铝锌合金";
        QTest::newRow("unknown roughness") << Spoil([](Sources &s) { table(s, "粗糙度系数").rows[0][0] = "0.1"; })
                                           << "粗糙度系数: unknown item \"0.1\"";
        QTest::newRow("thread reference not 0") << Spoil([](Sources &s) { table(s, "车螺纹系数").rows[1][1] = "0.1"; })
                                                << "车螺纹系数: 普通螺纹 is the reference and must be 0";
    }
    void rules()
    {
        // The spoiled copy keeps rows independent; on failure every message is printed, one per
        // line.
        QFETCH(Spoil, spoil);
        QFETCH(QString, expected);
        Sources s = shipped;
        spoil(s);
        const QStringList problems = CheckSources(s);
        // Later lines may follow from the first; the first names the fault.
        QVERIFY2(!problems.isEmpty() && problems[0].startsWith(expected), qPrintable(problems.join(QLatin1Char(10))));
    }

    // With no table list passed, the shipped lookups must all rise.
    void shippedLookupsRise() { QCOMPARE(CheckLookups(shipped), QStringList()); }

    void shippedAuditPasses() { QCOMPARE(CheckAudit(shipped), QStringList()); }

    // Whole queries against the audit's estimates and at the smallest
    // everyday sizes.
    void auditRule_data()
    {
        QTest::addColumn<Spoil>("spoil");
        QTest::addColumn<QString>("expected");
        // Each audit row keeps only the first query and sets an estimate far from the real answer,
        // so exactly one problem is expected.
        QTest::newRow("an answer far below its estimate")
            << Spoil([](Sources &s) {
                   CsvTable &t = s.audit.first();
                   t.rows = {t.rows.first()};
                   // An estimate of 100 puts the answer below the ×1.5 band; the next row's 0.5
                   // puts it above.
                   t.rows[0][t.header.indexOf(QStringLiteral("estimate"))] = QStringLiteral("100");
               })
            << "outside ×1.5 of the estimate 100";
        QTest::newRow("an answer far above its estimate")
            << Spoil([](Sources &s) {
                   CsvTable &t = s.audit.first();
                   t.rows = {t.rows.first()};
                   t.rows[0][t.header.indexOf(QStringLiteral("estimate"))] = QStringLiteral("0.5");
               })
            << "outside ×1.5 of the estimate 0.5";
        QTest::newRow("an estimate of a work item no list holds")
            << Spoil([](Sources &s) {
                   CsvTable &t = s.audit.first();
                   t.rows = {t.rows.first()};
                   t.rows[0][t.header.indexOf(QStringLiteral("item"))] = QStringLiteral("车外园");
               })
            << "unknown work item";
        QTest::newRow("an everyday size below its table")
            << Spoil([](Sources &s) {
                   // Clearing the audit leaves only the smallest-sizes check, so the single
                   // problem must come from this row.
                   s.audit.clear();
                   s.smallest.rows = {{QStringLiteral("铣"), QStringLiteral("铣直角沟槽"), QStringLiteral("20"),
                                       QStringLiteral("1.5"), QStringLiteral("1"), QString(), QString()}};
               })
            << "smallest-sizes line 2 (铣,铣直角沟槽,20,1.5,1,): no answer at the smallest everyday size";
        // The first shipped smallest-sizes row on its own must pass; an empty expected value asks
        // for no problems at all.
        QTest::newRow("an everyday size inside its table") << Spoil([](Sources &s) {
            s.audit.clear();
            s.smallest.rows = {s.smallest.rows.first()};
        }) << "";
    }
    void auditRule()
    {
        QFETCH(Spoil, spoil);
        QFETCH(QString, expected);
        Sources s = shipped;
        spoil(s);
        const QStringList problems = CheckAudit(s);
        // Unlike `rules`, this path demands exactly one problem, so any extra message fails the
        // row.
        if (expected.isEmpty())
            QCOMPARE(problems, QStringList());
        else
            QVERIFY2(problems.size() == 1 && problems[0].contains(expected), qPrintable(problems.join(QLatin1Char(10))));
    }

    // Tables whose cells all pass but whose answers fall between them, run
    // through the program's lookups.
    void lookupRule_data()
    {
        QTest::addColumn<Spoil>("spoil");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("expected"); // empty: no problem
        // The chamfer table as it was: no value where a > D/4, so Ø15 with
        // a = 3 steps to the Ø20 cell and comes out below a = 2.
        QTest::newRow("empty cells beside reachable inputs")
            << Spoil([](Sources &s) {
                   for (QStringList &row : table(s, "外圆倒角").rows) {
                       for (int c = 1; c < row.size(); ++c) {
                           if (row[0].toDouble() > 0.25 * table(s, "外圆倒角").header[c].toDouble())
                               row[c].clear();
                       }
                   }
               })
            << "外圆倒角" << "外圆倒角: lookup falls as D grows";
        // Clearing a single list cell leaves a gap that the lookup steps across, giving a lower
        // answer for a larger D.
        QTest::newRow("a list with a gap")
            << Spoil([](Sources &s) { table(s, "车端面").rows[3][1].clear(); }) << "车端面"
            << "车端面: lookup falls as D grows";
        QTest::newRow("three-way grid with a gap")
            << Spoil([](Sources &s) { table(s, "铣台阶").rows[8][4].clear(); }) << "铣台阶"
            << "铣台阶: lookup falls as";
        QTest::newRow("a short-step key on its own")
            << Spoil([](Sources &s) { table(s, "车台阶轴（短）").rows[5][4].clear(); }) << "车台阶轴（短）"
            << "车台阶轴（短）: lookup falls as D2 grows";
        // An unchanged copy shows that 磨端面's allow-list entry fully silences its intended fall.
        QTest::newRow("the allow-list excuses the intended fall") << Spoil([](Sources &) {}) << "磨端面" << "";
        // With the allow-list emptied, the same fall must be reported again.
        QTest::newRow("and only that")
            << Spoil([](Sources &s) { s.allowFalling.clear(); }) << "磨端面" << "磨端面: lookup falls as D grows";
        // A key column named in the allow-list: that key alone may fall.
        QTest::newRow("a hexagon below a square is allowed") << Spoil([](Sources &) {}) << "卧铣四方、六方" << "";
        QTest::newRow("but not without the allow-list")
            << Spoil([](Sources &s) { s.allowFalling.removeAll("卧铣四方、六方 面数"); }) << "卧铣四方、六方"
            << "卧铣四方、六方: lookup falls as 面数 grows";
        // An entry that excuses 面数 does not cover the other key, 宽度.
        QTest::newRow("nor along the width")
            << Spoil([](Sources &s) { table(s, "卧铣四方、六方").rows[1][2] = "1"; }) << "卧铣四方、六方"
            << "卧铣四方、六方: lookup falls as 宽度 grows";
    }
    void lookupRule()
    {
        QFETCH(Spoil, spoil);
        QFETCH(QString, table);
        QFETCH(QString, expected);
        Sources s = shipped;
        spoil(s);
        // Only the row's table is passed, and every expected message begins with that table's
        // name.
        const QStringList problems = CheckLookups(s, {table});
        if (expected.isEmpty())
            QCOMPARE(problems, QStringList());
        else
            QVERIFY2(!problems.isEmpty() && problems[0].startsWith(expected), qPrintable(problems.join(QLatin1Char(10))));
    }
};

// QTEST_GUILESS_MAIN runs without a GUI application; the .moc include is needed because Q_OBJECT
// is declared in this .cpp.
QTEST_GUILESS_MAIN(TestDbCheck)
#include "tst_dbcheck.moc"

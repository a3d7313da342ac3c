// The explanation in the planner's words, one query of each lookup kind on
// a small database whose every number was worked out by hand: the table
// and what its axes hold, where each size lies, each interpolation as its
// formula, 表值, 修正系数, 工时系数 and 单件工时.

#include "support/FixtureDb.h"

#include "standards/Explanation.h"
#include "standards/QueryRequest.h"
#include "standards/WorkItems.h"

#include <QTest>

namespace {

// Builds the 车 step list with 车外圆 at position 1, then fillers, then 车台阶轴, 车台阶孔 and 车端面 at 16, 17
// and 18, matching the "工步" numbers in the expected lines. 铣 lists 铣平面 then 铣台阶 at 2. The other
// statements create a two-way table, a one-way table, a table with two key columns, long and short
// stepped-shaft tables, a bore table keyed three ways, and the two correction tables.
QStringList fixture()
{
    QStringList sql{QStringLiteral("CREATE TABLE 车 (工步 TEXT)"), QStringLiteral("INSERT INTO 车 VALUES ('车外圆')")};
    // Positions 2..15 only hold their places: 16, 17 and 18 are the items read.
    for (int i = 2; i <= 15; ++i)
        sql << QStringLiteral("INSERT INTO 车 VALUES ('工步%1')").arg(i);
    // In 车台阶孔 the key columns are D2, D1 and h and the time columns are 40 and 60. The bore query
    // finds d 25 between D2 20 and 30, d1 26 equal to the first row's D1, and h 60 equal to the
    // second row's h.
    sql << QStringLiteral("INSERT INTO 车 VALUES ('车台阶轴'), ('车台阶孔'), ('车端面')")
        << QStringLiteral("CREATE TABLE 铣 (工步 TEXT)") << QStringLiteral("INSERT INTO 铣 VALUES ('铣平面'), ('铣台阶')")
        << QStringLiteral("CREATE TABLE 车外圆 (D REAL, \"100\" REAL, \"200\" REAL)")
        << QStringLiteral("INSERT INTO 车外圆 VALUES (30, 2, 3), (50, 2.8, 4)")
        << QStringLiteral("CREATE TABLE 车端面 (D REAL, Hour REAL)")
        << QStringLiteral("INSERT INTO 车端面 VALUES (20, 1), (40, 1.6)")
        << QStringLiteral("CREATE TABLE 铣台阶 (宽度 REAL, 深度 REAL, \"100\" REAL, \"200\" REAL)")
        << QStringLiteral("INSERT INTO 铣台阶 VALUES (10, 2, 3, 5), (10, 4, 4, 6), (20, 2, 5, 7), (20, 4, 6, 8)")
        << QStringLiteral("CREATE TABLE \"车台阶轴（长）\" (D1 REAL, D2 REAL, \"100\" REAL, \"200\" REAL)")
        << QStringLiteral("INSERT INTO \"车台阶轴（长）\" VALUES (40, 30, 2, 3), (60, 45, 3, 4)")
        << QStringLiteral("CREATE TABLE \"车台阶轴（短）\" (D1 REAL, D2 REAL, \"20\" REAL, \"40\" REAL)")
        << QStringLiteral("INSERT INTO \"车台阶轴（短）\" VALUES (50, 40, 0.5, 0.7), (60, 50, 0.6, 0.8)")
        << QStringLiteral("CREATE TABLE 车台阶孔 (D2 REAL, D1 REAL, h REAL, \"40\" REAL, \"60\" REAL)")
        << QStringLiteral("INSERT INTO 车台阶孔 VALUES (20, 26, 40, 2, 3), (30, 39, 60, 3, 4)")
        << QStringLiteral("CREATE TABLE 材料系数 (工艺 TEXT, 材料 TEXT, 系数 REAL)")
        << QStringLiteral("INSERT INTO 材料系数 VALUES ('车', '碳钢', 0), ('车', '合金钢', 0.2), ('铣', '碳钢', 0)")
        << QStringLiteral("CREATE TABLE 粗糙度系数 (粗糙度 TEXT, 系数 REAL)")
        << QStringLiteral("INSERT INTO 粗糙度系数 VALUES ('3.2', 0), ('6.3', -0.1)");
    return sql;
}

// Fills the process, the work item, the four size inputs and the material from UTF-8 text.
// Roughness is left at its default, and rows built this way expect Ra 3.2 in the correction line.
TQueryRequest request(const char *process, const char *item, std::array<const char *, 4> inputs,
                      const char *material = "碳钢")
{
    TQueryRequest r;
    r.process = QString::fromUtf8(process);
    r.item = QString::fromUtf8(item);
    // An empty input marks a size the item does not use, as in {"25", "", "", ""} for the one-way
    // table.
    for (size_t i = 0; i < inputs.size(); ++i)
        r.inputs[i] = QString::fromUtf8(inputs[i]);
    r.material = QString::fromUtf8(material);
    return r;
}

// Carbon steel and Ra 3.2 both add 0 in the fixture's correction tables, so every row that uses
// this line has a correction of exactly 1.
const char *const kTail1 = "修正系数 1 + 0（碳钢）+ 0（Ra 3.2）= 1";

} // namespace

// Needed so TQueryRequest can be a QTest data column and be fetched with QFETCH.
Q_DECLARE_METATYPE(TQueryRequest)

class TestExplainLines : public QObject
{
    Q_OBJECT

    FixtureDb db{fixture()};
    // The factor function returns 1.0 for every process, so each 工时系数 line reads 1 and the result
    // is just the table value times the correction.
    TQueryRunner runner{db.dm, [](TProcess) { return 1.0; }};

private slots:
    void lines_data()
    {
        // Each row pairs one request with its rounded result text and the full explanation, line
        // for line.
        QTest::addColumn<TQueryRequest>("query");
        QTest::addColumn<QString>("result");
        QTest::addColumn<QStringList>("lines");

        // Rows 30 and 50 each at length 150, then along the diameter; 2.95 × 1.2.
        QTest::newRow("two-way") << request("车", "车外圆", {"40", "", "150", ""}, "合金钢") << "3.54"
                                 << QStringList{
                                        "工种 车　工步 1“车外圆”",
                                        "尺寸：直径 40 mm，长度 150 mm",
                                        "查“车外圆”表（行：直径 D（mm）　列：长度 L（mm）　格内：分钟）",
                                        "  直径 40 介于 30～50 之间，长度 150 介于 100～200 之间",
                                        "  直径 30 一行：长度 100 为 2，长度 200 为 3",
                                        "    2 + (150 − 100) ÷ (200 − 100) × (3 − 2) = 2.5",
                                        "  直径 50 一行：长度 100 为 2.8，长度 200 为 4",
                                        "    2.8 + (150 − 100) ÷ (200 − 100) × (4 − 2.8) = 3.4",
                                        "  沿直径：2.5 + (40 − 30) ÷ (50 − 30) × (3.4 − 2.5) = 2.95",
                                        "表值 2.95 分钟",
                                        "修正系数 1 + 0.2（合金钢）+ 0（Ra 3.2）= 1.2",
                                        "工时系数（车）1",
                                        "单件工时 = 表值 × 修正系数 × 工时系数 = 2.95 × 1.2 × 1 = 3.54 → 3.54 分钟（保留两位小数）",
                                    };
        // 1 + (25 − 20) / 20 × 0.6.
        QTest::newRow("one-way") << request("车", "车端面", {"25", "", "", ""}) << "1.15"
                                 << QStringList{
                                        "工种 车　工步 18“车端面”",
                                        "尺寸：直径 25 mm",
                                        "查“车端面”表（行：直径 D（mm）　工时：分钟）",
                                        "  直径 25 介于 20～40 之间",
                                        "  直径 20 为 1，直径 40 为 1.6",
                                        "    1 + (25 − 20) ÷ (40 − 20) × (1.6 − 1) = 1.15",
                                        "表值 1.15 分钟",
                                        kTail1,
                                        "工时系数（车）1",
                                        "单件工时 = 表值 × 修正系数 × 工时系数 = 1.15 × 1 × 1 = 1.15 → 1.15 分钟（保留两位小数）",
                                    };
        // Four corners 4, 5, 6, 7 at length 150; along the depth 4.5 and
        // 6.5; along the width 5.5.
        QTest::newRow("three-way") << request("铣", "铣台阶", {"150", "15", "3", ""}) << "5.5"
                                   << QStringList{
                                          "工种 铣　工步 2“铣台阶”",
                                          "尺寸：长度 150 mm，宽度 15 mm，深度 3 mm",
                                          "查“铣台阶”表（行：宽度（mm）、深度（mm）　列：长度 L（mm）　格内：分钟）",
                                          "  宽度 15 介于 10～20 之间，深度 3 介于 2～4 之间，长度 150 介于 100～200 之间",
                                          "  宽度 10、深度 2 一行：长度 100 为 3，长度 200 为 5",
                                          "    3 + (150 − 100) ÷ (200 − 100) × (5 − 3) = 4",
                                          "  宽度 10、深度 4 一行：长度 100 为 4，长度 200 为 6",
                                          "    4 + (150 − 100) ÷ (200 − 100) × (6 − 4) = 5",
                                          "  宽度 20、深度 2 一行：长度 100 为 5，长度 200 为 7",
                                          "    5 + (150 − 100) ÷ (200 − 100) × (7 − 5) = 6",
                                          "  宽度 20、深度 4 一行：长度 100 为 6，长度 200 为 8",
                                          "    6 + (150 − 100) ÷ (200 − 100) × (8 − 6) = 7",
                                          "  沿深度（宽度 10）：4 + (3 − 2) ÷ (4 − 2) × (5 − 4) = 4.5",
                                          "  沿深度（宽度 20）：6 + (3 − 2) ÷ (4 − 2) × (7 − 6) = 6.5",
                                          "  沿宽度：4.5 + (15 − 10) ÷ (20 − 10) × (6.5 − 4.5) = 5.5",
                                          "表值 5.5 分钟",
                                          kTail1,
                                          "工时系数（铣）1",
                                          "单件工时 = 表值 × 修正系数 × 工时系数 = 5.5 × 1 × 1 = 5.5 → 5.5 分钟（保留一位小数）",
                                      };
        // Long table 2.5 and 3.5 → 3 at D 50; short table 0.6 and 0.7 →
        // 0.65 at d 45; the sum 3.65.
        QTest::newRow("stepped shaft") << request("车", "车台阶轴", {"50", "45", "150", "30"}) << "3.65"
                                       << QStringList{
                                              "工种 车　工步 16“车台阶轴”",
                                              "尺寸：D 50 mm，d 45 mm，H 150 mm，h 30 mm",
                                              "查“车台阶轴（长）”表（行：大径 D（mm）　列：全长 H（mm）　格内：分钟）",
                                              "  大径 D 50 介于 40～60 之间，全长 H 150 介于 100～200 之间",
                                              "  大径 D 40 一行：全长 H 100 为 2，全长 H 200 为 3",
                                              "    2 + (150 − 100) ÷ (200 − 100) × (3 − 2) = 2.5",
                                              "  大径 D 60 一行：全长 H 100 为 3，全长 H 200 为 4",
                                              "    3 + (150 − 100) ÷ (200 − 100) × (4 − 3) = 3.5",
                                              "  沿大径 D：2.5 + (50 − 40) ÷ (60 − 40) × (3.5 − 2.5) = 3",
                                              "查“车台阶轴（短）”表（行：小径 d（mm）　列：台阶长 h（mm）　格内：分钟）",
                                              "  小径 d 45 介于 40～50 之间，台阶长 h 30 介于 20～40 之间",
                                              "  小径 d 40 一行：台阶长 h 20 为 0.5，台阶长 h 40 为 0.7",
                                              "    0.5 + (30 − 20) ÷ (40 − 20) × (0.7 − 0.5) = 0.6",
                                              "  小径 d 50 一行：台阶长 h 20 为 0.6，台阶长 h 40 为 0.8",
                                              "    0.6 + (30 − 20) ÷ (40 − 20) × (0.8 − 0.6) = 0.7",
                                              "  沿小径 d：0.6 + (45 − 40) ÷ (50 − 40) × (0.7 − 0.6) = 0.65",
                                              "表值 = 长表 3 + 短表 0.65 = 3.65 分钟",
                                              kTail1,
                                              "工时系数（车）1",
                                              "单件工时 = 表值 × 修正系数 × 工时系数 = 3.65 × 1 × 1 = 3.65 → 3.65 分钟（保留两位小数）",
                                          };
        // Along d: 2.5 and 3.5 → 3 at d 25; d1 26 and h 60 are rows of
        // their own: 2.5 and 3.5; the mean 3.
        QTest::newRow("stepped bore") << request("车", "车台阶孔", {"25", "26", "50", "60"}) << "3"
                                      << QStringList{
                                             "工种 车　工步 17“车台阶孔”",
                                             "尺寸：d 25 mm，d1 26 mm，H 50 mm，h 60 mm",
                                             "查“车台阶孔”表（行：小孔径 d（mm）　列：全深 H（mm）　格内：分钟）",
                                             "  小孔径 d 25 介于 20～30 之间，全深 H 50 介于 40～60 之间",
                                             "  小孔径 d 20 一行：全深 H 40 为 2，全深 H 60 为 3",
                                             "    2 + (50 − 40) ÷ (60 − 40) × (3 − 2) = 2.5",
                                             "  小孔径 d 30 一行：全深 H 40 为 3，全深 H 60 为 4",
                                             "    3 + (50 − 40) ÷ (60 − 40) × (4 − 3) = 3.5",
                                             "  沿小孔径 d：2.5 + (25 − 20) ÷ (30 − 20) × (3.5 − 2.5) = 3",
                                             "查“车台阶孔”表（行：大孔径 d1（mm）　列：全深 H（mm）　格内：分钟）",
                                             "  大孔径 d1 26 正是表中的一档，全深 H 50 介于 40～60 之间",
                                             "  大孔径 d1 26 一行：全深 H 40 为 2，全深 H 60 为 3",
                                             "    2 + (50 − 40) ÷ (60 − 40) × (3 − 2) = 2.5",
                                             "查“车台阶孔”表（行：大孔深 h（mm）　列：全深 H（mm）　格内：分钟）",
                                             "  大孔深 h 60 正是表中的一档，全深 H 50 介于 40～60 之间",
                                             "  大孔深 h 60 一行：全深 H 40 为 3，全深 H 60 为 4",
                                             "    3 + (50 − 40) ÷ (60 − 40) × (4 − 3) = 3.5",
                                             "表值 = (3 + 2.5 + 3.5) ÷ 3 = 3 分钟（三次查表的平均）",
                                             kTail1,
                                             "工时系数（车）1",
                                             "单件工时 = 表值 × 修正系数 × 工时系数 = 3 × 1 × 1 = 3 → 3 分钟（保留两位小数）",
                                         };
        // Below the first row: 0 at 0 and row 30's 2.5, 15 / 30 × 2.5.
        QTest::newRow("below the table") << request("车", "车外圆", {"15", "", "150", ""}) << "1.25"
                                         << QStringList{
                                                "工种 车　工步 1“车外圆”",
                                                "尺寸：直径 15 mm，长度 150 mm",
                                                "查“车外圆”表（行：直径 D（mm）　列：长度 L（mm）　格内：分钟）",
                                                "  直径 15 小于表中最小的 30，按比例缩小；长度 150 介于 100～200 之间",
                                                "  直径 30 一行：长度 100 为 2，长度 200 为 3",
                                                "    2 + (150 − 100) ÷ (200 − 100) × (3 − 2) = 2.5",
                                                "  沿直径：15 ÷ 30 × 2.5 = 1.25（按比例缩小）",
                                                "表值 1.25 分钟",
                                                kTail1,
                                                "工时系数（车）1",
                                                "单件工时 = 表值 × 修正系数 × 工时系数 = 1.25 × 1 × 1 = 1.25 → 1.25 分钟（保留两位小数）",
                                            };
        // Past the table on both axes: the last row's last cell, 4 × 250 /
        // 200 = 5, then × 60 / 50 = 6; Ra 6.3 takes 0.1 off.
        QTest::newRow("past the table") << [] {
            // A lambda is used because request() takes no roughness; this row needs Ra 6.3, whose
            // factor in the fixture is -0.1.
            TQueryRequest r = request("车", "车外圆", {"60", "", "250", ""});
            // With this roughness the correction is 1 + 0 − 0.1 = 0.9, so the extrapolated table
            // value 6 becomes 6 × 0.9 = 5.4.
            r.roughness = QStringLiteral("6.3");
            return r;
        }() << "5.4" << QStringList{
                                               "工种 车　工步 1“车外圆”",
                                               "尺寸：直径 60 mm，长度 250 mm",
                                               "查“车外圆”表（行：直径 D（mm）　列：长度 L（mm）　格内：分钟）",
                                               "  直径 60 大于表中最大的 50，按比例外推；长度 250 大于表中最大的 200，按比例外推",
                                               "  直径 50 一行：长度 200 为 4",
                                               "    250 ÷ 200 × 4 = 5（按比例外推）",
                                               "  沿直径：60 ÷ 50 × 5 = 6（按比例外推）",
                                               "表值 6 分钟",
                                               "修正系数 1 + 0（碳钢）− 0.1（Ra 6.3）= 0.9",
                                               "工时系数（车）1",
                                               "单件工时 = 表值 × 修正系数 × 工时系数 = 6 × 0.9 × 1 = 5.4 → 5.4 分钟（保留两位小数）",
                                           };
    }
    // Run with true returns the explanation lines as well; the result text and every line must
    // match exactly, including the rounding note at the end.
    void lines()
    {
        QFETCH(TQueryRequest, query);
        QFETCH(QString, result);
        QFETCH(QStringList, lines);
        const TQueryAnswer answer = runner.Run(query, true);
        // On failure, prints the runner's error instead of only the failed condition.
        QVERIFY2(answer.ok, qPrintable(answer.error));
        QCOMPARE(answer.result, result);
        QCOMPARE(answer.explain, lines);
    }

    // A size outside a table is named by its label, with the table's range
    // or its smallest entry, and what to do about it.
    void notices_data()
    {
        QTest::addColumn<TQueryRequest>("query");
        QTest::addColumn<QString>("notice");
        // 60 is above the table's largest diameter, so the notice gives the full 30～50 range of
        // diameters.
        QTest::newRow("diameter above") << request("车", "车外圆", {"60", "", "150", ""})
                                        << "注意：结果超出表的范围，是外推值（直径 60 超出“车外圆”表的 30～50），请核对尺寸";
        // 50 is below the smallest length column, so the notice names only that smallest value,
        // 100.
        QTest::newRow("length below") << request("车", "车外圆", {"40", "", "50", ""})
                                      << "注意：结果超出表的范围，是外推值（长度 50 小于“车外圆”表最小的 100），请核对尺寸";
        // The same wording is used for the second key of a table with two key columns: depth 5
        // against 2～4.
        QTest::newRow("depth of a three-way table above") << request("铣", "铣台阶", {"150", "15", "5", ""})
                                                          << "注意：结果超出表的范围，是外推值（深度 5 超出“铣台阶”表的 2～4），请核对尺寸";
        // Sizes inside every range give an empty notice.
        QTest::newRow("inside") << request("车", "车外圆", {"40", "", "150", ""}) << "";
    }
    // The explanation is switched off here; the notice about an out-of-range size is still filled
    // in.
    void notices()
    {
        QFETCH(TQueryRequest, query);
        QFETCH(QString, notice);
        const TQueryAnswer answer = runner.Run(query, false);
        QVERIFY2(answer.ok, qPrintable(answer.error));
        QCOMPARE(answer.notice, notice);
    }

    // The table beside the lines: captioned with what its rows, columns and
    // cells hold, its key columns headed the same way.
    void grids_data()
    {
        QTest::addColumn<QString>("process");
        QTest::addColumn<int>("item");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QStringList>("headers");
        QTest::newRow("grid") << "车" << 1 << "车外圆" << "行：直径 D（mm）　列：长度 L（mm）　格内：分钟"
                              << QStringList{"直径 D", "100", "200"};
        // The one-way table has no length columns, so its time column is headed 工时 and its caption
        // gives the unit of the time.
        QTest::newRow("list") << "车" << 18 << "车端面" << "行：直径 D（mm）　工时：分钟" << QStringList{"直径 D", "工时"};
        QTest::newRow("two keys") << "铣" << 2 << "铣台阶" << "行：宽度（mm）、深度（mm）　列：长度 L（mm）　格内：分钟"
                                  << QStringList{"宽度", "深度", "100", "200"};
        // The short stepped-shaft table is captioned by its 小径 d rows, while its headers still
        // name both key columns, D1 as 大径 D and D2 as 小径 d.
        QTest::newRow("short table") << "车" << 16 << "车台阶轴（短）"
                                     << "行：小径 d（mm）　列：台阶长 h（mm）　格内：分钟"
                                     << QStringList{"大径 D", "小径 d", "20", "40"};
    }
    // item is the work item's position, as in the "工步" numbers of the explanation lines: 1 for
    // 车外圆, 18 for 车端面, 2 for 铣台阶 and 16 for 车台阶轴.
    void grids()
    {
        QFETCH(QString, process);
        QFETCH(int, item);
        QFETCH(QString, table);
        QFETCH(QString, caption);
        QFETCH(QStringList, headers);
        // Dereferences the looked-up process directly, so each process key given in the data must
        // be found.
        const TWorkItem &row = WorkItemAt(*ProcessFromKey(process), item);
        // For item 16 the work item's own name is passed while the short table is the one read;
        // every other row passes the table name itself.
        const QString name = item == 16 ? QStringLiteral("车台阶轴") : table;
        const TTableGrid grid = ReadTableGrid(db.dm, table, {}, &row, name);
        QCOMPARE(grid.caption, caption);
        QCOMPARE(grid.headers, headers);
    }
};

QTEST_MAIN(TestExplainLines)
#include "tst_explain_lines.moc"

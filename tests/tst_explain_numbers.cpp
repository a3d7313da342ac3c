// The numbers of an explanation in their shortest form: a product whose
// last binary digits are noise (3.0475 × 1.2 is 3.6569999999999996 in
// binary) is shown as the decimal product, the value itself unchanged.

#include "support/FixtureDb.h"

#include "standards/QueryRequest.h"
#include "standards/ResultTail.h"
#include "ui/UnitExplain.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QTest>

namespace {

// One table row each: the base time, the material's and the roughness's
// coefficient and the lathe factor, and the product as worked out by hand.
struct TCase
{
    const char *name;
    double base, material, roughness, factor;
    const char *line;   // the line of the product, as the explanation must show it
    double value;       // the product, as the double the rounding gets
    const char *result; // rounded to two decimals
};

const TCase kCases[] = {
    {"3.0475 × 1.2", 3.0475, 0.2, 0, 1, "单件工时 = 表值 × 修正系数 × 工时系数 = 3.0475 × 1.2 × 1 = 3.657 → 3.66 分钟（保留两位小数）", 3.0475 * 1.2, "3.66"},
    {"2.65 × 1.15 × 1.2", 2.65, 0.15, 0, 1.2, "单件工时 = 表值 × 修正系数 × 工时系数 = 2.65 × 1.15 × 1.2 = 3.657 → 3.66 分钟（保留两位小数）", 1.2 * (2.65 * 1.15), "3.66"},
    {"2.3 × 1.1", 2.3, 0.1, 0, 1, "单件工时 = 表值 × 修正系数 × 工时系数 = 2.3 × 1.1 × 1 = 2.53 → 2.53 分钟（保留两位小数）", 2.3 * 1.1, "2.53"},
    {"a sum with noise of its own", 2.3, 0.2, -0.1, 1.3, "单件工时 = 表值 × 修正系数 × 工时系数 = 2.3 × 1.1 × 1.3 = 3.289 → 3.29 分钟（保留两位小数）",
     1.3 * (2.3 * (1.0 + 0.2 + -0.1)), "3.29"},
    {"five decimals", 3.0475, 0.3, 0.1, 1.3, "单件工时 = 表值 × 修正系数 × 工时系数 = 3.0475 × 1.4 × 1.3 = 5.54645 → 5.55 分钟（保留两位小数）",
     1.3 * (3.0475 * (1.0 + 0.3 + 0.1)), "5.55"},
};

QStringList fixture(const TCase &c)
{
    return {QStringLiteral("CREATE TABLE 车 (工步 TEXT)"), QStringLiteral("INSERT INTO 车 VALUES ('车外圆')"),
            QStringLiteral("CREATE TABLE 车外圆 (D REAL, \"10\" REAL, \"20\" REAL)"),
            QStringLiteral("INSERT INTO 车外圆 VALUES (10, %1, %1), (20, %1, %1)").arg(c.base, 0, 'g', 17),
            QStringLiteral("CREATE TABLE 材料系数 (工艺 TEXT, 材料 TEXT, 系数 REAL)"),
            QStringLiteral("INSERT INTO 材料系数 VALUES ('车', '钢', %1)").arg(c.material, 0, 'g', 17),
            QStringLiteral("CREATE TABLE 粗糙度系数 (粗糙度 TEXT, 系数 REAL)"),
            QStringLiteral("INSERT INTO 粗糙度系数 VALUES ('3.2', %1)").arg(c.roughness, 0, 'g', 17)};
}

TFactors factorOf(double factor)
{
    return [factor](TProcess) { return factor; };
}

} // namespace

class TestExplainNumbers : public QObject
{
    Q_OBJECT

private slots:
    void products_data()
    {
        QTest::addColumn<int>("index");
        for (int i = 0; i < int(std::size(kCases)); ++i)
            QTest::newRow(kCases[i].name) << i;
    }

    // The line the computation traces; the tarquill-query --explain lines
    // are the same lines.
    void products()
    {
        QFETCH(int, index);
        const TCase &c = kCases[index];
        // The case is one whose binary product has noise past 15 digits.
        QVERIFY(QString::number(c.value, 'g', 17) != QString::number(c.value, 'g', 15));
        FixtureDb db(fixture(c));
        QStringList lines;
        db.dm.Trace = [&lines](const QString &line) { lines << line; };
        TQueryState state;
        state.material = QStringLiteral("钢");
        const QString result = FinishResult(TProcess::Lathe, c.base, state, db.dm, factorOf(c.factor));
        db.dm.Trace = nullptr;
        QVERIFY2(lines.contains(QString::fromUtf8(c.line)), qPrintable(lines.join('\n')));
        // Only the text changed: the result is rounded as before.
        QCOMPARE(result, QString::fromLatin1(c.result));
    }

    // The explanation window shows the same shortest form.
    void explanationWindow_data() { products_data(); }
    void explanationWindow()
    {
        QFETCH(int, index);
        const TCase &c = kCases[index];
        FixtureDb db(fixture(c));
        TQueryRunner runner(db.dm, factorOf(c.factor));
        TQueryRequest request;
        request.process = QStringLiteral("车");
        request.item = QStringLiteral("1");
        request.inputs = {QStringLiteral("10"), QString(), QStringLiteral("10"), QString()};
        request.material = QStringLiteral("钢");
        const TQueryAnswer answer = runner.Run(request, true);
        QVERIFY2(answer.ok, qPrintable(answer.error));
        TfrmExplain explain(db.dm);
        explain.ShowAnswer(QStringLiteral("车 车外圆"), answer);
        const QStringList shown = explain.memLines->toPlainText().split(QLatin1Char('\n'));
        QVERIFY2(shown.contains(QString::fromUtf8(c.line)), qPrintable(shown.join('\n')));
        // No number in it carries binary noise.
        static const QRegularExpression noisy(QStringLiteral("\\d\\.\\d*(0000000|9999999)\\d"));
        QVERIFY2(!explain.memLines->toPlainText().contains(noisy), qPrintable(explain.memLines->toPlainText()));
    }
};

QTEST_MAIN(TestExplainNumbers)
#include "tst_explain_numbers.moc"

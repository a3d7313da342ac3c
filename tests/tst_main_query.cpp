// The main window's fields and queries driven as the user drives them:
// validation, the key filter, paste, Enter and Escape, queries that match
// RunQuery, the notice past a table's end and the errors.

#include "support/MainWindowSteps.h"
#include "support/WindowRig.h"

#include "standards/Computations.h"
#include "standards/InputLayouts.h"
#include "standards/WorkLists.h"
#include "ui/LabeledEdit.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <utility>

namespace {

// The standards of the queries through the window: each process's list
// ("车01", "车02", …), one small table per work item queried, whose cell at
// the typed sizes is a round figure, coefficients that do not cancel, and
// factors for 钳 and 镗.
QStringList queryStatements()
{
    QStringList s;
    const std::pair<const char *, int> lists[] = {{"车", 16}, {"钳", 1}, {"铣", 13}, {"刨", 1}, {"磨", 4}, {"镗", 1}};
    for (const auto &[key, count] : lists) {
        const QString table = QString::fromUtf8(key);
        s << QStringLiteral("CREATE TABLE \"%1\" (工步 TEXT)").arg(table);
        for (int i = 1; i <= count; ++i)
            s << QStringLiteral("INSERT INTO \"%1\" VALUES ('%1%2')").arg(table).arg(i, 2, 10, QLatin1Char('0'));
    }
    s << "CREATE TABLE 材料系数 (工艺 TEXT, 材料 TEXT, 系数 REAL)"
      << "INSERT INTO 材料系数 VALUES ('车','碳钢',0), ('车','不锈钢',0.4), ('车','合金钢',0.2), ('钳','铸铁',-0.2),"
         " ('铣','铸铁',-0.1), ('铣','合金钢',0.2), ('刨','碳钢',0), ('磨','碳钢',0), ('磨','淬火钢',0.3), ('镗','碳钢',0)"
      << "CREATE TABLE 粗糙度系数 (粗糙度 TEXT, 系数 REAL)"
      << "INSERT INTO 粗糙度系数 VALUES ('1.6', 0.1), ('3.2', 0)"
      << "CREATE TABLE 车螺纹系数 (螺纹 TEXT, 系数 REAL)"
      << "INSERT INTO 车螺纹系数 VALUES ('普通螺纹', 0), ('梯形螺纹', 0.6)"
      << "CREATE TABLE 注释 (工艺 TEXT, 注释 TEXT)"
      // Rows by D, columns by the length; the other cells tell a swapped row
      // and column apart.
      << "CREATE TABLE 车01 (D REAL, \"50\" REAL, \"100\" REAL)"
      << "INSERT INTO 车01 VALUES (50, 2, 4), (100, 6, 12)"
      << "CREATE TABLE 车13 (D REAL, \"30\" REAL)"
      << "INSERT INTO 车13 VALUES (10, 2.5), (20, 5)"
      << "CREATE TABLE \"车16（长）\" (D1 REAL, D2 REAL, \"100\" REAL)"
      << "INSERT INTO \"车16（长）\" VALUES (60, 40, 5)"
      << "CREATE TABLE \"车16（短）\" (D2 REAL, D1 REAL, \"30\" REAL)"
      << "INSERT INTO \"车16（短）\" VALUES (40, 60, 1)"
      << "CREATE TABLE 钳01 (D REAL, \"20\" REAL, \"40\" REAL)"
      << "INSERT INTO 钳01 VALUES (10, 2.5, 5), (20, 5, 10)"
      // Width, then depth; columns by the length.
      << "CREATE TABLE 铣02 (宽度 REAL, 深度 REAL, \"100\" REAL, \"200\" REAL)"
      << "INSERT INTO 铣02 VALUES (10, 5, 3, 6), (10, 10, 6, 12), (20, 5, 6, 12), (20, 10, 12, 24)"
      // Faces, then the width across flats; columns by the length.
      << "CREATE TABLE 铣13 (面数 REAL, 宽度 REAL, \"100\" REAL, \"200\" REAL)"
      << "INSERT INTO 铣13 VALUES (4, 20, 5, 10), (4, 40, 10, 20), (6, 20, 7, 14), (6, 40, 14, 28)"
      // Rows by the width, columns by the length.
      << "CREATE TABLE 刨01 (L REAL, \"100\" REAL, \"200\" REAL)"
      << "INSERT INTO 刨01 VALUES (50, 2, 4), (100, 4, 8)"
      << "CREATE TABLE 磨04 (D REAL, \"50\" REAL, \"100\" REAL)"
      << "INSERT INTO 磨04 VALUES (30, 5, 10), (60, 10, 20)"
      << "CREATE TABLE 镗01 (D REAL, \"60\" REAL, \"120\" REAL)"
      << "INSERT INTO 镗01 VALUES (50, 2, 4), (100, 4, 8)";
    return s;
}

} // namespace

class TestMainQuery : public QObject
{
    Q_OBJECT

private slots:
    void validation_data();
    void validation();
    void keyFilter_data();
    void keyFilter();
    void pasteIsNotFiltered();
    void enterChain_data();
    void enterChain();
    void escapeClearsLikeTheClearAction();
    void queryMatchesRunQuery_data();
    void queryMatchesRunQuery();
    void flatsTyped_data();
    void flatsTyped();
    void beyondTableNotice_data();
    void beyondTableNotice();
    void conversionErrorKeepsResult_data();
    void conversionErrorKeepsResult();
    void databaseErrorShown_data();
    void databaseErrorShown();
};

void TestMainQuery::validation_data()
{
    QTest::addColumn<int>("item");
    QTest::addColumn<QString>("values");
    QTest::addColumn<QString>("message"); // empty: the query runs
    QTest::addColumn<QString>("result");  // the result field's text after it
    QTest::newRow("prompt selected, all fields filled") << 0 << "50|50|50|50" << "请选择加工内容！" << "old";
    QTest::newRow("item 16, fourth field empty") << 16 << "60|40|100|" << "请输入加工尺寸！" << "old";
    QTest::newRow("item 16, first field empty") << 16 << "|40|100|20" << "请输入加工尺寸！" << "old";
    // 车外圆 D 50 at 100: 2.80 (handling by weight, tst_dbgolden), × (1 − 0.1 for 铸铁) = 2.52.
    QTest::newRow("item 1, hidden fields empty") << 1 << "50||100|" << "" << "2.52";
    // 车端面 D 80: 2·42/(397.89·0.2) = 1.0556 + aux 1.3 + handling 0.5 = 2.8556 × 1.08
    // = 3.08; × 0.9 = 2.772.
    QTest::newRow("item 18, third field hidden and empty") << 18 << "80|||" << "" << "2.77";
}

void TestMainQuery::validation()
{
    QFETCH(int, item);
    QFETCH(QString, values);
    QFETCH(QString, message);
    QFETCH(QString, result);
    WindowRig rig;
    rig.UseShippedDatabase();
    rig.Open();
    TfrmMain &frm = *rig.frm;
    if (item > 0)
        WindowRig::Pick(frm.cbWorks, item);
    WindowRig::Pick(frm.cbMaterial, 1);
    typeInto(frm, values);
    frm.leTimes->setText(QStringLiteral("old"));
    frm.bbtnQuery->click();
    if (message.isEmpty()) {
        QVERIFY2(rig.boxes.Messages().isEmpty(), qPrintable(rig.boxes.Texts().join('\n')));
    } else {
        QCOMPARE(rig.boxes.Texts(), QStringList{message});
        QCOMPARE(rig.boxes.Messages().at(0).caption, QStringLiteral("信息"));
        QCOMPARE(rig.boxes.Messages().at(0).owner, &frm);
    }
    QCOMPARE(frm.leTimes->text(), result);
}

void TestMainQuery::keyFilter_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    QTest::newRow("digits and a point") << "12.5" << "12.5";
    QTest::newRow("letters and blanks dropped") << "a1 b2" << "12";
    QTest::newRow("minus and points anywhere, any number") << "1-.2.-" << "1-.2.-";
    QTest::newRow("sign and exponent letters dropped") << "+1e5," << "15";
}

void TestMainQuery::keyFilter()
{
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    WindowRig rig;
    rig.UseFixture(fixtureStatements());
    rig.Open();
    for (TLabeledEdit *field : {rig.frm->leDataIn_1, rig.frm->leDataIn_4}) {
        QTest::keyClicks(field, typed);
        QCOMPARE(field->text(), kept);
    }
    QTest::keyClick(rig.frm->leDataIn_1, Qt::Key_Backspace);
    QCOMPARE(rig.frm->leDataIn_1->text(), kept.chopped(1));
}

void TestMainQuery::pasteIsNotFiltered()
{
    WindowRig rig;
    rig.UseFixture(fixtureStatements());
    rig.Open();
    rig.Activate();
    TfrmMain &frm = *rig.frm;
    frm.leDataIn_1->setFocus();
    QApplication::clipboard()->setText(QStringLiteral("1.2.3 x"));
    QVERIFY(frm.EditPaste->isEnabled());
    frm.EditPaste->trigger();
    QCOMPARE(frm.leDataIn_1->text(), QStringLiteral("1.2.3 x"));
    // Copy follows the selection of the focused field.
    QVERIFY(!frm.EditCopy->isEnabled());
    frm.leDataIn_1->selectAll();
    QVERIFY(frm.EditCopy->isEnabled());
    QApplication::clipboard()->clear();
    frm.EditCopy->trigger();
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("1.2.3 x"));
}

void TestMainQuery::enterChain_data()
{
    QTest::addColumn<int>("item");
    QTest::addColumn<QStringList>("chain"); // focus after each Enter, from leDataIn_1
    QTest::addColumn<QString>("result");    // 30 in every field, 铸铁 (× 0.9)
    // 车外圆 D 30 at 30: 1.82 + (1.99 − 1.82) × 5 / 25 = 1.854; × 0.9 = 1.6686.
    QTest::newRow("first and third shown") << 1 << QStringList({"leDataIn_3", "bbtnQuery"}) << "1.67";
    // 车台阶轴: long D1 30 at 30 (0.21363 + step share 0.08011 + aux 1.3 + handling
    // 0.5) × 1.08 = 2.26 plus short D2 30 at 30 (0.11394 + aux 1.25) × 1.08 = 1.47:
    // 3.73; × 0.9 = 3.357.
    QTest::newRow("four shown") << 16 << QStringList({"leDataIn_2", "leDataIn_3", "leDataIn_4", "bbtnQuery"})
                                << "3.36";
    // 车端面 D 30: (2·17/(1061.03·0.2) + 1.3 + 0.5) × 1.08 = 2.12; × 0.9 = 1.908.
    QTest::newRow("first alone") << 18 << QStringList({"bbtnQuery"}) << "1.91";
}

void TestMainQuery::enterChain()
{
    QFETCH(int, item);
    QFETCH(QStringList, chain);
    QFETCH(QString, result);
    WindowRig rig;
    rig.UseShippedDatabase();
    rig.Open();
    rig.Activate();
    TfrmMain &frm = *rig.frm;
    WindowRig::Pick(frm.cbMaterial, 1);
    WindowRig::Pick(frm.cbWorks, item);
    QCOMPARE(QApplication::focusWidget(), frm.leDataIn_1);
    for (const QString &next : chain) {
        QWidget *focus = QApplication::focusWidget();
        QTest::keyClicks(focus, QStringLiteral("30"));
        QTest::keyClick(focus, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget()->objectName(), next);
    }
    // Enter on the query button runs the query.
    QTest::keyClick(frm.bbtnQuery, Qt::Key_Return);
    QVERIFY2(rig.boxes.Messages().isEmpty(), qPrintable(rig.boxes.Texts().join('\n')));
    QCOMPARE(frm.leTimes->text(), result);
}

void TestMainQuery::escapeClearsLikeTheClearAction()
{
    // The same window state cleared once with the button, once with Escape.
    QStringList states;
    for (int round = 0; round < 2; ++round) {
        WindowRig rig;
        rig.UseShippedDatabase();
        rig.Open();
        rig.Activate();
        TfrmMain &frm = *rig.frm;
        WindowRig::Pick(frm.cbWorks, 13);
        typeInto(frm, QStringLiteral("20||30|"));
        WindowRig::Pick(frm.cbMaterial, 3);
        frm.cbCC->setCurrentIndex(1);
        frm.ckCC->setChecked(true);
        frm.ckXW->setChecked(true);
        frm.cbLatheLW->setCurrentIndex(3);
        frm.bbtnQuery->click();
        // 车外螺纹 D 20 at 30: 13 cuts each back with the spindle reversed,
        // 13·(2·36/(190.99·2.5) + 0.08) = 3.0003 + aux 1.26 + handling 0.5, × 1.08
        // = 5.14; × (1 + 0.2 合金钢 + 0.4 for 0.4 + 0.6 梯形螺纹 + 0.1 + 0.1) = 12.336.
        QCOMPARE(frm.leTimes->text(), QStringLiteral("12.34"));
        QVERIFY(!frm.imgWorks->pixmap().isNull());
        const QStringList note = frm.NoteLines();
        frm.leDataIn_3->setFocus();
        if (round == 0)
            frm.bbtnCancel->click();
        else
            QTest::keyClick(frm.leDataIn_3, Qt::Key_Escape);
        QCOMPARE(frm.cbWorks->currentIndex(), 0);
        QCOMPARE(frm.leDataIn_1->text(), QString());
        QCOMPARE(frm.leDataIn_3->text(), QString());
        QCOMPARE(frm.leTimes->text(), QString());
        QCOMPARE(frm.cbMaterial->currentIndex(), 1);
        QCOMPARE(frm.cbCC->currentText(), QStringLiteral("3.2"));
        QVERIFY(!frm.ckCC->isChecked());
        QVERIFY(!frm.ckXW->isChecked());
        QVERIFY(frm.imgWorks->pixmap().isNull());
        // Kept: the note, the layout, the thread box and its value.
        QCOMPARE(frm.NoteLines(), note);
        QCOMPARE(layoutOf(frm), QStringLiteral("M：|-|长度：|-"));
        QVERIFY(frm.cbLatheLW->isEnabled());
        QCOMPARE(frm.cbLatheLW->currentIndex(), 3);
        QVERIFY(rig.boxes.Messages().isEmpty());
        states << layoutOf(frm) + frm.cbMaterial->currentText();
    }
    QCOMPARE(states.at(0), states.at(1));
}

void TestMainQuery::queryMatchesRunQuery_data()
{
    QTest::addColumn<QString>("process");
    QTest::addColumn<int>("item");
    QTest::addColumn<QString>("values");
    QTest::addColumn<int>("material");
    QTest::addColumn<QString>("options"); // cc, xw, tk, zdk, angle30, thread=…, flats=…
    QTest::addColumn<QString>("minutes"); // worked out from queryStatements()
    // 车01 D 50 at 100: 4, × (1 + 0.4 不锈钢 + 0.1 size tolerance) = 6.
    QTest::newRow("lathe outer diameter") << "车" << 1 << "50||100|" << 2 << "cc" << "6";
    // 车13 D 20 at 30: 5, × (1 + 0.6 梯形螺纹) = 8.
    QTest::newRow("lathe thread, trapezoidal") << "车" << 13 << "20||30|" << 1 << "thread=梯形螺纹" << "8";
    // Long D1 60 at 100: 5, plus short D2 40 at 30: 1; × (1 + 0.2 合金钢 + 0.1 form tolerance) = 7.8.
    QTest::newRow("lathe stepped shaft") << "车" << 16 << "60|40|100|30" << 3 << "xw" << "7.8";
    // 钳01 D 10 at 20: 2.5, × (1 − 0.2 铸铁) × factor 1.2 = 2.4.
    QTest::newRow("fitter drilling") << "钳" << 1 << "10||20|" << 1 << "" << "2.4";
    // 铣02 width 10, depth 5, at 100: 3, × (1 + 0.2 合金钢 + 0.1 + 0.1) = 4.2.
    QTest::newRow("milling step") << "铣" << 2 << "100|10|5|" << 2 << "cc;xw" << "4.2";
    // 铣13 square, width 20 at 100: 5, × (1 − 0.1 铸铁) = 4.5; hexagon, width 30
    // at 200: 21, × (1 + 0.2 合金钢) = 25.2.
    QTest::newRow("milling square") << "铣" << 13 << "100||20|" << 1 << "" << "4.5";
    QTest::newRow("milling hexagon") << "铣" << 13 << "200||30|" << 2 << "flats=六方" << "25.2";
    // 刨01 width 100 at 200: 8, × (1 + 0.3) = 10.4, or × (1 − 0.2) = 6.4.
    QTest::newRow("planing, r≤30") << "刨" << 1 << "200||100|" << 1 << "angle30" << "10.4";
    QTest::newRow("planing, r≤19") << "刨" << 1 << "200||100|" << 1 << "" << "6.4";
    // 磨04 D 30 at 50: 5, × (1 + 0.3 淬火钢 + 0.2 through hole) = 7.5, or + 0.4 tapered: 8.5.
    QTest::newRow("grinding bore, through hole") << "磨" << 4 << "30||50|" << 2 << "tk" << "7.5";
    QTest::newRow("grinding bore, tapered") << "磨" << 4 << "30||50|" << 2 << "zdk" << "8.5";
    // 镗01 D 50 at 60: 2, × (1 + 0.1) × factor 1.5 = 3.3.
    QTest::newRow("boring") << "镗" << 1 << "50||60|" << 1 << "cc" << "3.3";
}

void TestMainQuery::queryMatchesRunQuery()
{
    QFETCH(QString, process);
    QFETCH(int, item);
    QFETCH(QString, values);
    QFETCH(int, material);
    QFETCH(QString, options);
    QFETCH(QString, minutes);
    WindowRig rig;
    rig.UseFixture(queryStatements());
    rig.WriteConfig(QStringLiteral("[config]\nDBdata=1\n钳=1.2\n镗=1.5\n"));
    rig.Open();
    TfrmMain &frm = *rig.frm;
    const TProcess p = *ProcessFromKey(process);

    // Through the window, as the user does it.
    processAction(frm, process)->trigger();
    WindowRig::Pick(frm.cbWorks, item);
    typeInto(frm, values);
    WindowRig::Pick(frm.cbMaterial, material);
    for (const QString &option : options.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        if (option == QLatin1String("cc")) QTest::mouseClick(frm.ckCC, Qt::LeftButton);
        else if (option == QLatin1String("xw")) QTest::mouseClick(frm.ckXW, Qt::LeftButton);
        else if (option == QLatin1String("tk")) QTest::mouseClick(frm.ckGrinderTK, Qt::LeftButton);
        else if (option == QLatin1String("zdk")) QTest::mouseClick(frm.ckGrinderZDK, Qt::LeftButton);
        else if (option == QLatin1String("angle30")) QTest::mouseClick(frm.rbPlanerAngle30, Qt::LeftButton);
        else if (option.startsWith(QLatin1String("thread="))) frm.cbLatheLW->setCurrentText(option.mid(7));
        else if (option.startsWith(QLatin1String("flats="))) frm.cbMillingSLF->setCurrentText(option.mid(6));
    }
    QTest::mouseClick(frm.bbtnQuery, Qt::LeftButton);
    QVERIFY2(rig.boxes.Messages().isEmpty(), qPrintable(rig.boxes.Texts().join('\n')));
    QCOMPARE(frm.leTimes->text(), minutes);
    QVERIFY(frm.lblBeyond->isHidden());

    // The same query built by hand, without the window.
    TQueryState state;
    state.itemIndex = item;
    state.itemText = ReadWorkItems(*rig.dm, process).at(item - 1);
    ApplyInputLayout(p, item, state);
    const QStringList parts = values.split(QLatin1Char('|'));
    for (int i = 0; i < 4; ++i)
        state.inputs[i] = parts.value(i);
    state.material = ReadMaterials(*rig.dm, process).at(material - 1);
    for (const QString &option : options.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        if (option == QLatin1String("cc")) state.sizeTolerance = true;
        else if (option == QLatin1String("xw")) state.formTolerance = true;
        else if (option == QLatin1String("tk")) state.throughHole = true;
        else if (option == QLatin1String("zdk")) state.taperedHole = true;
        else if (option == QLatin1String("angle30")) state.angle19Checked = false;
        else if (option.startsWith(QLatin1String("thread="))) state.thread = option.mid(7);
        else if (option.startsWith(QLatin1String("flats="))) state.flats = option.mid(6);
    }
    const TQueryOutcome expected = RunQuery(p, state, *rig.dm, FactorsOf(rig.Settings()));
    QVERIFY(expected.result);
    QCOMPARE(*expected.result, minutes);
}

// The square/hexagon box takes typed text: a choice typed is that choice,
// anything else is refused, naming the box and its choices, and nothing is
// computed.
void TestMainQuery::flatsTyped_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message"); // empty: the query runs
    QTest::addColumn<QString>("result");
    // 铣13 hexagon, width 20 at 100: 7, × 0.9 (铸铁).
    QTest::newRow("六方 typed") << "六方" << "" << "6.3";
    QTest::newRow("another shape") << "八方" << "四六方选择“八方”不是可选的值，请选择“四方”或“六方”！" << "old";
    QTest::newRow("nothing") << "" << "四六方选择“”不是可选的值，请选择“四方”或“六方”！" << "old";
}

void TestMainQuery::flatsTyped()
{
    QFETCH(QString, typed);
    QFETCH(QString, message);
    QFETCH(QString, result);
    WindowRig rig;
    rig.UseFixture(queryStatements());
    rig.Open();
    TfrmMain &frm = *rig.frm;
    frm.acMilling->trigger();
    WindowRig::Pick(frm.cbWorks, 13);
    WindowRig::Pick(frm.cbMaterial, 1);
    typeInto(frm, QStringLiteral("100||20|"));
    frm.cbMillingSLF->lineEdit()->clear();
    typeText(frm.cbMillingSLF->lineEdit(), typed);
    frm.leTimes->setText(QStringLiteral("old"));
    frm.bbtnQuery->click();
    if (message.isEmpty()) {
        QVERIFY2(rig.boxes.Messages().isEmpty(), qPrintable(rig.boxes.Texts().join('\n')));
    } else {
        QCOMPARE(rig.boxes.Texts(), QStringList{message});
        QCOMPARE(rig.boxes.Messages().at(0).caption, QStringLiteral("信息"));
    }
    QCOMPARE(frm.leTimes->text(), result);
}

void TestMainQuery::beyondTableNotice_data()
{
    QTest::addColumn<QString>("values");
    QTest::addColumn<bool>("beyond");
    QTest::addColumn<QString>("result");
    // 车外圆 D 50 at 100: 2.80 × 0.9 (铸铁).
    QTest::newRow("inside the table: no notice") << "50||100|" << false << "2.52";
    // At 1000, the last column: (10.5139 + 1.0 + handling 1.2 for 15.4 kg) × 1.08
    // = 13.73, scaled to 100000: 1373; × 0.9.
    QTest::newRow("length past the table: result and notice") << "50||100000|" << true << "1235.7";
}

void TestMainQuery::beyondTableNotice()
{
    QFETCH(QString, values);
    QFETCH(bool, beyond);
    QFETCH(QString, result);
    WindowRig rig;
    rig.UseShippedDatabase();
    rig.Open();
    TfrmMain &frm = *rig.frm;
    WindowRig::Pick(frm.cbWorks, 1);
    WindowRig::Pick(frm.cbMaterial, 1);
    typeInto(frm, values);
    frm.bbtnQuery->click();
    QCOMPARE(frm.leTimes->text(), result);
    // A notice beside the result, not a message box.
    QVERIFY2(rig.boxes.Messages().isEmpty(), qPrintable(rig.boxes.Texts().join('\n')));
    QCOMPARE(!frm.lblBeyond->isHidden(), beyond);
    if (beyond) {
        QCOMPARE(frm.lblBeyond->toolTip(),
                 QStringLiteral("注意：结果超出表的范围，是外推值（长度 100000 超出“车外圆”表的 10～1000），请核对尺寸"));
        QCOMPARE(frm.leTimes->toolTip(), frm.lblBeyond->toolTip());
        QCOMPARE(frm.sbrHint[0]->text(), frm.lblBeyond->toolTip());
        // The clear action takes the mark away with the result.
        frm.bbtnCancel->click();
        QVERIFY(frm.lblBeyond->isHidden());
    }
}

void TestMainQuery::conversionErrorKeepsResult_data()
{
    QTest::addColumn<QString>("pasted");
    QTest::newRow("two points") << "1.2.3";
    QTest::newRow("a lone minus") << "-";
    QTest::newRow("minus after the digits") << "12-";
    QTest::newRow("a blank") << " ";
    QTest::newRow("letters") << "abc";
}

void TestMainQuery::conversionErrorKeepsResult()
{
    QFETCH(QString, pasted);
    WindowRig rig;
    rig.UseShippedDatabase();
    rig.Open();
    rig.Activate();
    TfrmMain &frm = *rig.frm;
    WindowRig::Pick(frm.cbWorks, 1);
    WindowRig::Pick(frm.cbMaterial, 1);
    typeInto(frm, QStringLiteral("50||100|"));
    frm.bbtnQuery->click();
    // 车外圆 D 50 at 100: 2.80 × 0.9 (铸铁).
    const QString result = QStringLiteral("2.52");
    QCOMPARE(frm.leTimes->text(), result);
    frm.leDataIn_1->clear();
    frm.leDataIn_1->setFocus();
    QApplication::clipboard()->setText(pasted);
    frm.EditPaste->trigger();
    QCOMPARE(frm.leDataIn_1->text(), pasted);
    frm.bbtnQuery->click();
    QCOMPARE(rig.boxes.Texts(), QStringList{QStringLiteral("直径：“%1”不是有效的数字！").arg(pasted)});
    QCOMPARE(rig.boxes.Messages().at(0).icon, QMessageBox::Critical);
    QCOMPARE(frm.leTimes->text(), result);
    QVERIFY(frm.isVisible());
}

void TestMainQuery::databaseErrorShown_data()
{
    QTest::addColumn<QString>("drop");
    QTest::addColumn<QString>("action"); // what the user does
    QTest::addColumn<QString>("named");  // the table or column the message names
    QTest::newRow("no note table: picking an item") << "DROP TABLE 注释" << "pick" << "注释";
    QTest::newRow("no material table: changing the process") << "DROP TABLE 材料系数" << "process" << "材料系数";
    QTest::newRow("no work-item table: changing the process") << "DROP TABLE 钳" << "process" << "钳";
    QTest::newRow("no standards table: querying") << "" << "query" << "车01";
}

void TestMainQuery::databaseErrorShown()
{
    QFETCH(QString, drop);
    QFETCH(QString, action);
    QFETCH(QString, named);
    WindowRig rig;
    QStringList statements = fixtureStatements();
    if (!drop.isEmpty())
        statements << drop;
    rig.UseFixture(statements);
    rig.Open();
    TfrmMain &frm = *rig.frm;
    rig.boxes.Clear(); // a missing material table is already told at the first show
    frm.leTimes->setText(QStringLiteral("4.5"));
    if (action == QLatin1String("pick")) {
        WindowRig::Pick(frm.cbWorks, 1);
    } else if (action == QLatin1String("process")) {
        frm.acLocksmith->trigger();
    } else {
        WindowRig::Pick(frm.cbWorks, 1);
        WindowRig::Pick(frm.cbMaterial, 1);
        typeInto(frm, QStringLiteral("50||100|"));
        frm.bbtnQuery->click();
    }
    QCOMPARE(rig.boxes.Texts(), QStringList{QStringLiteral("标准数据库有误：没有表“%1”").arg(named)});
    QCOMPARE(frm.leTimes->text(), QStringLiteral("4.5"));
}

QTEST_MAIN(TestMainQuery)
#include "tst_main_query.moc"

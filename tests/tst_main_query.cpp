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
#include <QPushButton>
#include <QRadioButton>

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
    QTest::newRow("prompt selected, all fields filled") << 0 << "50|50|50|50" << "请选择加工内容！";
    QTest::newRow("item 16, fourth field empty") << 16 << "60|40|100|" << "请输入加工尺寸！";
    QTest::newRow("item 16, first field empty") << 16 << "|40|100|20" << "请输入加工尺寸！";
    QTest::newRow("item 1, hidden fields empty") << 1 << "50||100|" << "";
    QTest::newRow("item 18, third field hidden and empty") << 18 << "50|||" << "";
}

void TestMainQuery::validation()
{
    QFETCH(int, item);
    QFETCH(QString, values);
    QFETCH(QString, message);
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
        QVERIFY(frm.leTimes->text() != QStringLiteral("old"));
    } else {
        QCOMPARE(rig.boxes.Texts(), QStringList{message});
        QCOMPARE(rig.boxes.Messages().at(0).caption, QStringLiteral("信息"));
        QCOMPARE(rig.boxes.Messages().at(0).owner, &frm);
        QCOMPARE(frm.leTimes->text(), QStringLiteral("old"));
    }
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
    QTest::newRow("first and third shown") << 1 << QStringList({"leDataIn_3", "bbtnQuery"});
    QTest::newRow("four shown") << 16 << QStringList({"leDataIn_2", "leDataIn_3", "leDataIn_4", "bbtnQuery"});
    QTest::newRow("first alone") << 18 << QStringList({"bbtnQuery"});
}

void TestMainQuery::enterChain()
{
    QFETCH(int, item);
    QFETCH(QStringList, chain);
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
    QVERIFY(!frm.leTimes->text().isEmpty());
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
        QVERIFY(!frm.leTimes->text().isEmpty());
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
    QTest::addColumn<QString>("options"); // cc, xw, tk, zdk, angle30, thread=…
    QTest::newRow("lathe outer diameter") << "车" << 1 << "50||100|" << 2 << "cc";
    QTest::newRow("lathe thread, trapezoidal") << "车" << 13 << "20||30|" << 1 << "thread=梯形螺纹";
    QTest::newRow("lathe stepped shaft") << "车" << 16 << "60|40|100|30" << 3 << "xw";
    QTest::newRow("fitter drilling") << "钳" << 1 << "10||20|" << 1 << "";
    QTest::newRow("milling step") << "铣" << 2 << "100|10|5|" << 2 << "cc;xw";
    QTest::newRow("planing, r≤30") << "刨" << 1 << "200||100|" << 1 << "angle30";
    QTest::newRow("planing, r≤19") << "刨" << 1 << "200||100|" << 1 << "";
    QTest::newRow("grinding bore, through hole") << "磨" << 4 << "30||50|" << 2 << "tk";
    QTest::newRow("grinding bore, tapered") << "磨" << 4 << "30||50|" << 2 << "zdk";
    QTest::newRow("boring") << "镗" << 1 << "50||60|" << 1 << "cc";
}

void TestMainQuery::queryMatchesRunQuery()
{
    QFETCH(QString, process);
    QFETCH(int, item);
    QFETCH(QString, values);
    QFETCH(int, material);
    QFETCH(QString, options);
    WindowRig rig;
    rig.UseShippedDatabase();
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
    }
    QTest::mouseClick(frm.bbtnQuery, Qt::LeftButton);
    QVERIFY2(rig.boxes.Messages().isEmpty(), qPrintable(rig.boxes.Texts().join('\n')));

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
    }
    const TQueryOutcome expected = RunQuery(p, state, *rig.dm, FactorsOf(rig.Settings()));
    QVERIFY(expected.result);
    QCOMPARE(frm.leTimes->text(), *expected.result);
}

void TestMainQuery::beyondTableNotice_data()
{
    QTest::addColumn<QString>("values");
    QTest::addColumn<bool>("beyond");
    QTest::newRow("inside the table: no notice") << "50||100|" << false;
    QTest::newRow("length past the table: result and notice") << "50||100000|" << true;
}

void TestMainQuery::beyondTableNotice()
{
    QFETCH(QString, values);
    QFETCH(bool, beyond);
    WindowRig rig;
    rig.UseShippedDatabase();
    rig.Open();
    TfrmMain &frm = *rig.frm;
    WindowRig::Pick(frm.cbWorks, 1);
    WindowRig::Pick(frm.cbMaterial, 1);
    typeInto(frm, values);
    frm.bbtnQuery->click();
    QVERIFY(!frm.leTimes->text().isEmpty());
    // A notice beside the result, not a message box.
    QVERIFY2(rig.boxes.Messages().isEmpty(), qPrintable(rig.boxes.Texts().join('\n')));
    QCOMPARE(!frm.lblBeyond->isHidden(), beyond);
    if (beyond) {
        QVERIFY2(frm.lblBeyond->toolTip().contains(QStringLiteral("外推")), qPrintable(frm.lblBeyond->toolTip()));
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
    const QString result = frm.leTimes->text();
    QVERIFY(!result.isEmpty());
    frm.leDataIn_1->clear();
    frm.leDataIn_1->setFocus();
    QApplication::clipboard()->setText(pasted);
    frm.EditPaste->trigger();
    QCOMPARE(frm.leDataIn_1->text(), pasted);
    frm.bbtnQuery->click();
    QCOMPARE(rig.boxes.Messages().size(), 1);
    QVERIFY2(rig.boxes.Texts().at(0).contains(pasted.trimmed()), qPrintable(rig.boxes.Texts().at(0)));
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
    QCOMPARE(rig.boxes.Messages().size(), 1);
    QVERIFY2(rig.boxes.Texts().at(0).contains(named), qPrintable(rig.boxes.Texts().at(0)));
    QCOMPARE(frm.leTimes->text(), QStringLiteral("4.5"));
}

QTEST_MAIN(TestMainQuery)
#include "tst_main_query.moc"

// The main window driven as the user drives it: lists, layouts, the note,
// validation, keys, the clear action, queries and errors.

#include "support/WindowRig.h"

#include "base/Errors.h"
#include "standards/Computations.h"
#include "standards/InputLayouts.h"
#include "standards/WorkLists.h"
#include "ui/LabeledEdit.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QGroupBox>
#include <QToolBar>

namespace {

// Work items named after their process and position, so a layout test can
// reach any index; a few notes; materials of several processes interleaved.
QStringList fixtureStatements()
{
    QStringList s;
    const std::pair<const char *, int> processes[] = {{"车", 25}, {"钳", 17}, {"铣", 14}, {"刨", 11}, {"磨", 8}};
    for (const auto &[key, count] : processes) {
        const QString table = QString::fromUtf8(key);
        s << QStringLiteral("CREATE TABLE \"%1\" (工步 TEXT)").arg(table);
        for (int i = 1; i <= count; ++i)
            s << QStringLiteral("INSERT INTO \"%1\" VALUES ('%1%2')").arg(table).arg(i, 2, 10, QLatin1Char('0'));
    }
    // Boring: a null name, and names no file can have.
    s << QStringLiteral("CREATE TABLE 镗 (工步 TEXT)")
      << QStringLiteral("INSERT INTO 镗 VALUES ('镗/孔'), (NULL), ('镗?孔')");
    s << QStringLiteral("CREATE TABLE 材料系数 (工艺 TEXT, 材料 TEXT, 系数 REAL)")
      << QStringLiteral("INSERT INTO 材料系数 VALUES ('车','碳钢',0), ('钳','铸铁',-0.1), ('车','铸铁',-0.1), "
                        "('铣','铝锌合金',-0.4), ('车','合金钢',0.2)");
    s << QStringLiteral("CREATE TABLE 粗糙度系数 (粗糙度 TEXT, 系数 REAL)")
      << QStringLiteral("INSERT INTO 粗糙度系数 VALUES ('3.2', 0)");
    s << QStringLiteral("CREATE TABLE 注释 (工艺 TEXT, 注释 TEXT)")
      << QStringLiteral("INSERT INTO 注释 VALUES ('车01','甲；乙；丙'), ('车02','无分号'), ('车03','；'), "
                        "('车04','甲；乙；'), ('车05','a;b'), ('车06','第一条'), ('车06','第二条')");
    return s;
}

QStringList listOf(const QComboBox *box)
{
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    return items;
}

QAction *processAction(TfrmMain &frm, const QString &key)
{
    for (QAction *a : frm.ProcessActions->actions()) {
        if (a->data().toString() == key)
            return a;
    }
    qFatal("no process action %s", qPrintable(key));
}

// "直径：|-|长度：|-": the four fields' labels, "-" for a hidden field.
QString layoutOf(TfrmMain &frm)
{
    QStringList parts;
    for (TLabeledEdit *edit : frm.Inputs())
        parts << (edit->isHidden() ? QStringLiteral("-") : edit->EditLabel()->text());
    return parts.join(QLatin1Char('|'));
}

void typeInto(TfrmMain &frm, const QString &values)
{
    const QStringList parts = values.split(QLatin1Char('|'));
    const auto fields = frm.Inputs();
    for (int i = 0; i < 4; ++i) {
        fields[i]->clear();
        if (i < parts.size() && !parts[i].isEmpty())
            QTest::keyClicks(fields[i], parts[i]);
    }
}

void writeBitmap(const QString &path)
{
    QImage image(30, 20, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QVERIFY(image.save(path, "BMP"));
}

// The fixture with a picture for one lathe item, that item picked.
void openWithPicture(WindowRig &rig, int item)
{
    rig.UseFixture(fixtureStatements());
    QVERIFY(QDir(rig.dir.path()).mkdir(QStringLiteral("img")));
    writeBitmap(rig.dir.filePath(QStringLiteral("img/车%1.bmp").arg(item, 2, 10, QLatin1Char('0'))));
    rig.Open();
    WindowRig::Pick(rig.frm->cbWorks, item);
}

} // namespace

class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    void actionsAndMenus();
    void listsPerProcess_data();
    void listsPerProcess();
    void promptChangesNothing();
    void processChangeKeepsInputs();
    void layouts_data();
    void layouts();
    void noteSplit_data();
    void noteSplit();
    void pictures_data();
    void pictures();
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
    void optionControls_data();
    void optionControls();
    void hintsInStatusBar();
    void hoverBevels();
};

void TestMainWindow::actionsAndMenus()
{
    WindowRig rig;
    rig.UseFixture(fixtureStatements());
    rig.Open();
    TfrmMain &frm = *rig.frm;
    QCOMPARE(frm.windowTitle(), QStringLiteral("Tarquill - Brenvik"));
    QCOMPARE(frm.size(), QSize(532, 444));
    QVERIFY(frm.acLathe->isChecked());
    QVERIFY(frm.ProcessActions->isExclusive());
    // The same six actions in the left tool bar and in the process menu.
    QMenu *processMenu = nullptr;
    QStringList menus;
    for (QAction *m : frm.menuBar()->actions()) {
        menus << m->text();
        if (m->text() == QStringLiteral("工艺(&T)"))
            processMenu = m->menu();
    }
    QCOMPARE(menus, QStringList({"文件(&F)", "编辑(&E)", "工艺(&T)", "工具(&O)", "帮助(&H)"}));
    QVERIFY(processMenu);
    QCOMPARE(processMenu->actions(), frm.ProcessActions->actions());
    QCOMPARE(frm.tbProcess->actions(), frm.ProcessActions->actions());
    QStringList menuTexts, barTexts;
    for (QAction *a : frm.ProcessActions->actions()) {
        menuTexts << a->text();
        barTexts << a->iconText();
    }
    QCOMPARE(menuTexts, QStringList({"车(&U)", "钳(&V)", "铣(&W)", "刨(&X)", "磨(&Y)", "镗(&Z)"}));
    QCOMPARE(barTexts, QStringList({"  车", "  钳", "  铣", "  刨", "  磨", "  镗"}));
    QCOMPARE(frm.EditCopy->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_C));
    QCOMPARE(frm.EditPaste->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_V));
    QList<QAction *> bar;
    for (QAction *a : frm.tbStandard->actions()) {
        if (!a->isSeparator())
            bar << a;
    }
    QCOMPARE(bar, QList<QAction *>({frm.fileQuery, frm.EditClear, frm.acAddToSheet, frm.EditCopy, frm.EditPaste,
                                    frm.OptionSetting, frm.acSheet, frm.HelpContents1, frm.acHelpAbout, frm.FileExit}));
    // Choosing from the menu has the tool bar's effect.
    processMenu->actions().at(1)->trigger();
    QVERIFY(frm.acLocksmith->isChecked());
    QCOMPARE(frm.cbWorks->itemText(1), QStringLiteral("钳01"));
    QVERIFY(rig.boxes.Messages().isEmpty());
}

void TestMainWindow::listsPerProcess_data()
{
    QTest::addColumn<QString>("process");
    QTest::addColumn<int>("items");
    QTest::addColumn<QString>("firstItem");
    QTest::addColumn<QStringList>("materials");
    QTest::newRow("lathe: three materials in stored order")
        << "车" << 25 << "车01" << QStringList({"选择加工材料", "碳钢", "铸铁", "合金钢"});
    QTest::newRow("fitter: its own material only") << "钳" << 17 << "钳01" << QStringList({"选择加工材料", "铸铁"});
    QTest::newRow("planing: no material rows") << "刨" << 11 << "刨01" << QStringList({"选择加工材料"});
    QTest::newRow("boring: a null name is an empty item")
        << "镗" << 3 << "镗/孔" << QStringList({"选择加工材料"});
}

void TestMainWindow::listsPerProcess()
{
    QFETCH(QString, process);
    QFETCH(int, items);
    QFETCH(QString, firstItem);
    QFETCH(QStringList, materials);
    WindowRig rig;
    rig.UseFixture(fixtureStatements());
    rig.Open();
    TfrmMain &frm = *rig.frm;
    // The lathe lists are there as soon as the window shows.
    QCOMPARE(frm.cbWorks->count(), 26);
    processAction(frm, process)->trigger();
    QCOMPARE(frm.cbWorks->count(), items + 1);
    QCOMPARE(frm.cbWorks->currentIndex(), 0);
    QCOMPARE(frm.cbWorks->itemText(0), QStringLiteral("请选择加工内容"));
    QCOMPARE(frm.cbWorks->itemText(1), firstItem);
    QCOMPARE(listOf(frm.cbMaterial), materials);
    QCOMPARE(frm.cbMaterial->currentIndex(), 0);
    if (process == QStringLiteral("镗"))
        QCOMPARE(frm.cbWorks->itemText(2), QString());
    QVERIFY(rig.boxes.Messages().isEmpty());
}

void TestMainWindow::promptChangesNothing()
{
    WindowRig rig;
    openWithPicture(rig, 16);
    TfrmMain &frm = *rig.frm;
    frm.MemNote->setPlainText(QStringLiteral("备注：\n\n手写"));
    const QString layout = layoutOf(frm);
    WindowRig::Pick(frm.cbWorks, 0);
    QVERIFY(!frm.imgWorks->pixmap().isNull());
    QCOMPARE(frm.MemNote->toPlainText(), QStringLiteral("备注：\n\n手写"));
    QCOMPARE(layoutOf(frm), layout);
}

void TestMainWindow::processChangeKeepsInputs()
{
    WindowRig rig;
    openWithPicture(rig, 1);
    TfrmMain &frm = *rig.frm;
    QVERIFY(!frm.imgWorks->pixmap().isNull());
    QVERIFY(!frm.MemNote->toPlainText().isEmpty());
    typeInto(frm, QStringLiteral("12|-|34|"));
    frm.ckCC->setChecked(true);
    frm.leTimes->setText(QStringLiteral("7.25"));
    frm.acMilling->trigger();
    QVERIFY(frm.imgWorks->pixmap().isNull());
    QCOMPARE(frm.MemNote->toPlainText(), QString());
    QCOMPARE(frm.leDataIn_1->text(), QStringLiteral("12"));
    QCOMPARE(frm.leDataIn_3->text(), QStringLiteral("34"));
    QCOMPARE(layoutOf(frm), QStringLiteral("直径：|-|长度：|-"));
    QVERIFY(frm.ckCC->isChecked());
    QCOMPARE(frm.leTimes->text(), QStringLiteral("7.25"));
}

void TestMainWindow::layouts_data()
{
    QTest::addColumn<QString>("process");
    QTest::addColumn<int>("previous"); // 0: the first pick
    QTest::addColumn<int>("item");
    QTest::addColumn<QString>("layout");
    QTest::addColumn<bool>("thread");
    QTest::newRow("lathe 13 after 16: thread enabled") << "车" << 16 << 13 << "M：|-|长度：|-" << true;
    QTest::newRow("lathe 16 after 13: four fields, thread off") << "车" << 13 << 16 << "D：|d：|H：|h：" << false;
    QTest::newRow("lathe 18: one field") << "车" << 0 << 18 << "直径：|-|-|-" << false;
    QTest::newRow("lathe 21 keeps 17's fields") << "车" << 17 << 21 << "d：|d1：|H：|h：" << false;
    QTest::newRow("lathe 21 after 13 still disables the thread") << "车" << 13 << 21 << "M：|-|长度：|-" << false;
    QTest::newRow("lathe 22: default row") << "车" << 16 << 22 << "直径：|-|长度：|-" << false;
    QTest::newRow("fitter 6: first field alone") << "钳" << 0 << 6 << "直径：|-|-|-" << false;
    QTest::newRow("fitter 11: label without colon") << "钳" << 0 << 11 << "长度|-|-|-" << false;
    QTest::newRow("fitter 16: no change") << "钳" << 11 << 16 << "长度|-|-|-" << false;
    QTest::newRow("milling 11: lower right only") << "铣" << 0 << 11 << "圆弧半径：|-|厚度：|中心角：" << false;
    QTest::newRow("milling 13: default row") << "铣" << 11 << 13 << "长度：|-|宽度：|-" << false;
    QTest::newRow("planing 4: three fields") << "刨" << 0 << 4 << "长度：|宽度：|高度：|-" << false;
    QTest::newRow("planing 10: default row") << "刨" << 4 << 10 << "长度：|-|宽度：|-" << false;
    QTest::newRow("grinding 5") << "磨" << 0 << 5 << "孔径：|-|外径：|-" << false;
    QTest::newRow("grinding 7: no change") << "磨" << 2 << 7 << "长度：|宽度：|高度：|-" << false;
    QTest::newRow("boring: one layout for all") << "镗" << 0 << 3 << "直径：|-|长度：|-" << false;
}

void TestMainWindow::layouts()
{
    QFETCH(QString, process);
    QFETCH(int, previous);
    QFETCH(int, item);
    QFETCH(QString, layout);
    QFETCH(bool, thread);
    WindowRig rig;
    rig.UseFixture(fixtureStatements());
    rig.Open();
    TfrmMain &frm = *rig.frm;
    if (process != QStringLiteral("车"))
        processAction(frm, process)->trigger();
    // A value typed into a field survives it being hidden and shown again.
    typeInto(frm, QStringLiteral("1|2|3|4"));
    if (previous > 0)
        WindowRig::Pick(frm.cbWorks, previous);
    WindowRig::Pick(frm.cbWorks, item);
    QCOMPARE(layoutOf(frm), layout);
    QCOMPARE(frm.cbLatheLW->isEnabled(), thread);
    QCOMPARE(frm.lblLW->isEnabled(), thread);
    QCOMPARE(frm.leDataIn_2->text(), QStringLiteral("2"));
    QCOMPARE(frm.leDataIn_4->text(), QStringLiteral("4"));
    // Boring items whose names are no file names: no picture and no message.
    QVERIFY(rig.boxes.Messages().isEmpty());
}

void TestMainWindow::noteSplit_data()
{
    QTest::addColumn<int>("item");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("three parts") << 1 << QStringList({"备注：", "", "甲；", "", "乙；", "", "丙"});
    QTest::newRow("no full-width semicolon") << 2 << QStringList({"备注：", "", "无分号"});
    QTest::newRow("a lone semicolon") << 3 << QStringList({"备注：", "", "；", ""});
    QTest::newRow("ends with a semicolon") << 4 << QStringList({"备注：", "", "甲；", "", "乙；", ""});
    QTest::newRow("ASCII semicolons do not split") << 5 << QStringList({"备注：", "", "a;b"});
    QTest::newRow("first matching row only") << 6 << QStringList({"备注：", "", "第一条"});
    QTest::newRow("no note row") << 7 << QStringList({"备注：", ""});
}

void TestMainWindow::noteSplit()
{
    QFETCH(int, item);
    QFETCH(QStringList, lines);
    WindowRig rig;
    rig.UseFixture(fixtureStatements());
    rig.Open();
    WindowRig::Pick(rig.frm->cbWorks, item);
    QCOMPARE(rig.frm->NoteLines(), lines);
}

void TestMainWindow::pictures_data()
{
    QTest::addColumn<QByteArray>("content"); // empty: no file
    QTest::addColumn<bool>("shown");
    QTest::addColumn<QString>("message");
    QTest::newRow("a bitmap") << QByteArray("bmp") << true << QString();
    QTest::newRow("no file") << QByteArray() << false << QString();
    QTest::newRow("not a bitmap") << QByteArray("GIF89a garbage") << false << QStringLiteral("无法读取图片");
}

void TestMainWindow::pictures()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, shown);
    QFETCH(QString, message);
    WindowRig rig;
    rig.UseFixture(fixtureStatements());
    QVERIFY(QDir(rig.dir.path()).mkdir(QStringLiteral("img")));
    const QString path = rig.dir.filePath(QStringLiteral("img/车01.bmp"));
    if (content == "bmp") {
        writeBitmap(path);
    } else if (!content.isEmpty()) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    rig.Open();
    WindowRig::Pick(rig.frm->cbWorks, 1);
    QCOMPARE(!rig.frm->imgWorks->pixmap().isNull(), shown);
    if (message.isEmpty()) {
        QVERIFY(rig.boxes.Messages().isEmpty());
    } else {
        QCOMPARE(rig.boxes.Messages().size(), 1);
        QVERIFY2(rig.boxes.Texts().at(0).contains(message), qPrintable(rig.boxes.Texts().at(0)));
        QVERIFY(rig.boxes.Texts().at(0).contains(path));
        // The window goes on: the next item shows its layout and note.
        WindowRig::Pick(rig.frm->cbWorks, 2);
        QCOMPARE(rig.frm->NoteLines(), QStringList({"备注：", "", "无分号"}));
    }
}

void TestMainWindow::validation_data()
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

void TestMainWindow::validation()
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

void TestMainWindow::keyFilter_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    QTest::newRow("digits and a point") << "12.5" << "12.5";
    QTest::newRow("letters and blanks dropped") << "a1 b2" << "12";
    QTest::newRow("minus and points anywhere, any number") << "1-.2.-" << "1-.2.-";
    QTest::newRow("sign and exponent letters dropped") << "+1e5," << "15";
}

void TestMainWindow::keyFilter()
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

void TestMainWindow::pasteIsNotFiltered()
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

void TestMainWindow::enterChain_data()
{
    QTest::addColumn<int>("item");
    QTest::addColumn<QStringList>("chain"); // focus after each Enter, from leDataIn_1
    QTest::newRow("first and third shown") << 1 << QStringList({"leDataIn_3", "bbtnQuery"});
    QTest::newRow("four shown") << 16 << QStringList({"leDataIn_2", "leDataIn_3", "leDataIn_4", "bbtnQuery"});
    QTest::newRow("first alone") << 18 << QStringList({"bbtnQuery"});
}

void TestMainWindow::enterChain()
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

void TestMainWindow::escapeClearsLikeTheClearAction()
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

void TestMainWindow::queryMatchesRunQuery_data()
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

void TestMainWindow::queryMatchesRunQuery()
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

void TestMainWindow::beyondTableNotice_data()
{
    QTest::addColumn<QString>("values");
    QTest::addColumn<bool>("beyond");
    QTest::newRow("inside the table: no notice") << "50||100|" << false;
    QTest::newRow("length past the table: result and notice") << "50||100000|" << true;
}

void TestMainWindow::beyondTableNotice()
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

void TestMainWindow::conversionErrorKeepsResult_data()
{
    QTest::addColumn<QString>("pasted");
    QTest::newRow("two points") << "1.2.3";
    QTest::newRow("a lone minus") << "-";
    QTest::newRow("minus after the digits") << "12-";
    QTest::newRow("a blank") << " ";
    QTest::newRow("letters") << "abc";
}

void TestMainWindow::conversionErrorKeepsResult()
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

void TestMainWindow::databaseErrorShown_data()
{
    QTest::addColumn<QString>("drop");
    QTest::addColumn<QString>("action"); // what the user does
    QTest::addColumn<QString>("named");  // the table or column the message names
    QTest::newRow("no note table: picking an item") << "DROP TABLE 注释" << "pick" << "注释";
    QTest::newRow("no material table: changing the process") << "DROP TABLE 材料系数" << "process" << "材料系数";
    QTest::newRow("no work-item table: changing the process") << "DROP TABLE 钳" << "process" << "钳";
    QTest::newRow("no standards table: querying") << "" << "query" << "车01";
}

void TestMainWindow::databaseErrorShown()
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

void TestMainWindow::optionControls_data()
{
    QTest::addColumn<QString>("process");
    QTest::addColumn<int>("item");
    QTest::addColumn<bool>("angle");
    QTest::addColumn<bool>("holes");
    QTest::newRow("planing 1: angle buttons") << "刨" << 1 << true << false;
    QTest::newRow("planing 9: angle buttons") << "刨" << 9 << true << false;
    QTest::newRow("grinding 4 (internal): hole boxes") << "磨" << 4 << false << true;
    QTest::newRow("grinding 5: nothing") << "磨" << 5 << false << false;
    QTest::newRow("milling 1: nothing") << "铣" << 1 << false << false;
    QTest::newRow("boring: nothing, no thread") << "镗" << 1 << false << false;
}

void TestMainWindow::optionControls()
{
    QFETCH(QString, process);
    QFETCH(int, item);
    QFETCH(bool, angle);
    QFETCH(bool, holes);
    WindowRig rig;
    rig.UseShippedDatabase();
    rig.Open();
    TfrmMain &frm = *rig.frm;
    // Values left on another item: they must not travel to this one.
    frm.acGrinder->trigger();
    WindowRig::Pick(frm.cbWorks, 4);
    frm.ckGrinderTK->setChecked(true);
    frm.ckGrinderZDK->setChecked(true);
    frm.ckGrinderTJK->setChecked(true);
    frm.acPlaner->trigger();
    WindowRig::Pick(frm.cbWorks, 2);
    frm.rbPlanerAngle30->setChecked(true);

    processAction(frm, process)->trigger();
    WindowRig::Pick(frm.cbWorks, item);
    QCOMPARE(frm.rbPlanerAngle19->isEnabled(), angle);
    QCOMPARE(frm.rbPlanerAngle30->isEnabled(), angle);
    for (QCheckBox *box : {frm.ckGrinderTK, frm.ckGrinderZDK, frm.ckGrinderTJK}) {
        QCOMPARE(box->isEnabled(), holes);
        QVERIFY(!box->isChecked());
    }
    QVERIFY(frm.rbPlanerAngle19->isChecked());
    QVERIFY(!frm.cbMillingSLF->isEnabled());
    QVERIFY(!frm.lblMillingSLF->isEnabled());
    QVERIFY(!frm.cbLatheLW->isEnabled());
    const TQueryState state = frm.QueryState();
    QVERIFY(!state.throughHole && !state.taperedHole && state.angle19Checked && !state.threadEnabled);
}

void TestMainWindow::hintsInStatusBar()
{
    WindowRig rig;
    rig.UseFixture(fixtureStatements());
    rig.Open();
    TfrmMain &frm = *rig.frm;
    QStatusTipEvent tip(frm.cbWorks->statusTip());
    QApplication::sendEvent(frm.cbWorks, &tip);
    QCOMPARE(frm.sbrHint[0]->text(), QStringLiteral("选择加工内容"));
    QStatusTipEvent empty{QString()};
    QApplication::sendEvent(frm.cbWorks, &empty);
    QCOMPARE(frm.sbrHint[0]->text(), QString());
    QVERIFY(frm.sbrHint[1]->text().contains(QStringLiteral("Brenvik")));
    frm.Timer1Timer();
    QVERIFY(frm.sbrHint[2]->text().startsWith(QLatin1Char(' ')));
}

void TestMainWindow::hoverBevels()
{
    WindowRig rig;
    rig.UseFixture(fixtureStatements());
    rig.Open();
    rig.Activate();
    TfrmMain &frm = *rig.frm;
    const auto bevel = [](QWidget *w) { return w->property("bevel").toString(); };
    QCOMPARE(bevel(frm.leDataIn_1), QStringLiteral("tile"));
    frm.leDataIn_1->setFocus();
    QTest::mouseMove(frm.leDataIn_1);
    QTest::mouseMove(frm.leDataIn_3);
    QCOMPARE(bevel(frm.leDataIn_1), QStringLiteral("soft"));
    QCOMPARE(bevel(frm.leDataIn_3), QStringLiteral("soft"));
    // Over the free area of the group box: the focused field keeps its bevel.
    QTest::mouseMove(frm.GroupBox2, QPoint(200, 40));
    QCOMPARE(bevel(frm.leDataIn_1), QStringLiteral("soft"));
    QCOMPARE(bevel(frm.leDataIn_3), QStringLiteral("tile"));
}

QTEST_MAIN(TestMainWindow)
#include "tst_main_window.moc"

// The main window driven as the user drives it: its menus and tool bars,
// the lists, layouts, notes and pictures of each item, the option controls,
// the hints and the bevels.

#include "support/MainWindowSteps.h"
#include "support/WindowRig.h"

#include "ui/LabeledEdit.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QDate>
#include <QCheckBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QToolBar>

namespace {

// Collects every item text of a combo box in index order, so a whole list can be checked with one
// QCOMPARE. An empty box gives an empty list.
QStringList listOf(const QComboBox *box)
{
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    return items;
}

// Saves a 30 by 20 image filled with one colour as a BMP file at the given path. QVERIFY only
// returns from this helper when the save fails, so a caller goes on running unless it checks for
// the failure itself.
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
    // The img folder and its bitmap are made before Open, so the file is already on disk when the
    // window starts and the item is picked.
    QVERIFY(QDir(rig.dir.path()).mkdir(QStringLiteral("img")));
    // The item number is zero-padded to two digits, so item 1 gives img/车01.bmp and item 16 gives
    // img/车16.bmp.
    writeBitmap(rig.dir.filePath(QStringLiteral("img/车%1.bmp").arg(item, 2, 10, QLatin1Char('0'))));
    rig.Open();
    WindowRig::Pick(rig.frm->cbWorks, item);
}

} // namespace

// Each private slot is one QtTest case. A slot ending in _data fills a table, and the slot of the
// same name without that suffix runs once for each row of it.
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
    void optionControls_data();
    void optionControls();
    void flatsChoiceFollowsItem();
    void hintsInStatusBar();
    void hoverBevels();
};

void TestMainWindow::actionsAndMenus()
{
    // Each case builds its own WindowRig, so no window, fixture or message record is shared
    // between cases.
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
    // The menu titles are gathered in order while the process menu is found by its text. A renamed
    // title therefore fails both the list check and the null check below.
    for (QAction *m : frm.menuBar()->actions()) {
        menus << m->text();
        if (m->text() == QStringLiteral("工艺(&T)"))
            processMenu = m->menu();
    }
    QCOMPARE(menus, QStringList({"文件(&F)", "编辑(&E)", "工艺(&T)", "工具(&O)", "帮助(&H)"}));
    QVERIFY(processMenu);
    // Comparing pointer lists shows that the menu and the tool bar hold the very QAction objects
    // of the exclusive group, so a check on one action covers both places.
    QCOMPARE(processMenu->actions(), frm.ProcessActions->actions());
    QCOMPARE(frm.tbProcess->actions(), frm.ProcessActions->actions());
    QStringList menuTexts, barTexts;
    for (QAction *a : frm.ProcessActions->actions()) {
        menuTexts << a->text();
        // iconText is what the tool bar shows. The two leading spaces are part of each expected
        // text.
        barTexts << a->iconText();
    }
    QCOMPARE(menuTexts, QStringList({"车(&U)", "钳(&V)", "铣(&W)", "刨(&X)", "磨(&Y)", "镗(&Z)"}));
    QCOMPARE(barTexts, QStringList({"  车", "  钳", "  铣", "  刨", "  磨", "  镗"}));
    QCOMPARE(frm.EditCopy->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_C));
    QCOMPARE(frm.EditPaste->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_V));
    // Separators are dropped, so only the order of the real buttons is checked, wherever the
    // separators fall.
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
    // The first real item sits at index 1 because index 0 holds the prompt entry.
    QCOMPARE(frm.cbWorks->itemText(1), QStringLiteral("钳01"));
    QVERIFY(rig.boxes.Messages().isEmpty());
}

void TestMainWindow::listsPerProcess_data()
{
    QTest::addColumn<QString>("process");
    QTest::addColumn<int>("items");
    QTest::addColumn<QString>("firstItem");
    QTest::addColumn<QStringList>("materials");
    // Each row gives the item count without the prompt, the first real item, and the full material
    // list with its prompt entry first.
    QTest::newRow("lathe: three materials in stored order")
        << "车" << 25 << "车01" << QStringList({"选择加工材料", "碳钢", "铸铁", "合金钢"});
    QTest::newRow("fitter: its own material only") << "钳" << 17 << "钳01" << QStringList({"选择加工材料", "铸铁"});
    QTest::newRow("planing: no material rows") << "刨" << 11 << "刨01" << QStringList({"选择加工材料"});
    // The fixture's boring rows include one with a null name. It must still take a slot in the
    // list, as an empty text at index 2.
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
    // After a switch the list holds the process's items plus the prompt, and the selection is back
    // on the prompt at index 0.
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

// Picking the prompt entry after item 16 must leave the picture, a hand-edited note and the field
// layout exactly as they were.
void TestMainWindow::promptChangesNothing()
{
    WindowRig rig;
    openWithPicture(rig, 16);
    TfrmMain &frm = *rig.frm;
    // The note is overwritten by hand, so an unchanged note afterwards shows that the prompt pick
    // did not reload it.
    frm.MemNote->setPlainText(QStringLiteral("备注：\n\n手写"));
    const QString layout = layoutOf(frm);
    WindowRig::Pick(frm.cbWorks, 0);
    QVERIFY(!frm.imgWorks->pixmap().isNull());
    QCOMPARE(frm.MemNote->toPlainText(), QStringLiteral("备注：\n\n手写"));
    QCOMPARE(layoutOf(frm), layout);
}

// A process switch clears the picture and the note and resets the layout. The typed values, the
// ckCC check box and the leTimes text must carry over.
void TestMainWindow::processChangeKeepsInputs()
{
    WindowRig rig;
    openWithPicture(rig, 1);
    TfrmMain &frm = *rig.frm;
    QVERIFY(!frm.imgWorks->pixmap().isNull());
    QCOMPARE(frm.NoteLines(), QStringList({"备注：", "", "甲；", "", "乙；", "", "丙"}));
    // Per the checks below, this puts 12 in the first field and 34 in the third.
    typeInto(frm, QStringLiteral("12|-|34|"));
    frm.ckCC->setChecked(true);
    frm.leTimes->setText(QStringLiteral("7.25"));
    frm.acMilling->trigger();
    QVERIFY(frm.imgWorks->pixmap().isNull());
    QCOMPARE(frm.MemNote->toPlainText(), QString());
    QCOMPARE(frm.leDataIn_1->text(), QStringLiteral("12"));
    QCOMPARE(frm.leDataIn_3->text(), QStringLiteral("34"));
    // layoutOf gives the four field labels joined by "|", with "-" for a hidden field. After the
    // switch this is the default two-field row.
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
    // The thread column is the expected enabled state of cbLatheLW and its label lblLW.
    QTest::newRow("lathe 13 after 16: thread enabled") << "车" << 16 << 13 << "M：|-|长度：|-" << true;
    QTest::newRow("lathe 16 after 13: four fields, thread off") << "车" << 13 << 16 << "D：|d：|H：|h：" << false;
    QTest::newRow("lathe 18: one field") << "车" << 0 << 18 << "直径：|-|-|-" << false;
    // Some items set no layout of their own and keep the previous item's labels. Lathe 21 shows
    // 17's labels after 17 and 13's labels after 13, yet the thread control is disabled either
    // way.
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
    // Lathe is the process already checked when the window opens, so only the other processes need
    // a switch.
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
    // NoteLines always starts with the header "备注：" and an empty line. Each part that ends in a
    // full-width semicolon is followed by an empty line, so item 1 becomes 甲；, 乙；, 丙 with blanks
    // between them.
    QTest::newRow("three parts") << 1 << QStringList({"备注：", "", "甲；", "", "乙；", "", "丙"});
    QTest::newRow("no full-width semicolon") << 2 << QStringList({"备注：", "", "无分号"});
    QTest::newRow("a lone semicolon") << 3 << QStringList({"备注：", "", "；", ""});
    QTest::newRow("ends with a semicolon") << 4 << QStringList({"备注：", "", "甲；", "", "乙；", ""});
    QTest::newRow("ASCII semicolons do not split") << 5 << QStringList({"备注：", "", "a;b"});
    QTest::newRow("first matching row only") << 6 << QStringList({"备注：", "", "第一条"});
    // An item with no note row gives only the header and its empty line.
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
    // The "bmp" value is a marker for a real bitmap written with writeBitmap, not the file's
    // content.
    QTest::newRow("a bitmap") << QByteArray("bmp") << true << QString();
    QTest::newRow("no file") << QByteArray() << false << QString();
    // Bytes that are not a bitmap must leave the picture empty and raise one message starting with
    // this text.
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
        // The QFile closes when the block ends, so the bytes are on disk before Open and the pick
        // read the file.
        file.write(content);
    }
    rig.Open();
    WindowRig::Pick(rig.frm->cbWorks, 1);
    QCOMPARE(!rig.frm->imgWorks->pixmap().isNull(), shown);
    if (message.isEmpty()) {
        QVERIFY(rig.boxes.Messages().isEmpty());
    } else {
        // Exactly one message box comes up for the unreadable picture.
        QCOMPARE(rig.boxes.Messages().size(), 1);
        // The file named, then the image reader's reason.
        QVERIFY2(rig.boxes.Texts().at(0).startsWith(QStringLiteral("%1“%2”：").arg(message, path)),
                 qPrintable(rig.boxes.Texts().at(0)));
        // The window goes on: the next item shows its layout and note.
        WindowRig::Pick(rig.frm->cbWorks, 2);
        // Item 2's note shows that the note and layout still load after the failed picture.
        QCOMPARE(rig.frm->NoteLines(), QStringList({"备注：", "", "无分号"}));
    }
}

void TestMainWindow::optionControls_data()
{
    QTest::addColumn<QString>("process");
    QTest::addColumn<int>("item");
    QTest::addColumn<bool>("angle");
    QTest::addColumn<bool>("holes");
    QTest::addColumn<bool>("flats");
    QTest::newRow("planing 1: angle buttons") << "刨" << 1 << true << false << false;
    QTest::newRow("planing 9: angle buttons") << "刨" << 9 << true << false << false;
    QTest::newRow("grinding 4 (internal): hole boxes") << "磨" << 4 << false << true << false;
    QTest::newRow("grinding 5: nothing") << "磨" << 5 << false << false << false;
    QTest::newRow("milling 1: nothing") << "铣" << 1 << false << false << false;
    QTest::newRow("milling 12: nothing") << "铣" << 12 << false << false << false;
    QTest::newRow("milling 13: square or hexagon") << "铣" << 13 << false << false << true;
    QTest::newRow("boring: nothing, no thread") << "镗" << 1 << false << false << false;
}

void TestMainWindow::optionControls()
{
    QFETCH(QString, process);
    QFETCH(int, item);
    QFETCH(bool, angle);
    QFETCH(bool, holes);
    QFETCH(bool, flats);
    WindowRig rig;
    // These rows use the shipped database, so the item numbers refer to its lists, not to the
    // fixture.
    rig.UseShippedDatabase();
    rig.Open();
    TfrmMain &frm = *rig.frm;
    // Values left on another item: they must not travel to this one.
    frm.acMilling->trigger();
    WindowRig::Pick(frm.cbWorks, 13);
    frm.cbMillingSLF->setCurrentIndex(1);
    frm.acGrinder->trigger();
    WindowRig::Pick(frm.cbWorks, 4);
    frm.ckGrinderTK->setChecked(true);
    frm.ckGrinderZDK->setChecked(true);
    frm.ckGrinderTJK->setChecked(true);
    frm.acPlaner->trigger();
    WindowRig::Pick(frm.cbWorks, 2);
    frm.rbPlanerAngle30->setChecked(true);

    // After the leftover values are set on other items, the row's process and item are picked.
    // Every option must then be back at its default, whatever was set before.
    processAction(frm, process)->trigger();
    WindowRig::Pick(frm.cbWorks, item);
    QCOMPARE(frm.rbPlanerAngle19->isEnabled(), angle);
    QCOMPARE(frm.rbPlanerAngle30->isEnabled(), angle);
    for (QCheckBox *box : {frm.ckGrinderTK, frm.ckGrinderZDK, frm.ckGrinderTJK}) {
        QCOMPARE(box->isEnabled(), holes);
        QVERIFY(!box->isChecked());
    }
    // The 19-degree button is checked again even though 30 was chosen on planing item 2.
    QVERIFY(frm.rbPlanerAngle19->isChecked());
    QCOMPARE(frm.cbMillingSLF->isEnabled(), flats);
    QCOMPARE(frm.lblMillingSLF->isEnabled(), flats);
    // "四方" is the first entry of the flats box, as the next case shows.
    QCOMPARE(frm.cbMillingSLF->currentText(), QStringLiteral("四方"));
    QVERIFY(!frm.cbLatheLW->isEnabled());
    // QueryState must show the same resets: no hole boxes checked, 19 degrees, no thread, and the
    // first flats entry.
    const TQueryState state = frm.QueryState();
    QVERIFY(!state.throughHole && !state.taperedHole && state.angle19Checked && !state.threadEnabled);
    QCOMPARE(state.flats, QStringLiteral("四方"));
}

// The square/hexagon box is 卧铣四方、六方's alone: enabled for it, and back to
// 四方 whenever the work item or the process changes, typed text included.
void TestMainWindow::flatsChoiceFollowsItem()
{
    WindowRig rig;
    rig.UseShippedDatabase();
    rig.Open();
    TfrmMain &frm = *rig.frm;
    QCOMPARE(listOf(frm.cbMillingSLF), QStringList({"四方", "六方"}));
    frm.acMilling->trigger();
    WindowRig::Pick(frm.cbWorks, 13);
    QVERIFY(frm.cbMillingSLF->isEnabled() && frm.lblMillingSLF->isEnabled());
    frm.cbMillingSLF->setCurrentIndex(1);
    QCOMPARE(frm.QueryState().flats, QStringLiteral("六方"));
    // Another work item of the same process.
    WindowRig::Pick(frm.cbWorks, 12);
    QVERIFY(!frm.cbMillingSLF->isEnabled() && !frm.lblMillingSLF->isEnabled());
    QCOMPARE(frm.cbMillingSLF->currentText(), QStringLiteral("四方"));
    // Typed over the first choice, then the process changes alone.
    WindowRig::Pick(frm.cbWorks, 13);
    // The flats box is editable. Clearing its line edit and typing free text shows that QueryState
    // reads typed text, and that a process change still drops it.
    frm.cbMillingSLF->lineEdit()->clear();
    typeText(frm.cbMillingSLF->lineEdit(), QStringLiteral("八方"));
    QCOMPARE(frm.QueryState().flats, QStringLiteral("八方"));
    frm.acLathe->trigger();
    // Switching to lathe alone, with no item pick, brings the box back to index 0 and its text
    // back to "四方".
    QCOMPARE(frm.cbMillingSLF->currentIndex(), 0);
    QCOMPARE(frm.cbMillingSLF->currentText(), QStringLiteral("四方"));
    QVERIFY(rig.boxes.Messages().isEmpty());
}

void TestMainWindow::hintsInStatusBar()
{
    WindowRig rig;
    rig.UseFixture(fixtureStatements());
    rig.Open();
    TfrmMain &frm = *rig.frm;
    // A status tip event carrying the combo box's own tip stands in for hovering. The window shows
    // the tip in the first status panel.
    QStatusTipEvent tip(frm.cbWorks->statusTip());
    QApplication::sendEvent(frm.cbWorks, &tip);
    QCOMPARE(frm.sbrHint[0]->text(), QStringLiteral("选择加工内容"));
    // An empty tip clears the first panel.
    QStatusTipEvent empty{QString()};
    QApplication::sendEvent(frm.cbWorks, &empty);
    QCOMPARE(frm.sbrHint[0]->text(), QString());
    // The second panel holds fixed text and a tool tip, whatever was hovered.
    QCOMPARE(frm.sbrHint[1]->text(), QStringLiteral(" Brenvik 制作 "));
    QCOMPARE(frm.sbrHint[1]->toolTip(), QStringLiteral("brenvik@example.com"));
    // The clock: today's date and a time of day.
    // In the program's own (Chinese) formats, whatever the machine's locale.
    const QLocale chinese(QLocale::Chinese, QLocale::China);
    // The date is read before and after the tick. If midnight passes in between, the clock check
    // is skipped rather than failing.
    const QString today = chinese.toString(QDate::currentDate(), QLocale::ShortFormat);
    // Timer1Timer is called directly, so the test need not wait for a timer to fire.
    frm.Timer1Timer();
    const QString clock = frm.sbrHint[2]->text();
    if (chinese.toString(QDate::currentDate(), QLocale::ShortFormat) == today) {
        QVERIFY2(clock.startsWith(QLatin1Char(' ') + today + QStringLiteral("  ")), qPrintable(clock));
        // The clock text is a space, the date, two spaces and then the time, so the time starts at
        // today.size() + 3. A 10-character date puts it at offset 13.
        const QString time = clock.mid(today.size() + 3);
        // The hour has one or two digits and an AM or PM suffix is optional, so both 24-hour and
        // 12-hour forms pass.
        QVERIFY2(QRegularExpression(QStringLiteral("^\\d{1,2}:\\d{2}:\\d{2}( [AP]M)?$")).match(time).hasMatch(),
                 qPrintable(clock));
    }
}

void TestMainWindow::hoverBevels()
{
    WindowRig rig;
    rig.UseFixture(fixtureStatements());
    rig.Open();
    // The window is activated so that focus and mouse moves reach its fields.
    rig.Activate();
    TfrmMain &frm = *rig.frm;
    const auto bevel = [](QWidget *w) { return w->property("bevel").toString(); };
    // "tile" is the bevel of a field that is neither focused nor under the mouse.
    QCOMPARE(bevel(frm.leDataIn_1), QStringLiteral("tile"));
    frm.leDataIn_1->setFocus();
    QTest::mouseMove(frm.leDataIn_1);
    QTest::mouseMove(frm.leDataIn_3);
    QCOMPARE(bevel(frm.leDataIn_1), QStringLiteral("soft"));
    QCOMPARE(bevel(frm.leDataIn_3), QStringLiteral("soft"));
    // Over the free area of the group box: the focused field keeps its bevel.
    QTest::mouseMove(frm.GroupBox2, QPoint(200, 40));
    QCOMPARE(bevel(frm.leDataIn_1), QStringLiteral("soft"));
    // When the mouse leaves for the group box's free area, the field that was only hovered drops
    // back to "tile".
    QCOMPARE(bevel(frm.leDataIn_3), QStringLiteral("tile"));
}

// QTEST_MAIN supplies main, creates the application and runs every private slot. The moc include
// is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestMainWindow)
#include "tst_main_window.moc"

/*
 * Drives the options dialog, the first-run wizard, the about box and the help viewer the way a
 * user would, by setting widgets and clicking buttons. It then checks the config file's bytes, the
 * material rows in the database, the material grid and which launcher files exist. init gives each
 * test a fresh FixtureDb holding three material rows, deletes the config file and removes any
 * launcher left by an earlier test. TMessageBoxHook is created just before a click, so it records
 * the message box texts that click produces and answers them with the button it was given. Most
 * tests are data-driven, with a _data slot that feeds one table of rows.
 */
#include "base/Settings.h"
#include "support/FixtureDb.h"
#include "support/LinkCatcher.h"

#include "base/IniFile.h"
#include "base/Errors.h"
#include "platform/UnitCommon.h"
#include "ui/MessageBoxes.h"
#include "ui/UnitHelp.h"
#include "ui/UnitOption.h"
#include "ui/UnitWizard.h"
#include "ui/unitAbout.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextBrowser>
#include <QTest>
#include <QTreeWidget>
#include <QUrl>

// The options dialog, the first-run wizard, the about box and the help
// viewer, with HOME and the XDG folders in a temporary directory.
class TestDialogs : public QObject
{
    Q_OBJECT

    QTemporaryDir home;
    // Built anew in init and reset in cleanup, so every test sees exactly the three fixture rows,
    // whatever an earlier test added or deleted.
    std::unique_ptr<FixtureDb> db;
    // Lies inside the temporary home; init deletes it, so a test that never calls writeConfig
    // starts with no config file at all.
    QString configFile;
    // Only passed to the dialogs that create launchers; nothing in this file creates the file at
    // this path.
    QString executable;

    // Returns an empty array when the file cannot be opened, so a missing file fails any
    // comparison against the non-empty contents a test wrote earlier.
    static QByteArray read(const QString &file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // A QVERIFY failure here returns only from this helper; QtTest records the failure while the
    // calling test keeps running.
    void writeConfig(const QByteArray &text)
    {
        QFile f(configFile);
        // Truncate makes shorter text fully replace whatever an earlier test left in the file.
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
    }
    // The material rows of the table in stored order, as "process/name/rate".
    QStringList storedMaterials()
    {
        QStringList rows;
        // Nothing orders the rows here, so expected lists follow insertion order: the fixture rows
        // come first, added rows are appended, and a deleted row disappears from its own place.
        db->dm.OpenQuery(QStringLiteral("*"), QStringLiteral("材料系数"));
        // A reference to the data module's shared query, which the OpenQuery call just above has
        // filled; the rows are read straight from it.
        TSharedQuery &q = db->dm.adoqData;
        // On an empty table First lands on Eof and the list stays empty.
        for (q.First(); !q.Eof(); q.Next())
            rows << q.AsString(QStringLiteral("工艺")) + QLatin1Char('/') + q.AsString(QStringLiteral("材料"))
                        + QLatin1Char('/') + q.AsString(QStringLiteral("系数"));
        return rows;
    }
    // Joins the text of columns 0 and 1 of each row, for example "碳钢/0". It expects an item in
    // both cells of every row, which is why an empty placeholder row comes out as "/".
    static QStringList gridRows(QTableWidget *grid)
    {
        QStringList rows;
        for (int r = 0; r < grid->rowCount(); ++r)
            rows << grid->item(r, 0)->text() + QLatin1Char('/') + grid->item(r, 1)->text();
        return rows;
    }
    // Returns each shortcut folder that holds the launcher, relative to the temporary home, always
    // in the order programs, desktop, quick launch; the expected lists in the tests use that same
    // order.
    QStringList launchers() const
    {
        QStringList found;
        for (const QString &folder : {ProgramsShortcutFolder(), DesktopShortcutFolder(), QuickLaunchShortcutFolder()}) {
            if (QFile::exists(folder + QStringLiteral("/Tarquill.desktop")))
                found << QDir(home.path()).relativeFilePath(folder);
        }
        return found;
    }
    // Called from init so every test starts with no launchers; removing a file that is not there
    // just returns false.
    void removeLaunchers()
    {
        for (const QString &folder : {ProgramsShortcutFolder(), DesktopShortcutFolder(), QuickLaunchShortcutFolder()})
            QFile::remove(folder + QStringLiteral("/Tarquill.desktop"));
    }

private slots:
    // Runs once, before any dialog is built, so every folder and settings lookup that goes through
    // HOME or XDG resolves inside the temporary directory, which is deleted together with the test
    // object.
    void initTestCase()
    {
        // Without a valid directory every path set below would point nowhere usable.
        QVERIFY(home.isValid());
        qputenv("HOME", QFile::encodeName(home.path()));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(QStringLiteral(".config"))));
        // The programs and quick launch folders that launchers() looks in lie under this data
        // directory, as the expected ".local/share/..." paths show.
        qputenv("XDG_DATA_HOME", QFile::encodeName(home.filePath(QStringLiteral(".local/share"))));
        configFile = home.filePath(QStringLiteral("config.ini"));
        executable = home.filePath(QStringLiteral("tarquill"));
    }

    void init()
    {
        // Two rows for 车 and one for 铣; the material tests compare against exactly these three
        // rows, in this order.
        db = std::make_unique<FixtureDb>(QStringList{
            QStringLiteral("CREATE TABLE \"材料系数\" (\"工艺\" TEXT, \"材料\" TEXT, \"系数\" REAL)"),
            QStringLiteral("INSERT INTO \"材料系数\" VALUES ('车','碳钢',0),('铣','碳钢',0.05),('车','铸铁',-0.1)"),
        });
        QFile::remove(configFile);
        removeLaunchers();
    }
    void cleanup() { db.reset(); }

    // With only DBdata in the config, all six factors show "1.0", ckGroup starts off, ckShortcut
    // and ckQuick start on, and the grid shows the single empty row because no process is selected
    // yet.
    void optionsOpenWithDefaults()
    {
        writeConfig("[config]\nDBdata=1\n");
        TSettings settings(configFile);
        TfrmOption dialog(settings, db->dm, executable);
        for (int r = 0; r < 6; ++r)
            QCOMPARE(dialog.FactorText(r), QStringLiteral("1.0"));
        QVERIFY(!dialog.ckGroup->isChecked());
        QVERIFY(dialog.ckShortcut->isChecked());
        QVERIFY(dialog.ckQuick->isChecked());
        QCOMPARE(gridRows(dialog.vleMaterials), QStringList{"/"});
        // Picks tab 2 before showing; the comparison after show() proves that showing the dialog
        // goes back to the first tab.
        dialog.pgcOption->setCurrentIndex(2);
        dialog.show();
        QCOMPARE(dialog.pgcOption->currentIndex(), 0);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("查询选项"));
    }

    // restore clicks the default button first, and ok picks BitBtn1 over BitBtn2; an empty
    // expected value means the file must come out byte for byte as it was written.
    void optionsOkAndCancel_data()
    {
        QTest::addColumn<bool>("restore");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QByteArray>("expected"); // empty: the file as it was
        QTest::addColumn<QStringList>("expectedLaunchers");
        const QByteArray before = "[config]\nDBdata=1\n车=1.2\n铣=0.8\n";
        // 车 changes from 1.2 to 1.5 and 铣 keeps 0.8. The three flags and the four factors that
        // were missing are appended after the keys already in the file. Because ckGroup is on and
        // ckShortcut is off, launchers appear in the programs and quick launch folders but not on
        // the desktop.
        QTest::newRow("ok") << false << true
                            << QByteArray("[config]\nDBdata=1\n车=1.5\n铣=0.8\nbGroup=1\nbShortcut=0\nbQuick=1\n钳=1.0\n"
                                          "刨=1.0\n磨=1.0\n镗=1.0\n")
                            << QStringList{".local/share/applications", ".local/share/Quick Launch"};
        // Cancel leaves the file untouched and creates no launcher.
        QTest::newRow("cancel") << false << false << QByteArray() << QStringList{};
        QTest::newRow("restore then cancel") << true << false << QByteArray() << QStringList{};
        // The default button resets the factors to 1.0 but leaves the checkbox changes made before
        // it, which is why bGroup=1 and bShortcut=0 are still written.
        QTest::newRow("restore then ok")
            << true << true
            << QByteArray("[config]\nDBdata=1\n车=1.0\n铣=1.0\nbGroup=1\nbShortcut=0\nbQuick=1\n钳=1.0\n刨=1.0\n"
                          "磨=1.0\n镗=1.0\n")
            << QStringList{".local/share/applications", ".local/share/Quick Launch"};
    }
    void optionsOkAndCancel()
    {
        QFETCH(bool, restore);
        QFETCH(bool, ok);
        QFETCH(QByteArray, expected);
        QFETCH(QStringList, expectedLaunchers);
        const QByteArray before = "[config]\nDBdata=1\n车=1.2\n铣=0.8\n";
        writeConfig(before);
        TSettings settings(configFile);
        TfrmOption dialog(settings, db->dm, executable);
        // Shows that the dialog read 车's factor of 1.2 from the file before the test changes it.
        QCOMPARE(dialog.FactorText(0), QStringLiteral("1.2"));
        dialog.SetFactorText(0, QStringLiteral("1.5"));
        dialog.ckGroup->setChecked(true);
        dialog.ckShortcut->setChecked(false);
        if (restore)
            dialog.BitBtnDefault->click();
        // The hook is made only now, so messages from the clicks above are not recorded; accepting
        // or cancelling these valid values must show no message at all.
        TMessageBoxHook hook;
        (ok ? dialog.BitBtn1 : dialog.BitBtn2)->click();
        QCOMPARE(hook.Texts(), QStringList{});
        QCOMPARE(dialog.result(), ok ? int(QDialog::Accepted) : int(QDialog::Rejected));
        // For the cancel rows the file must still equal the text that writeConfig put there.
        QCOMPARE(read(configFile), expected.isEmpty() ? before : expected);
        QCOMPARE(launchers(), expectedLaunchers);
    }

    // Mend: a factor that is no number above 0 is refused, nothing is saved.
    void optionsRefuseBadFactor_data()
    {
        QTest::addColumn<QString>("factor");
        QTest::newRow("text") << "abc";
        QTest::newRow("lone minus") << "-";
        QTest::newRow("two points") << "1.2.3";
        QTest::newRow("zero") << "0";
        QTest::newRow("empty") << "";
    }
    // A bad factor in row 4 gives exactly one message that names the process and says nothing was
    // saved. The file keeps its old bytes, no launcher appears and the dialog is not accepted, so
    // result() stays 0.
    void optionsRefuseBadFactor()
    {
        QFETCH(QString, factor);
        const QByteArray before = "[config]\nDBdata=1\n";
        writeConfig(before);
        TSettings settings(configFile);
        TfrmOption dialog(settings, db->dm, executable);
        // Row 4 is 磨: the keys are appended in the order 车, 铣, 钳, 刨, 磨, 镗, which makes index 0 车
        // and index 4 磨.
        dialog.SetFactorText(4, factor);
        // With ckGroup on, a save would have created a launcher, so the empty launchers() check
        // below proves nothing was saved.
        dialog.ckGroup->setChecked(true);
        TMessageBoxHook hook;
        dialog.BitBtn1->click();
        QCOMPARE(hook.Messages().size(), 1);
        QVERIFY2(hook.Texts().first().contains(QStringLiteral("“磨”")), qPrintable(hook.Texts().first()));
        QVERIFY(hook.Texts().first().contains(QStringLiteral("未保存")));
        QCOMPARE(read(configFile), before);
        QCOMPARE(launchers(), QStringList{});
        QCOMPARE(dialog.result(), 0);
    }

    // Picking a process lists only its rows, with each rate written as stored, so 0 and -0.1
    // rather than 0.0; going back to index 0, the placeholder entry, leaves just the empty "/"
    // row.
    void materialsListAndPlaceholder()
    {
        TSettings settings(configFile);
        TfrmOption dialog(settings, db->dm, executable);
        dialog.cbxKinds->setCurrentText(QStringLiteral("车"));
        QCOMPARE(gridRows(dialog.vleMaterials), (QStringList{"碳钢/0", "铸铁/-0.1"}));
        dialog.cbxKinds->setCurrentText(QStringLiteral("铣"));
        QCOMPARE(gridRows(dialog.vleMaterials), QStringList{"碳钢/0.05"});
        dialog.cbxKinds->setCurrentIndex(0);
        QCOMPARE(gridRows(dialog.vleMaterials), QStringList{"/"});
    }

    // editsKept says whether the name and rate edits keep their text after the click instead of
    // being cleared.
    void materialsAdd_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("rate");
        QTest::addColumn<QMessageBox::StandardButton>("answer");
        QTest::addColumn<QStringList>("stored"); // rows after the three of the fixture
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<bool>("editsKept");
        // Quotes, a semicolon, an SQL comment marker, a percent sign and 300 copies of one CJK
        // character; the row must be stored, listed and quoted in the message exactly as typed.
        const QString odd = QStringLiteral("球墨\"铸铁'; DROP TABLE x; -- 100%") + QString(300, QChar(0x94A2));
        // A single confirmation is shown; Ok appends the row to the table and to the grid and
        // clears both edits.
        QTest::newRow("confirmed") << "黄铜" << "0.15" << QMessageBox::Ok << QStringList{"车/黄铜/0.15"}
                                   << QStringList{"确认添加“黄铜”项目吗？"} << false;
        // Cancel stores nothing, yet the edits are still cleared.
        QTest::newRow("cancelled") << "黄铜" << "0.15" << QMessageBox::Cancel << QStringList{}
                                   << QStringList{"确认添加“黄铜”项目吗？"} << false;
        QTest::newRow("quotes percent long text")
            << odd << "-0.05" << QMessageBox::Ok << QStringList{"车/" + odd + "/-0.05"}
            << QStringList{"确认添加“" + odd + "”项目吗？"} << false;
        // Mend: refused with a message, nothing stored, the edits keep their text.
        QTest::newRow("rate two points") << "黄铜" << "1.2.3" << QMessageBox::Ok << QStringList{}
                                         << QStringList{"系数“1.2.3”不是有效的数字，材料“黄铜”未添加！"} << true;
        // A lone minus sign gets through the key filter, yet it is refused with a message and no
        // confirmation, and the edits keep their text.
        QTest::newRow("rate lone minus") << "黄铜" << "-" << QMessageBox::Ok << QStringList{}
                                         << QStringList{"系数“-”不是有效的数字，材料“黄铜”未添加！"} << true;
    }
    void materialsAdd()
    {
        QFETCH(QString, name);
        QFETCH(QString, rate);
        QFETCH(QMessageBox::StandardButton, answer);
        QFETCH(QStringList, stored);
        QFETCH(QStringList, messages);
        QFETCH(bool, editsKept);
        TSettings settings(configFile);
        TfrmOption dialog(settings, db->dm, executable);
        dialog.cbxKinds->setCurrentText(QStringLiteral("车"));
        // Taken after 车 is chosen, so the expected grid is these rows plus, when something was
        // stored, the new row at the end.
        const QStringList gridBefore = gridRows(dialog.vleMaterials);
        dialog.leMaterials->setText(name);
        dialog.leRate->setText(rate);
        // Answers every message box that bbtnAdd raises with the row's button.
        TMessageBoxHook hook(answer);
        dialog.bbtnAdd->click();
        QCOMPARE(hook.Texts(), messages);
        // Whatever was added must come after the three fixture rows.
        QCOMPARE(storedMaterials(), (QStringList{"车/碳钢/0", "铣/碳钢/0.05", "车/铸铁/-0.1"} + stored));
        QCOMPARE(gridRows(dialog.vleMaterials),
                 stored.isEmpty() ? gridBefore : gridBefore + QStringList{name + QLatin1Char('/') + rate});
        QCOMPARE(dialog.leMaterials->text(), editsKept ? name : QString());
        QCOMPARE(dialog.leRate->text(), editsKept ? rate : QString());
    }

    // Each row leaves out one of the three things needed: a real process, a name or a rate.
    void materialsAddNeedsEverything_data()
    {
        QTest::addColumn<QString>("process");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("rate");
        // This is the combo's index 0 entry, so selecting it by its text is the same as having no
        // process chosen.
        QTest::newRow("placeholder") << "请选择加工种类" << "黄铜" << "0.1";
        QTest::newRow("no name") << "车" << "" << "0.1";
        QTest::newRow("no rate") << "车" << "黄铜" << "";
    }
    // With something missing the click does nothing visible: no message, no new row, and the name
    // stays in its edit.
    void materialsAddNeedsEverything()
    {
        QFETCH(QString, process);
        QFETCH(QString, name);
        QFETCH(QString, rate);
        TSettings settings(configFile);
        TfrmOption dialog(settings, db->dm, executable);
        dialog.cbxKinds->setCurrentText(process);
        dialog.leMaterials->setText(name);
        dialog.leRate->setText(rate);
        TMessageBoxHook hook(QMessageBox::Ok);
        dialog.bbtnAdd->click();
        QCOMPARE(hook.Texts(), QStringList{});
        QCOMPARE(storedMaterials().size(), 3);
        QCOMPARE(dialog.leMaterials->text(), name);
    }

    // Mend: the row the user selected goes, not the first of its name.
    void materialsDelete_data()
    {
        QTest::addColumn<QStringList>("extra"); // rows added for 车 before listing
        QTest::addColumn<int>("selected");
        QTest::addColumn<QMessageBox::StandardButton>("answer");
        QTest::addColumn<QStringList>("storedAfter");
        QTest::addColumn<QStringList>("gridAfter");
        // The table as init creates it, expected whenever nothing was deleted.
        const QStringList fixture{"车/碳钢/0", "铣/碳钢/0.05", "车/铸铁/-0.1"};
        // Row 1 of 车's grid is 铸铁/-0.1; confirming removes just that row from the table and the
        // grid.
        QTest::newRow("single") << QStringList{} << 1 << QMessageBox::Ok << QStringList{"车/碳钢/0", "铣/碳钢/0.05"}
                                << QStringList{"碳钢/0"};
        QTest::newRow("cancelled") << QStringList{} << 1 << QMessageBox::Cancel << fixture
                                   << QStringList{"碳钢/0", "铸铁/-0.1"};
        // With 碳钢/0.3 added, the grid reads 碳钢/0, 铸铁/-0.1, 碳钢/0.3; deleting row 2 removes the
        // added row and leaves the fixture's 碳钢/0 in place.
        QTest::newRow("second of a name") << QStringList{"碳钢/0.3"} << 2 << QMessageBox::Ok << fixture
                                          << QStringList{"碳钢/0", "铸铁/-0.1"};
        // Row 0 removes the fixture's 车/碳钢/0, while the 车/碳钢/0.3 added later stays at the end of
        // the table.
        QTest::newRow("first of a name")
            << QStringList{"碳钢/0.3"} << 0 << QMessageBox::Ok
            << QStringList{"铣/碳钢/0.05", "车/铸铁/-0.1", "车/碳钢/0.3"} << QStringList{"铸铁/-0.1", "碳钢/0.3"};
        // The added row duplicates 铸铁/-0.1 exactly; deleting one of the two leaves a single copy,
        // so the table is back to the fixture.
        QTest::newRow("one of two equal rows")
            << QStringList{"铸铁/-0.1"} << 2 << QMessageBox::Ok << fixture << QStringList{"碳钢/0", "铸铁/-0.1"};
    }
    void materialsDelete()
    {
        QFETCH(QStringList, extra);
        QFETCH(int, selected);
        QFETCH(QMessageBox::StandardButton, answer);
        QFETCH(QStringList, storedAfter);
        QFETCH(QStringList, gridAfter);
        TSettings settings(configFile);
        TfrmOption dialog(settings, db->dm, executable);
        dialog.cbxKinds->setCurrentText(QStringLiteral("车"));
        // Each extra row gets its own hook that answers Ok and goes out of scope with the
        // iteration, so these confirmations never reach the hook checked below.
        for (const QString &row : extra) {
            TMessageBoxHook yes(QMessageBox::Ok);
            // Splits "name/rate", for example "碳钢/0.3" into 碳钢 and 0.3.
            dialog.leMaterials->setText(row.section(QLatin1Char('/'), 0, 0));
            dialog.leRate->setText(row.section(QLatin1Char('/'), 1, 1));
            dialog.bbtnAdd->click();
        }
        dialog.vleMaterials->setCurrentCell(selected, 0);
        // Read from the grid before deleting, because the confirmation text must quote that row's
        // name.
        const QString name = dialog.vleMaterials->item(selected, 0)->text();
        TMessageBoxHook hook(answer);
        dialog.bbtnDel->click();
        QCOMPARE(hook.Texts(), QStringList{"确认删除“" + name + "”项目吗？"});
        QCOMPARE(storedMaterials(), storedAfter);
        QCOMPARE(gridRows(dialog.vleMaterials), gridAfter);
    }

    // 刨 has no material rows, so the delete button must neither ask nor remove anything, even with
    // cell (0, 0) selected.
    void materialsDeleteOnEmptyList()
    {
        TSettings settings(configFile);
        TfrmOption dialog(settings, db->dm, executable);
        dialog.cbxKinds->setCurrentText(QStringLiteral("刨"));
        dialog.vleMaterials->setCurrentCell(0, 0);
        TMessageBoxHook hook(QMessageBox::Ok);
        dialog.bbtnDel->click();
        QCOMPARE(hook.Texts(), QStringList{});
        QCOMPARE(storedMaterials().size(), 3);
    }

    void rateKeyFilter()
    {
        TSettings settings(configFile);
        TfrmOption dialog(settings, db->dm, executable);
        // Typing "-1a.5x,2" drops a, x and the comma and keeps the minus, the digits and the
        // point, giving "-1.52".
        QTest::keyClicks(dialog.leRate, QStringLiteral("-1a.5x,2"));
        QCOMPARE(dialog.leRate->text(), QStringLiteral("-1.52"));
    }

    void wizard_data()
    {
        QTest::addColumn<bool>("desktop");
        QTest::addColumn<bool>("group");
        QTest::addColumn<bool>("quick");
        QTest::addColumn<QStringList>("expected");
        // All three boxes checked give all three folders, in launchers()' order.
        QTest::newRow("all") << true << true << true
                             << QStringList{".local/share/applications", "Desktop", ".local/share/Quick Launch"};
        QTest::newRow("desktop only") << true << false << false << QStringList{"Desktop"};
        QTest::newRow("none") << false << false << false << QStringList{};
    }
    // The wizard opens with all three boxes checked; Finish accepts it and creates a launcher only
    // for each box left checked.
    void wizard()
    {
        QFETCH(bool, desktop);
        QFETCH(bool, group);
        QFETCH(bool, quick);
        QFETCH(QStringList, expected);
        TfrmWizard wizard(executable);
        QVERIFY(wizard.ckDesktop->isChecked() && wizard.ckGroup->isChecked() && wizard.ckQuick->isChecked());
        QCOMPARE(wizard.windowTitle(), QStringLiteral("首次使用向导"));
        QCOMPARE(wizard.bbtnFinish->text(), QStringLiteral("完成"));
        wizard.ckDesktop->setChecked(desktop);
        wizard.ckGroup->setChecked(group);
        wizard.ckQuick->setChecked(quick);
        wizard.bbtnFinish->click();
        QCOMPARE(wizard.result(), int(QDialog::Accepted));
        QCOMPARE(launchers(), expected);
    }

    // Closing the window without Finish must create no launcher.
    void wizardClosedCreatesNothing()
    {
        TfrmWizard wizard(executable);
        wizard.show();
        wizard.close();
        QCOMPARE(launchers(), QStringList{});
    }

    void aboutBox()
    {
        // Collects the links opened through the two given schemes into urls, so the test can see
        // what clicking each label opens.
        TLinkCatcher catcher({QStringLiteral("mailto"), QStringLiteral("https")});
        TfrmAbout about;
        // The label's text before show() differs from the text checked after it, so showing the
        // box is what fills in the version.
        QCOMPARE(about.lblVersion->text(), QStringLiteral("版本：1.03"));
        about.show();
        QCOMPARE(about.lblVersion->text(), QStringLiteral("版本：1.3.0.0"));
        QCOMPARE(about.windowTitle(), QStringLiteral("“Tarquill”"));
        // The mail label is clicked first, so its link is expected at urls index 0 and the web
        // link at index 1.
        QTest::mouseClick(about.lblMail, Qt::LeftButton);
        QTest::mouseClick(about.lblHttp, Qt::LeftButton);
        QCOMPARE(catcher.urls.size(), 2);
        QCOMPARE(about.lblMail->text(), QStringLiteral("brenvik@example.com"));
        QCOMPARE(about.lblHttp->text(), QStringLiteral("https://brenvik.example.com/"));
        QCOMPARE(catcher.urls.at(0), QUrl(QStringLiteral("mailto:brenvik@example.com")));
        QCOMPARE(catcher.urls.at(1), QUrl(QStringLiteral("https://brenvik.example.com/")));
        // The close button accepts the dialog instead of rejecting it.
        about.sbClose->click();
        QCOMPARE(about.result(), int(QDialog::Accepted));
    }

    // The shipped help: contents from its headings, every process in it, search.
    void helpViewer()
    {
        // TARQUILL_HELP_FILE is a macro from the build. The contents tree must have at least one
        // entry, and some section title must contain each of the six processes and each of the
        // other listed terms.
        TfrmHelp help;
        help.LoadFile(QStringLiteral(TARQUILL_HELP_FILE));
        QVERIFY(help.tvContents->topLevelItemCount() >= 1);
        QStringList titles;
        for (const TfrmHelp::Section &s : help.Sections())
            titles << s.title;
        for (const QString &must : QStringList{"车", "钳", "铣", "刨", "磨", "镗", "选项", "tarquill-query", "系数"}) {
            QVERIFY2(std::any_of(titles.cbegin(), titles.cend(), [&](const QString &t) { return t.contains(must); }),
                     qPrintable(must));
        }
        // A search that finds something lists at least one result and selects the matched text in
        // the browser.
        help.Search(QStringLiteral("车外圆"));
        QVERIFY(help.lbResults->count() >= 1);
        QVERIFY(help.tbText->textCursor().selectedText().contains(QStringLiteral("车外圆")));
        // A search with no match still lists exactly one entry, whose text says nothing was found.
        help.Search(QStringLiteral("无此文字xyz"));
        QCOMPARE(help.lbResults->count(), 1);
        QVERIFY(help.lbResults->item(0)->text().contains(QStringLiteral("没有找到")));
    }

    void helpViewerMissingFile()
    {
        TfrmHelp help;
        const QString missing = home.filePath(QStringLiteral("nowhere/HELP.HLP"));
        // LoadFile must throw TarquillError for a missing file, with the full path in its message;
        // if it returns normally, QFAIL ends the test.
        try {
            help.LoadFile(missing);
            QFAIL("a missing help file must be reported");
        } catch (const TarquillError &e) {
            QVERIFY(e.message().contains(missing));
        }
    }
};

// Creates the application object the widgets need and runs every private slot; the .moc include is
// needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestDialogs)
#include "tst_dialogs.moc"

// The shell in the running program: the data source registered at start-up
// and the connection through it, the first-run wizard, the options dialog,
// the about box, the help and the links from the main window.

#include "support/LinkCatcher.h"
#include "support/WindowRig.h"

#include "tools/QueryTool.h"
#include "programs/Startup.h"
#include "platform/UnitCommon.h"
#include "ui/LabeledEdit.h"
#include "ui/UnitHelp.h"
#include "ui/UnitOption.h"
#include "ui/UnitWizard.h"
#include "ui/unitAbout.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlDriver>
#include <QTreeWidget>
#include <QUrl>

// Each test builds its own WindowRig and reads the files the program leaves under the rig's home
// folder.
class TestShellWindow : public QObject
{
    Q_OBJECT

    static QByteArray read(const QString &file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // The .odbc.ini, .config and launcher paths checked below are all relative to this folder.
    static QString home(const WindowRig &rig) { return rig.dir.filePath(QStringLiteral("home")); }
    static void useHelp(WindowRig &rig)
    {
        // Copies the built help file named by TARQUILL_HELP_FILE into the rig's folder as HELP.HLP
        // before the window opens.
        QVERIFY(QFile::copy(QStringLiteral(TARQUILL_HELP_FILE), rig.dir.filePath(QStringLiteral("HELP.HLP"))));
    }

private slots:
    // The first start registers Vemora and queries through it, with the
    // results of the direct path.
    void registersAndQueriesThroughDataSource_data()
    {
        QTest::addColumn<int>("item");
        QTest::addColumn<QString>("in1");
        QTest::addColumn<QString>("in3");
        QTest::newRow("车外圆") << 1 << "50" << "120";
        QTest::newRow("车内孔") << 3 << "40" << "60";
        QTest::newRow("车端面") << 18 << "80" << "";
    }
    void registersAndQueriesThroughDataSource()
    {
        QFETCH(int, item);
        QFETCH(QString, in1);
        QFETCH(QString, in3);
        WindowRig rig;
        rig.UseShippedDatabase();
        TProgram program(rig.dir.path(), 0);
        QVERIFY(program.Start());
        // Start must raise no message box; if it does, the box texts are printed.
        QVERIFY2(rig.boxes.Messages().isEmpty(), qPrintable(rig.boxes.Texts().join('\n')));
        // The data source is written to the .odbc.ini under the rig's home and must name this
        // rig's database file.
        const QString ini = QString::fromUtf8(read(home(rig) + QStringLiteral("/.odbc.ini")));
        QVERIFY2(ini.contains(QStringLiteral("Database=") + rig.DataPath()), qPrintable(ini));
        QVERIFY(program.dmData() && program.dmData()->Connected());
        // The connection must go through the ODBC driver.
        QCOMPARE(program.dmData()->adonData().driverName(), QStringLiteral("QODBC"));

        TfrmMain &frm = *program.MainForm();
        // Material index 1 is used by the window and, through its text, by the direct request.
        WindowRig::Pick(frm.cbMaterial, 1);
        WindowRig::Pick(frm.cbWorks, item);
        frm.leDataIn_1->setText(in1);
        frm.leDataIn_3->setText(in3);
        frm.bbtnQuery->click();
        QVERIFY2(rig.boxes.Messages().isEmpty(), qPrintable(rig.boxes.Texts().join('\n')));

        TQueryRequest request;
        request.process = QStringLiteral("车");
        request.item = QString::number(item);
        // Slots one and three carry the same inputs as the window's fields, and the other two
        // slots stay empty.
        request.inputs = {in1, QString(), in3, QString()};
        request.material = frm.cbMaterial->currentText();
        // The file is unsealed while the program runs.
        TQuerySession direct(rig.DataPath(), rig.dir.filePath(QStringLiteral("config.ini")));
        const TQueryAnswer answer = direct.Run(request, false);
        QVERIFY2(answer.ok, qPrintable(answer.error));
        // The window's time must equal the direct path's result text exactly.
        QCOMPARE(frm.leTimes->text(), answer.result);
        frm.close();
    }

    void firstRunShowsWizardOnce()
    {
        WindowRig rig;
        rig.UseShippedDatabase();
        // The hook answers any other dialog with Rejected; for the wizard it unticks ckGroup,
        // clicks Finish and returns the result that click set.
        TDialogHook finish([](QDialog &dialog) {
            auto *wizard = qobject_cast<TfrmWizard *>(&dialog);
            if (!wizard)
                return int(QDialog::Rejected);
            wizard->ckGroup->setChecked(false);
            wizard->bbtnFinish->click();
            return dialog.result();
        });
        {
            // Each TProgram lives in its own block, so the first one is destroyed before the
            // second starts.
            TProgram program(rig.dir.path(), 0);
            QVERIFY(program.Start());
            program.MainForm()->close();
        }
        QCOMPARE(finish.Shown(), QStringList{"frmWizard"});
        // With ckGroup unticked, launchers appear on the desktop and in quick launch but not in
        // the applications folder.
        QVERIFY(QFile::exists(home(rig) + QStringLiteral("/Desktop/Tarquill.desktop")));
        QVERIFY(QFile::exists(home(rig) + QStringLiteral("/.local/share/Quick Launch/Tarquill.desktop")));
        QVERIFY(!QFile::exists(home(rig) + QStringLiteral("/.local/share/applications/Tarquill.desktop")));
        QVERIFY(read(home(rig) + QStringLiteral("/.config/tarquill/registry.ini")).contains("[Vemora]"));
        {
            TProgram program(rig.dir.path(), 0);
            QVERIFY(program.Start());
            program.MainForm()->close();
        }
        // The second start shows no wizard, so the list of shown dialogs still holds one entry.
        QCOMPARE(finish.Shown(), QStringList{"frmWizard"});
        QVERIFY2(rig.boxes.Messages().isEmpty(), qPrintable(rig.boxes.Texts().join('\n')));
    }

    // The action opens the dialog once; a second request while it is open
    // does nothing; OK saves through the window's settings.
    void optionsFromTheWindow()
    {
        WindowRig rig;
        rig.UseShippedDatabase();
        rig.Open();
        QStringList seen;
        // Inside the hook the dialog is already open, so triggering the action again must not add
        // a second entry to seen.
        TDialogHook hook([&](QDialog &dialog) {
            seen << dialog.objectName();
            rig.frm->OptionSetting->trigger();
            auto *options = qobject_cast<TfrmOption *>(&dialog);
            options->SetFactorText(0, QStringLiteral("1.25"));
            options->ckShortcut->setChecked(false);
            options->ckQuick->setChecked(false);
            // After BitBtn1 the dialog is gone, and the window's frmOption pointer must be null
            // again.
            options->BitBtn1->click();
            return dialog.result();
        });
        rig.frm->OptionSetting->trigger();
        QCOMPARE(seen, QStringList{"frmOption"});
        QCOMPARE(rig.frm->frmOption, nullptr);
        // The factor is saved to config.ini as a key=1.25 line.
        QVERIFY(rig.Config().contains(QStringLiteral("车=1.25")));
        // With the first dialog closed, the action opens a new one and the hook runs again.
        rig.frm->OptionSetting->trigger();
        QCOMPARE(seen.size(), 2);
    }

    // A copy of the program in a second folder finds Vemora registered by
    // the first: it says so once, reads the first folder's database as the
    // data source says, leaves its own file sealed, and the about box
    // names the database in use.
    void dataSourceOfAnotherFolder()
    {
        WindowRig first;
        first.UseShippedDatabase();
        {
            TProgram program(first.dir.path(), 0);
            QVERIFY(program.Start());
            program.MainForm()->close();
        }
        WindowRig second; // the same home: the user's odbc.ini of the first
        second.UseShippedDatabase();
        const QString ini = home(first) + QStringLiteral("/.odbc.ini");
        // ODBCINI points the second program's ODBC lookup at the first rig's .odbc.ini.
        qputenv("ODBCINI", QFile::encodeName(ini));
        // Both files' bytes are kept, to show that the second program changes neither.
        const QByteArray sealed = read(second.DataPath());
        const QByteArray iniBefore = read(ini);
        {
            TProgram program(second.dir.path(), 0);
            QVERIFY(program.Start());
            // Exactly one message appears, and it must name both database paths and the ini file.
            QCOMPARE(second.boxes.Texts().size(), 1);
            const QString text = second.boxes.Texts().at(0);
            QVERIFY2(text.contains(first.DataPath()) && text.contains(second.DataPath()) && text.contains(ini),
                     qPrintable(text));
            QCOMPARE(read(second.DataPath()), sealed);
            QStringList about;
            // The hook records the about box's database label and accepts every dialog.
            TDialogHook hook([&](QDialog &dialog) {
                if (auto *box = qobject_cast<TfrmAbout *>(&dialog))
                    about << box->lblDatabase->text();
                return int(QDialog::Accepted);
            });
            program.MainForm()->acHelpAbout->trigger();
            // The label names the first folder's database, followed by a fixed note in brackets.
            QCOMPARE(about, QStringList{QStringLiteral("数据库：%1（不是本程序文件夹中的数据库）").arg(first.DataPath())});
            program.MainForm()->close();
        }
        // After closing, the second folder's file is still sealed and the ini is unchanged.
        QCOMPARE(read(second.DataPath()), sealed);
        QCOMPARE(read(ini), iniBefore);
    }

    void aboutFromTheWindow()
    {
        WindowRig rig;
        rig.UseShippedDatabase();
        rig.Open();
        int shown = 0;
        // Triggering the action inside the hook must not open a second about box; shown counts the
        // hook's runs.
        TDialogHook hook([&](QDialog &dialog) {
            ++shown;
            rig.frm->acHelpAbout->trigger();
            return dialog.result();
        });
        rig.frm->acHelpAbout->trigger();
        QCOMPARE(hook.Shown(), QStringList{"frmAbout"});
        QCOMPARE(shown, 1);
        // Once the box has closed, the window's frmAbout pointer must be null again.
        QCOMPARE(rig.frm->frmAbout, nullptr);
    }

    // Mend: the help is enabled whenever its file is there.
    void helpFromTheWindow_data()
    {
        QTest::addColumn<bool>("present");
        QTest::newRow("help file present") << true;
        QTest::newRow("no help file") << false;
    }
    void helpFromTheWindow()
    {
        QFETCH(bool, present);
        WindowRig rig;
        rig.UseShippedDatabase();
        if (present)
            useHelp(rig);
        rig.Open();
        // The help action is enabled exactly when HELP.HLP is present.
        QCOMPARE(rig.frm->HelpContents1->isEnabled(), present);
        if (!present)
            return;
        rig.frm->HelpContents1->trigger();
        TfrmHelp *help = rig.frm->HelpViewer();
        QVERIFY(help && help->isVisible());
        // The viewer must have read more than ten sections from the file.
        QVERIFY(help->Sections().size() > 10);
        QVERIFY(rig.boxes.Messages().isEmpty());
        // A second trigger must reuse the same viewer rather than open another one.
        rig.frm->HelpContents1->trigger();
        QCOMPARE(rig.frm->HelpViewer(), help);
    }

    void linksFromTheWindow()
    {
        // The catcher is set up for the mailto and https schemes before the window exists, and it
        // keeps each URL opened, in order.
        TLinkCatcher catcher({QStringLiteral("mailto"), QStringLiteral("https")});
        WindowRig rig;
        rig.UseShippedDatabase();
        rig.Open();
        rig.frm->acHelpHttp->trigger();
        rig.frm->acHelpEmail->trigger();
        // The web action's URL comes first, then the mail one.
        QCOMPARE(catcher.urls.size(), 2);
        QCOMPARE(catcher.urls.at(0), QUrl(QStringLiteral("https://brenvik.example.com/")));
        QCOMPARE(catcher.urls.at(1), QUrl(QStringLiteral("mailto:brenvik@example.com")));
    }
};

// QTEST_MAIN creates the GUI application that the windows and dialogs need.
QTEST_MAIN(TestShellWindow)
#include "tst_shell_window.moc"

// Where the windows open on a 1280×1024 screen with no window manager (the
// offscreen platform): the main window centred, the first-run wizard
// centred over the splash, the time sheet and the explanation beside the
// main window and never over it, at their places of the last run.

#include "support/WindowRig.h"

#include "ui/LabeledEdit.h"
#include "ui/UnitExplain.h"
#include "ui/UnitFlash.h"
#include "ui/UnitSheet.h"
#include "ui/UnitWizard.h"
#include "ui/WindowPlaces.h"

#include <QAction>
#include <QPushButton>
#include <QScreen>
#include <QWindow>

namespace {

const QRect kScreen(0, 0, 1280, 1024);

QString windowsFile(const WindowRig &rig)
{
    return rig.dir.filePath(QStringLiteral("home/.config/tarquill/windows.ini"));
}

// A lathe query whose result the explanation can show.
void query(TfrmMain &frm)
{
    WindowRig::Pick(frm.cbWorks, 1);
    WindowRig::Pick(frm.cbMaterial, 1);
    frm.leDataIn_1->setText(QStringLiteral("50"));
    frm.leDataIn_3->setText(QStringLiteral("100"));
    frm.bbtnQuery->click();
}

QWidget *openWindow(TfrmMain &frm, const QString &which)
{
    if (which == QLatin1String("sheet")) {
        frm.acSheet->trigger();
        return frm.SheetWindow();
    }
    query(frm);
    frm.acExplain->trigger();
    return frm.ExplainWindow();
}

QString objectNameOf(const QString &which)
{
    return which == QLatin1String("sheet") ? QStringLiteral("frmSheet") : QStringLiteral("frmExplain");
}

} // namespace

class TestWindowPlaces : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QCOMPARE(QGuiApplication::primaryScreen()->availableGeometry(), kScreen); }

    void besideRect_data()
    {
        QTest::addColumn<QRect>("anchor");
        QTest::addColumn<QSize>("wanted");
        QTest::addColumn<QSize>("minimum");
        QTest::addColumn<QRect>("area");
        QTest::addColumn<QRect>("expected");
        const QRect centred(374, 290, 532, 444); // right edge 905, bottom 733
        QTest::newRow("room on the right") << centred << QSize(300, 400) << QSize(200, 150) << kScreen
                                           << QRect(914, 290, 300, 400);
        QTest::newRow("lined up with the anchor's top, kept on the screen")
            << centred << QSize(300, 900) << QSize(200, 150) << kScreen << QRect(914, 124, 300, 900);
        // 366 px right of it, 282 below: below shows more of a wide window.
        QTest::newRow("too wide for either side: below, shrunk")
            << centred << QSize(980, 520) << QSize(300, 200) << kScreen << QRect(300, 742, 980, 282);
        QTest::newRow("too tall for either side: right, shrunk")
            << centred << QSize(360, 1100) << QSize(300, 200) << kScreen << QRect(914, 0, 360, 1024);
        QTest::newRow("anchor at the right edge: left of it")
            << QRect(740, 290, 532, 444) << QSize(400, 300) << QSize(200, 150) << kScreen << QRect(332, 290, 400, 300);
        QTest::newRow("anchor at the bottom right: above it")
            << QRect(740, 570, 532, 444) << QSize(800, 300) << QSize(200, 150) << kScreen << QRect(480, 262, 800, 300);
    }
    void besideRect()
    {
        QFETCH(QRect, anchor);
        QFETCH(QSize, wanted);
        QFETCH(QSize, minimum);
        QFETCH(QRect, area);
        QFETCH(QRect, expected);
        const QRect placed = BesideRect(anchor, wanted, minimum, area);
        QCOMPARE(placed, expected);
        QVERIFY(!placed.intersects(anchor));
        QVERIFY(area.contains(placed));
    }

    void mainWindowCentred()
    {
        WindowRig rig;
        rig.UseShippedDatabase();
        rig.Open();
        const QRect frame = rig.frm->frameGeometry();
        QVERIFY2(qAbs(frame.center().x() - kScreen.center().x()) <= 1
                     && qAbs(frame.center().y() - kScreen.center().y()) <= 1,
                 qPrintable(QStringLiteral("%1,%2 %3x%4").arg(frame.x()).arg(frame.y()).arg(frame.width()).arg(frame.height())));
    }

    // At their own size the sheet and the explanation fit on neither side
    // of the centred main window: below it, where more of them shows. A
    // smaller window remembered over the main window goes right of it.
    void besideTheMainWindow_data()
    {
        QTest::addColumn<QString>("which");
        QTest::addColumn<QRect>("remembered"); // null: nothing remembered
        QTest::addColumn<QString>("side");
        QTest::newRow("sheet, first time") << "sheet" << QRect() << "below";
        QTest::newRow("explanation, first time") << "explanation" << QRect() << "below";
        QTest::newRow("sheet remembered over the main window") << "sheet" << QRect(500, 400, 340, 300) << "right";
        QTest::newRow("explanation remembered off the screen") << "explanation" << QRect(1200, 900, 340, 300)
                                                                << "right";
    }
    void besideTheMainWindow()
    {
        QFETCH(QString, which);
        QFETCH(QRect, remembered);
        QFETCH(QString, side);
        WindowRig rig;
        rig.UseShippedDatabase();
        if (!remembered.isNull())
            TWindowPlaces(windowsFile(rig)).Remember(objectNameOf(which), remembered);
        rig.Open();
        QWidget *window = openWindow(*rig.frm, which);
        QVERIFY(window->isVisible());
        const QRect main = rig.frm->frameGeometry();
        const QRect frame = window->frameGeometry();
        const QString where = QStringLiteral("%1,%2 %3x%4 beside %5,%6 %7x%8")
                                  .arg(frame.x()).arg(frame.y()).arg(frame.width()).arg(frame.height())
                                  .arg(main.x()).arg(main.y()).arg(main.width()).arg(main.height());
        QVERIFY2(!frame.intersects(main), qPrintable(where));
        QVERIFY2(kScreen.contains(frame), qPrintable(where));
        if (side == QLatin1String("right"))
            QVERIFY2(frame.left() > main.right(), qPrintable(where));
        else
            QVERIFY2(frame.top() > main.bottom(), qPrintable(where));
        if (!remembered.isNull())
            QCOMPARE(window->size(), remembered.size());
    }

    // Where the user left a window is where it opens at the next start;
    // that lives in the user's configuration, not in config.ini.
    void rememberedForTheNextStart_data()
    {
        QTest::addColumn<QString>("which");
        QTest::addColumn<QString>("leave"); // how the window goes: with the main window, or closed first
        QTest::newRow("sheet, open when the program ends") << "sheet" << "main";
        QTest::newRow("sheet, closed first") << "sheet" << "close";
        QTest::newRow("explanation, open when the program ends") << "explanation" << "main";
        QTest::newRow("explanation, closed first") << "explanation" << "close";
    }
    void rememberedForTheNextStart()
    {
        QFETCH(QString, which);
        QFETCH(QString, leave);
        WindowRig rig;
        rig.UseShippedDatabase();
        rig.Open();
        QWidget *window = openWindow(*rig.frm, which);
        const QRect left(20, 30, 340, 250); // clear of the main window
        window->setGeometry(left);
        if (leave == QLatin1String("close"))
            window->close();
        rig.frm->close();
        rig.frm.reset();
        QVERIFY(QFile::exists(windowsFile(rig)));
        QVERIFY(!rig.Config().contains(QStringLiteral("geometry")));

        rig.frm = std::make_unique<TfrmMain>(*rig.dm, rig.Settings(), rig.shell->Folder());
        rig.frm->show();
        QWidget *again = openWindow(*rig.frm, which);
        QCOMPARE(again->geometry(), left);
    }

    // The first-run wizard comes over the splash, centred on the screen as
    // the splash is, and belongs to it, so that a window manager keeps it
    // above; without one it is the later window, shown on top.
    void wizardOverTheSplash()
    {
        WindowRig rig;
        rig.UseShippedDatabase();
        QPointer<TfrmFlash> splash;
        QRect wizardFrame;
        bool onTop = false, transient = false;
        TDialogHook hook([&](QDialog &dialog) {
            splash = qobject_cast<TfrmFlash *>(dialog.parentWidget());
            if (!splash)
                return int(QDialog::Rejected);
            onTop = dialog.windowFlags().testFlag(Qt::WindowStaysOnTopHint);
            dialog.show();
            wizardFrame = dialog.frameGeometry();
            transient = dialog.windowHandle()->transientParent() == splash->windowHandle();
            dialog.hide();
            return int(QDialog::Rejected);
        });
        TProgram program(rig.dir.path(), 0);
        QVERIFY(program.Start());
        QCOMPARE(hook.Shown(), QStringList{"frmWizard"});
        QVERIFY(wizardFrame.isValid());
        QVERIFY(onTop);
        QVERIFY(transient);
        QVERIFY(kScreen.contains(wizardFrame));
        QVERIFY2(qAbs(wizardFrame.center().x() - kScreen.center().x()) <= 1
                     && qAbs(wizardFrame.center().y() - kScreen.center().y()) <= 1,
                 qPrintable(QStringLiteral("%1,%2").arg(wizardFrame.center().x()).arg(wizardFrame.center().y())));
        program.MainForm()->close();
    }
};

int main(int argc, char *argv[])
{
    // The offscreen platform's own screen is 800×600; this one is the size
    // of a common planner's screen.
    qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + TARQUILL_SCREEN_CONFIG);
    QApplication app(argc, argv);
    TestWindowPlaces test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_window_places.moc"

// Starts the program on a copy of the shipped database, picks a lathe work
// item, types its dimensions, runs the query and saves a PNG of the main
// window (and, when asked, one of the splash). Run under a display, e.g.
// Xvfb: scripts/screenshot.sh does.
#include "platform/ProgramFolder.h"
#include "programs/Startup.h"
#include "ui/UnitFlash.h"
#include "ui/LabeledEdit.h"
#include "ui/UnitMain.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s WINDOW.png [SPLASH.png]\n", argv[0]);
        return 2;
    }
    if (argc > 2) {
        TfrmFlash flash;
        flash.show();
        QTest::qWait(200);
        if (!flash.grab().save(QString::fromLocal8Bit(argv[2]))) {
            std::fprintf(stderr, "cannot write %s\n", argv[2]);
            return 1;
        }
    }

    // A private program folder, so the build's own files stay as they are.
    QTemporaryDir dir;
    const QString shipped = TProgramFolder::ExecutableDir();
    if (!QFile::copy(shipped + QStringLiteral("data.mdb"), dir.filePath(QStringLiteral("data.mdb"))) ||
        !QFile::link(shipped + QStringLiteral("img"), dir.filePath(QStringLiteral("img")))) {
        std::fprintf(stderr, "no data.mdb or img/ beside %s\n", argv[0]);
        return 1;
    }
    TProgram program(dir.path(), 300);
    if (!program.Start())
        return 1;
    TfrmMain &frm = *program.MainForm();
    QTest::qWait(200);
    frm.cbWorks->setCurrentIndex(1);
    emit frm.cbWorks->activated(1);
    QTest::keyClicks(frm.leDataIn_1, QStringLiteral("50"));
    QTest::keyClicks(frm.leDataIn_3, QStringLiteral("120"));
    frm.cbMaterial->setCurrentIndex(3);
    frm.cbCC->setCurrentIndex(3);
    frm.bbtnQuery->click();
    frm.Timer1Timer();
    QTest::qWait(300);
    const bool saved = frm.grab().save(QString::fromLocal8Bit(argv[1]));
    frm.close();
    if (!saved) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}

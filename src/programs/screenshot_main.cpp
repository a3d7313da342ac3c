// Takes the pictures of the README: the program starts for the first time
// on a copy of the shipped database, in a home of its own, and is driven as
// a planner drives it. Saved into FOLDER, each name ending in SUFFIX:
//   first-run  the first-run wizard over the splash
//   main-window the main window after a query past its table
//   explanation the explanation of that query
//   time-sheet  the main window and the time sheet beside it, its save
//               dialog open
// Run under a display without a window manager, e.g. Xvfb:
// scripts/screenshot.sh does, at 96 and at 144 dpi.
#include "platform/ProgramFolder.h"
#include "programs/Startup.h"
#include "ui/LabeledEdit.h"
#include "ui/MessageBoxes.h"
#include "ui/UnitExplain.h"
#include "ui/UnitFlash.h"
#include "ui/UnitMain.h"
#include "ui/UnitSheet.h"
#include "ui/UnitWizard.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <functional>

namespace {

// Where the pictures go, and what each name ends in.
struct TShots
{
    QString folder, suffix;
    bool failed = false;

    // The screen as it shows the given windows, cut to them.
    void Take(const QString &name, const QList<QWidget *> &windows)
    {
        QRect area;
        for (QWidget *w : windows)
            area |= w->frameGeometry();
        QScreen *screen = windows.first()->screen();
        const QPixmap picture = screen->grabWindow(0, area.x(), area.y(), area.width(), area.height());
        const QString file = QDir(folder).filePath(name + suffix + QStringLiteral(".png"));
        if (picture.isNull() || !picture.save(file)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
            failed = true;
        } else {
            std::printf("%s\n", qPrintable(file));
        }
    }
};

// Waits, with the event loop running, until a top-level window of type T is
// shown (a modal dialog runs its own loop meanwhile), then hands it over.
template <class T>
void whenShown(const std::function<void(T &)> &run)
{
    auto *timer = new QTimer;
    timer->setInterval(100);
    QObject::connect(timer, &QTimer::timeout, [timer, run] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (auto *window = qobject_cast<T *>(w); window && window->isVisible()) {
                timer->stop();
                timer->deleteLater();
                QTest::qWait(600); // painted, a file list read
                run(*window);
                return;
            }
        }
    });
    timer->start();
}

void query(TfrmMain &frm, const QString &process, int item, const QString &in1, const QString &in3, int material)
{
    for (QAction *a : frm.ProcessActions->actions()) {
        if (a->data().toString() == process)
            a->trigger();
    }
    frm.cbWorks->setCurrentIndex(item);
    emit frm.cbWorks->activated(item);
    frm.leDataIn_1->setText(in1);
    frm.leDataIn_3->setText(in3);
    frm.cbMaterial->setCurrentIndex(material);
    emit frm.cbMaterial->activated(material);
    frm.bbtnQuery->click();
    QTest::qWait(100);
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FOLDER [SUFFIX]\n", argv[0]);
        return 2;
    }
    // A home and a program folder of their own: a first start, and the
    // build's files and the user's own settings stay as they are.
    QTemporaryDir dir;
    const QString home = dir.filePath(QStringLiteral("home"));
    QDir().mkpath(home + QStringLiteral("/工时汇总单"));
    qputenv("HOME", QFile::encodeName(home));
    qputenv("ODBCINI", QFile::encodeName(home + QStringLiteral("/.odbc.ini")));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home + QStringLiteral("/.config")));
    qputenv("XDG_DATA_HOME", QFile::encodeName(home + QStringLiteral("/.local/share")));
    QApplication app(argc, argv);
    TShots shots{QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath(),
                 argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString()};

    const QString program = dir.filePath(QStringLiteral("program"));
    const QString shipped = TProgramFolder::ExecutableDir();
    if (!QDir().mkpath(program)
        || !QFile::copy(shipped + QStringLiteral("data.mdb"), program + QStringLiteral("/data.mdb"))
        || !QFile::link(shipped + QStringLiteral("img"), program + QStringLiteral("/img"))) {
        std::fprintf(stderr, "no data.mdb or img/ beside %s\n", argv[0]);
        return 1;
    }
    // Sheets of other parts, for the save dialog to list.
    for (const char *part : {"齿轮轴.csv", "法兰盘.csv", "端盖.csv"}) {
        QFile file(home + QStringLiteral("/工时汇总单/") + QString::fromUtf8(part));
        if (file.open(QIODevice::WriteOnly))
            file.write("process,item\n");
    }
    QDir::setCurrent(home + QStringLiteral("/工时汇总单"));

    // The wizard comes while the splash shows.
    whenShown<TfrmWizard>([&shots](TfrmWizard &wizard) {
        QList<QWidget *> windows{&wizard};
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (qobject_cast<TfrmFlash *>(w) && w->isVisible())
                windows.prepend(w);
        }
        shots.Take(QStringLiteral("first-run"), windows);
        wizard.reject();
    });
    TProgram tarquill(program, 800);
    if (!tarquill.Start())
        return 1;
    TfrmMain &frm = *tarquill.MainForm();
    QTest::qWait(300);

    // A length past the table: the result, its marker and its notice.
    query(frm, QStringLiteral("车"), 1, QStringLiteral("50"), QStringLiteral("1200"), 3);
    frm.Timer1Timer();
    QTest::qWait(200);
    shots.Take(QStringLiteral("main-window"), {&frm});

    frm.acExplain->trigger();
    // The product and its rounding, at the end of the lines.
    frm.ExplainWindow()->memLines->moveCursor(QTextCursor::End);
    QTest::qWait(400);
    shots.Take(QStringLiteral("explanation"), {frm.ExplainWindow()});
    frm.ExplainWindow()->close();

    // Three steps of a part on the sheet.
    frm.acAddToSheet->trigger();
    query(frm, QStringLiteral("钳"), 1, QStringLiteral("12"), QStringLiteral("30"), 2);
    frm.acAddToSheet->trigger();
    query(frm, QStringLiteral("磨"), 1, QStringLiteral("200"), QStringLiteral("60"), 2);
    frm.acAddToSheet->trigger();
    TfrmSheet &sheet = *frm.SheetWindow();
    for (const auto &[edit, text] : {std::pair{sheet.lePart, "齿轮轴"}, std::pair{sheet.leDrawing, "TQ-0412"},
                                     std::pair{sheet.leAuthor, "张工"}}) {
        edit->setText(QString::fromUtf8(text));
        emit edit->textEdited(edit->text());
    }
    QTest::qWait(300);
    whenShown<QFileDialog>([&shots, &frm, &sheet](QFileDialog &save) {
        shots.Take(QStringLiteral("time-sheet"), {&frm, &sheet, &save});
        save.reject();
    });
    sheet.acSaveAs->trigger();

    // Closing drops the unsaved sheet.
    TMessageBoxHook discard(QMessageBox::Discard);
    frm.close();
    return shots.failed ? 1 : 0;
}

// Start-up and shutdown on a program folder: the seal and its flag, the
// one-copy lock, a settings file that cannot be written, the splash.

#include "support/WindowRig.h"

#include "platform/InstanceLock.h"
#include "programs/Startup.h"
#include "ui/UnitFlash.h"
#include "data/Seal.h"
#include "ui/LabeledEdit.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>

namespace {

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray unsealedCopy(QByteArray bytes)
{
    unsigned char b[13];
    for (int i = 0; i < 13; ++i)
        b[i] = static_cast<unsigned char>(bytes[66 + 2 * i]);
    UnsealBytes(b);
    for (int i = 0; i < 13; ++i)
        bytes[66 + 2 * i] = static_cast<char>(b[i]);
    return bytes;
}

} // namespace

class TestStartup : public QObject
{
    Q_OBJECT

private slots:
    void sealAndFlag_data();
    void sealAndFlag();
    void secondCopyRefused();
    void staleLockDoesNotBlock();
    void unwritableSettings();
    void secondUserClosingSealsNothing();
    void missingDatabaseStillShowsWindow();
    void splash();
};

void TestStartup::sealAndFlag_data()
{
    QTest::addColumn<QString>("config");     // empty: no config.ini
    QTest::addColumn<bool>("startsSealed");  // the file as the last run left it
    QTest::newRow("first start, no config.ini") << "" << true;
    QTest::newRow("flag false") << "[Config]\nbGroup=1\n[config]\nDBdata=0\n" << true;
    QTest::newRow("flag left true by a crash") << "[config]\nDBdata=1\n" << false;
    // The file's own header wins over a flag that disagrees with it.
    QTest::newRow("flag true, file sealed") << "[config]\nDBdata=1\n" << true;
    QTest::newRow("flag false, file left unsealed") << "[config]\nDBdata=0\n" << false;
}

void TestStartup::sealAndFlag()
{
    QFETCH(QString, config);
    QFETCH(bool, startsSealed);
    WindowRig rig;
    rig.UseShippedDatabase();
    if (!config.isEmpty())
        rig.WriteConfig(config);
    const QByteArray sealed = fileBytes(rig.DataPath());
    QVERIFY(sealed.size() > 91);
    if (!startsSealed) {
        QFile file(rig.DataPath());
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(unsealedCopy(sealed));
    }
    {
        TProgram program(rig.dir.path(), 0);
        QVERIFY(program.Start());
        QVERIFY(program.MainForm()->isVisible());
        QVERIFY(rig.Config().contains(QStringLiteral("DBdata=1")));
        if (config.isEmpty())
            QCOMPARE(rig.Config(), QStringLiteral("[config]\nDBdata=1\n"));
        // Unsealed exactly once, whatever the flag said.
        QCOMPARE(fileBytes(rig.DataPath()), unsealedCopy(sealed));
        // The unsealed file is a working database: the lathe list is in.
        QVERIFY(program.MainForm()->cbWorks->count() > 1);
        program.MainForm()->close();
        QVERIFY(rig.Config().contains(QStringLiteral("DBdata=0")));
        if (config.startsWith(QLatin1String("[Config]")))
            QVERIFY(rig.Config().contains(QStringLiteral("bGroup=1")));
        QCOMPARE(fileBytes(rig.DataPath()), sealed);
    }
    QVERIFY2(rig.boxes.Messages().isEmpty(), qPrintable(rig.boxes.Texts().join('\n')));
}

// Two users running in one folder: the second to close finds the file
// sealed already and leaves it so.
void TestStartup::secondUserClosingSealsNothing()
{
    WindowRig rig;
    rig.UseShippedDatabase();
    const QByteArray sealed = fileBytes(rig.DataPath());
    TShell first(rig.dir.path()), second(rig.dir.path());
    TdmData dm;
    first.Prepare();
    second.Prepare();
    QCOMPARE(fileBytes(rig.DataPath()), unsealedCopy(sealed));
    TfrmMain a(dm, first.Settings(), first.Folder()), b(dm, second.Settings(), second.Folder());
    first.Attach(a);
    second.Attach(b);
    a.close();
    QCOMPARE(fileBytes(rig.DataPath()), sealed);
    b.close();
    QCOMPARE(fileBytes(rig.DataPath()), sealed);
    QVERIFY2(rig.boxes.Messages().isEmpty(), qPrintable(rig.boxes.Texts().join('\n')));
}

void TestStartup::secondCopyRefused()
{
    WindowRig rig;
    rig.UseShippedDatabase();
    TProgram first(rig.dir.path(), 0);
    QVERIFY(first.Start());
    const QString config = rig.Config();
    const QByteArray data = fileBytes(rig.DataPath());
    {
        TProgram second(rig.dir.path(), 0);
        QVERIFY(!second.Start());
        QVERIFY(!second.MainForm());
    }
    QCOMPARE(rig.boxes.Texts().size(), 1);
    QVERIFY(rig.boxes.Texts().at(0).contains(QStringLiteral("已在运行")));
    QCOMPARE(rig.Config(), config);
    QCOMPARE(fileBytes(rig.DataPath()), data);
    // Another folder is another program.
    WindowRig other;
    other.UseShippedDatabase();
    TInstanceLock otherLock(other.dir.path());
    QVERIFY(otherLock.Acquired());
    first.MainForm()->close();
}

void TestStartup::staleLockDoesNotBlock()
{
    WindowRig rig;
    rig.UseShippedDatabase();
    const QString lockPath = TInstanceLock::LockPathFor(rig.dir.path());
    {
        // What a crashed copy leaves: its process id, long gone.
        QFile file(lockPath);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("999999999\ntarquill\n\n");
    }
    TProgram program(rig.dir.path(), 0);
    QVERIFY(program.Start());
    QVERIFY(rig.boxes.Messages().isEmpty());
    program.MainForm()->close();
}

void TestStartup::unwritableSettings()
{
    WindowRig rig;
    rig.UseShippedDatabase();
    const QByteArray sealed = fileBytes(rig.DataPath());
    // A folder where config.ini should be: nothing can be read from it or
    // written to it, even as root.
    QVERIFY(QDir(rig.dir.path()).mkdir(QStringLiteral("config.ini")));
    {
        TProgram program(rig.dir.path(), 0);
        QVERIFY(program.Start());
        QVERIFY(program.MainForm()->isVisible());
        QCOMPARE(rig.boxes.Texts().size(), 1);
        QVERIFY2(rig.boxes.Texts().at(0).contains(rig.dir.filePath(QStringLiteral("config.ini"))),
                 qPrintable(rig.boxes.Texts().at(0)));
        // Without the flag the file's state is unknown: it is neither
        // unsealed now nor sealed again at close, which would seal it twice.
        QCOMPARE(fileBytes(rig.DataPath()), sealed);
        rig.boxes.Clear();
        program.MainForm()->close();
        QVERIFY(rig.boxes.Texts().isEmpty());
    }
    QCOMPARE(fileBytes(rig.DataPath()), sealed);
}

void TestStartup::missingDatabaseStillShowsWindow()
{
    WindowRig rig;
    TProgram program(rig.dir.path(), 0);
    QVERIFY(program.Start());
    QVERIFY(program.MainForm()->isVisible());
    // The unseal and the first lists report the missing file; nothing more.
    QVERIFY(!rig.boxes.Messages().isEmpty());
    for (const QString &text : rig.boxes.Texts())
        QVERIFY2(text.contains(rig.DataPath()), qPrintable(text));
    rig.boxes.Clear();
    WindowRig::Pick(program.MainForm()->cbWorks, 0);
    program.MainForm()->leDataIn_1->setText(QStringLiteral("5"));
    program.MainForm()->bbtnQuery->click();
    QCOMPARE(rig.boxes.Texts(), QStringList{QStringLiteral("请选择加工内容！")});
    rig.boxes.Clear();
    program.MainForm()->close();
}

void TestStartup::splash()
{
    TfrmFlash flash;
    QCOMPARE(flash.size(), QSize(422, 264));
    QCOMPARE(flash.windowTitle(), QStringLiteral("欢迎使用“Tarquill”"));
    QVERIFY(flash.windowFlags() & Qt::WindowStaysOnTopHint);
    QVERIFY(flash.windowFlags() & Qt::FramelessWindowHint);
    // The picture is a JPEG decoded by the image plug-in.
    QVERIFY(!flash.Picture().isNull());
    QCOMPARE(flash.Picture().size(), QSize(422, 264));
    QCOMPARE(flash.lblMail->pos(), QPoint(104, 248));
    QCOMPARE(flash.lblMail->cursor().shape(), Qt::PointingHandCursor);
}

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"

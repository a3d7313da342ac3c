/*
 * Checks the first-run marker and the desktop launchers against a temporary HOME, with each test
 * pointing the XDG config and data folders at a subfolder of its own through freshFolders, so no
 * two tests see each other's files. IsFirstRun must write its registry keys once, leave the
 * marker's bytes alone on the next call, and throw an error naming the folder when the config home
 * lies below a plain file. The three launcher routines run from one data table, and
 * desktop-file-validate checks their output. The Exec escaping is checked directly on
 * DesktopEntryText, and the file version text must have four numbers.
 */
#include "base/Version.h"
#include "base/Errors.h"
#include "platform/UnitCommon.h"
#include "support/ProgramRun.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

// The first-run marker and the launchers, in a HOME and XDG folders of
// their own.
class TestShell : public QObject
{
    Q_OBJECT

    QTemporaryDir home;

    // Every path the tests build lies under the temporary directory, so nothing touches the real
    // user folders.
    QString path(const QString &relative) const { return home.filePath(relative); }

    // Points the XDG folders at fresh places under the temporary HOME.
    void freshFolders(const QString &tag)
    {
        // Environment changes last for the rest of the process, so each test calls this first with
        // a tag of its own; e.g. tag first gives config in <tmp>/first/config and data in
        // <tmp>/first/data.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(path(tag + QStringLiteral("/config"))));
        qputenv("XDG_DATA_HOME", QFile::encodeName(path(tag + QStringLiteral("/data"))));
        qputenv("HOME", QFile::encodeName(path(tag)));
        // Only the tag folder is made; the config and data folders are left for the code under
        // test to create.
        QDir().mkpath(path(tag));
    }

    static QByteArray read(const QString &file)
    {
        QFile f(file);
        // A missing or unreadable file reads as empty bytes, so a comparison fails instead of
        // throwing.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // A file where a folder should be makes every folder below it
    // impossible to create, for root as well.
    QString blockedFolder()
    {
        const QString blocker = path(QStringLiteral("blocker"));
        QFile f(blocker);
        // The open creates an empty plain file; its result is not checked.
        f.open(QIODevice::WriteOnly);
        // The returned path runs through that plain file, so no mkpath on it can succeed.
        return blocker + QStringLiteral("/below");
    }

    static QString validate(const QString &file)
    {
        const TRanBytes ran = RunProgramBytes(QStringLiteral("desktop-file-validate"), {file},
                                              {.mayNotStart = true, .finishTimeout = 30000});
        // If the run did not finish, that is the only problem reported and no output is looked at.
        if (!ran.finished)
            return QStringLiteral("desktop-file-validate did not run");
        // Both streams are joined, so a warning on either one counts.
        const QString output = QString::fromUtf8(ran.out + ran.err);
        // Hints are advice; errors and warnings fail.
        QStringList problems;
        for (const QString &line : output.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            // A line is dropped only if it contains ": hint:"; e.g. "x.desktop: hint: ..." is
            // dropped and "x.desktop: error: ..." is kept.
            if (!line.contains(QStringLiteral(": hint:")))
                problems << line;
        }
        // A non-zero exit fails even when every printed line was a hint.
        if (ran.code != 0)
            problems << QStringLiteral("exit code %1").arg(ran.code);
        return problems.join(QLatin1Char('\n'));
    }

private slots:
    // Every later test builds its paths under home, so a directory that could not be made stops
    // the run here.
    void initTestCase() { QVERIFY(home.isValid()); }

    void firstRunOnce()
    {
        freshFolders(QStringLiteral("first"));
        QVERIFY(IsFirstRun(QStringLiteral("Tarquill"), QStringLiteral("Vemora"), QStringLiteral("1.03")));
        // The registry object is made after the call, so it reads what IsFirstRun wrote into the
        // config home.
        const TRegistry registry;
        // The marker must lie under this test's own config home, which shows that XDG_CONFIG_HOME
        // is honoured.
        QVERIFY(registry.FileName().startsWith(path(QStringLiteral("first/config/"))));
        QVERIFY(registry.KeyExists(QStringLiteral("Vemora")));
        QCOMPARE(registry.ReadString(QStringLiteral("Vemora"), QStringLiteral("软件名称")), QStringLiteral("Tarquill"));
        QCOMPARE(registry.ReadString(QStringLiteral("Vemora"), QStringLiteral("ver")), QStringLiteral("1.03"));
        QCOMPARE(registry.ReadString(QStringLiteral("Vemora"), QStringLiteral("作者")), QStringLiteral("Brenvik软件"));
        const QByteArray marker = read(registry.FileName());
        // A second call must report no first run and must leave the marker's bytes exactly as they
        // were.
        QVERIFY(!IsFirstRun(QStringLiteral("Tarquill"), QStringLiteral("Vemora"), QStringLiteral("1.03")));
        QCOMPARE(read(registry.FileName()), marker);
    }

    void firstRunUnwritable()
    {
        freshFolders(QStringLiteral("blockedconfig"));
        const QString folder = blockedFolder();
        // freshFolders set a usable HOME and data home first; only the config home is then moved
        // below the plain file.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(folder));
        try {
            IsFirstRun(QStringLiteral("Tarquill"), QStringLiteral("Vemora"), QStringLiteral("1.03"));
            // Reaching this line means no exception was raised.
            QFAIL("the marker cannot be written");
        } catch (const TarquillError &e) {
            // The message must name the folder that could not be made, and it is printed if the
            // check fails.
            QVERIFY2(e.message().contains(folder), qPrintable(e.message()));
        }
    }

    void launchers_data()
    {
        // routine picks the function in the lambda below: 0 programs, 1 desktop, any other value
        // quick launch.
        QTest::addColumn<int>("routine");
        QTest::addColumn<QString>("folder"); // relative to the HOME of the row
        // data/ is the row's XDG data home and Desktop lies directly under the row's HOME.
        QTest::newRow("programs") << 0 << QStringLiteral("data/applications");
        QTest::newRow("desktop") << 1 << QStringLiteral("Desktop");
        QTest::newRow("quick launch") << 2 << QStringLiteral("data/Quick Launch");
    }
    void launchers()
    {
        QFETCH(int, routine);
        QFETCH(QString, folder);
        // Each row gets its own tag, e.g. routine 2 gives launch2, so the rows share no files.
        const QString tag = QStringLiteral("launch%1").arg(routine);
        freshFolders(tag);
        // The folder name holds a blank, a percent sign, double quotes and a literal $HOME, and
        // the Path and Icon lines below must carry it through unchanged.
        const QString appDir = path(tag + QStringLiteral("/Tarquill 100% \"$HOME\""));
        QDir().mkpath(appDir);
        const QString target = appDir + QStringLiteral("/tarquill");
        const auto create = [&](const QString &name) {
            switch (routine) {
            case 0: return CreateProgramsShortcut(target, name);
            case 1: return CreateDesktopShortcut(target, name);
            default: return CreateQuickLaunchShortcut(target, name);
            }
        };
        const QString file = path(tag + QLatin1Char('/') + folder + QStringLiteral("/Tarquill.desktop"));
        QFile stale(file);
        QDir().mkpath(QFileInfo(file).absolutePath());
        // A stale launcher is written first, so the routine must replace it rather than add a file
        // beside it.
        QVERIFY(stale.open(QIODevice::WriteOnly));
        stale.write("old launcher\n");
        stale.close();

        // The name has blanks around it, and the Name line must show it trimmed; success is the
        // return value 1.
        QCOMPARE(create(QStringLiteral("  Tarquill ")), 1);
        // One file only: the stale one was overwritten in place.
        QCOMPARE(QDir(QFileInfo(file).absolutePath()).entryList(QDir::Files), QStringList{"Tarquill.desktop"});
        const QString problems = validate(file);
        QVERIFY2(problems.isEmpty(), qPrintable(problems));
        const QString text = QString::fromUtf8(read(file));
        QVERIFY(text.startsWith(QStringLiteral("[Desktop Entry]\n")));
        QVERIFY(text.contains(QStringLiteral("\nName=Tarquill\n")));
        QVERIFY(text.contains(QStringLiteral("\nComment=") + target + QLatin1Char('\n')));
        QVERIFY(text.contains(QStringLiteral("\nPath=") + appDir + QLatin1Char('\n')));
        QVERIFY(text.contains(QStringLiteral("\nIcon=") + appDir + QStringLiteral("/tarquill.png\n")));
        QVERIFY(QFileInfo(file).isExecutable());
    }

    // The Exec line names exactly the target, however odd its path.
    void execQuoting_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("exec");
        QTest::newRow("plain") << "/opt/t/tarquill" << "Exec=\"/opt/t/tarquill\"";
        // A percent sign is doubled, since a lone % starts a field code in Exec; the blank needs
        // only the surrounding quotes.
        QTest::newRow("blank and percent") << "/opt/a b%/tarquill" << "Exec=\"/opt/a b%%/tarquill\"";
        // With the C++ escapes removed, the line reads Exec="/o/\\"\\$\\`x/t", so the quote, the
        // dollar and the backtick each get two backslashes, and in the next row one backslash
        // becomes four.
        QTest::newRow("quote dollar backtick") << "/o/\"$`x/t" << "Exec=\"/o/\\\\\"\\\\$\\\\`x/t\"";
        QTest::newRow("backslash") << "/o/a\\b/t" << "Exec=\"/o/a\\\\\\\\b/t\"";
    }
    void execQuoting()
    {
        QFETCH(QString, target);
        QFETCH(QString, exec);
        // The text is built without writing a file, and the expected Exec must appear as a whole
        // line of it.
        const QStringList lines = DesktopEntryText(target, QStringLiteral("Tarquill")).split(QLatin1Char('\n'));
        QVERIFY2(lines.contains(exec), qPrintable(lines.join(QLatin1Char('\n'))));
    }

    void launcherFolderUnwritable()
    {
        freshFolders(QStringLiteral("blockeddata"));
        const QString folder = blockedFolder();
        // Only the data home is moved below the plain file this time.
        qputenv("XDG_DATA_HOME", QFile::encodeName(folder));
        try {
            CreateQuickLaunchShortcut(path(QStringLiteral("tarquill")), QStringLiteral("Tarquill"));
            QFAIL("the launcher cannot be written");
        } catch (const TarquillError &e) {
            QVERIFY2(e.message().contains(folder), qPrintable(e.message()));
        }
        // The failed call must leave nothing at the blocked path.
        QVERIFY(!QFile::exists(folder));
    }

    void fileVersionHasFourNumbers()
    {
        // The pattern accepts any four dot-separated numbers, and the exact value is checked after
        // it.
        QVERIFY(QRegularExpression(QStringLiteral("^\\d+\\.\\d+\\.\\d+\\.\\d+$")).match(FileVersionText()).hasMatch());
        QCOMPARE(FileVersionText(), QStringLiteral("1.3.0.0"));
    }
};

// QTEST_GUILESS_MAIN runs the tests with a core application and no GUI.
QTEST_GUILESS_MAIN(TestShell)
#include "tst_shell.moc"

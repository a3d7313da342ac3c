// A system install: the shipped files in a folder the user does not write,
// the user's config.ini and working copy of the standards in the XDG
// folders; an upgrade carries the user's materials over.

#include "support/FixtureDb.h"
#include "support/WindowRig.h"

#include "data/Seal.h"
#include "platform/WorkingCopy.h"
#include "standards/WorkLists.h"

#include <QDirIterator>
#include <QSqlDatabase>
#include <QSqlQuery>

class TestProgramFolder : public QObject
{
    Q_OBJECT

    // Every file under a folder with its SHA-256.
    static QStringList listing(const QString &dir)
    {
        QStringList files;
        QDirIterator it(dir, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString f = it.next();
            files << f + QLatin1Char(' ') + FileSha256(f);
        }
        // Lines of path and hash are sorted, so two listings compare equal only when the same
        // files hold the same bytes.
        files.sort();
        return files;
    }
    // The materials of a process in a database file, in table order.
    static QStringList materials(const QString &path, const QString &process)
    {
        QStringList names;
        {
            // A named connection keeps this lookup apart from the default connection. The inner
            // block ends db and q before removeDatabase so the connection is no longer in use when
            // it is removed.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("look"));
            db.setDatabaseName(path);
            db.open();
            QSqlQuery q(db);
            q.prepare(QStringLiteral("SELECT \"材料\" FROM \"材料系数\" WHERE \"工艺\" = ?"));
            q.addBindValue(process);
            // Nothing here checks open or exec, so a failure gives an empty list, which the
            // callers' contains checks then reject.
            q.exec();
            while (q.next())
                names << q.value(0).toString();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("look"));
        return names;
    }

    struct Install
    {
        WindowRig rig; // the user's home and the message boxes
        // Members initialise in declaration order, so rig and its temporary folder exist before
        // these three paths are built. The paths mirror a system share folder and the user's
        // config and data folders inside that temporary home.
        QString shipped = rig.dir.filePath(QStringLiteral("usr/share/tarquill"));
        QString config = rig.dir.filePath(QStringLiteral("home/.config/tarquill"));
        QString data = rig.dir.filePath(QStringLiteral("home/.local/share/tarquill"));
        TProgramFolder folder = TProgramFolder::System(shipped, config, data);
        Install()
        {
            QDir().mkpath(shipped);
            // Only the database file is placed in the shipped folder.
            CopyShippedFile(shipped + QStringLiteral("/data.mdb"));
        }
        // One run of the program: start-up, the window, closing.
        void Run()
        {
            // Each Run starts a fresh program on the same folders, requires more than one work
            // entry in the window, then closes it, so state passes between runs only through
            // files.
            TProgram program(folder, 0);
            QVERIFY(program.Start());
            QVERIFY(program.MainForm()->cbWorks->count() > 1);
            program.MainForm()->close();
        }
    };

private slots:
    void firstStartThenNothingChanges()
    {
        Install install;
        const QStringList shippedBefore = listing(install.shipped);
        install.Run();
        // A first start must show no message box and must leave every shipped file byte for byte
        // as it was.
        QVERIFY2(install.rig.boxes.Messages().isEmpty(), qPrintable(install.rig.boxes.Texts().join('\n')));
        QCOMPARE(listing(install.shipped), shippedBefore);
        const QString copy = install.data + QStringLiteral("/data.mdb");
        // Sealed again after the run, as the shipped file is.
        QCOMPARE(FileSha256(copy), FileSha256(install.folder.ShippedDatabasePath()));
        QVERIFY(QFile::exists(install.config + QStringLiteral("/config.ini")));
        const QByteArray odbc = [&] {
            QFile f(install.rig.dir.filePath(QStringLiteral("home/.odbc.ini")));
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();
        // The ODBC file in the temporary home must point Database= at the user's copy, not at the
        // shipped file.
        QVERIFY2(odbc.contains(("Database=" + copy).toUtf8()), odbc.constData());

        // A second start must leave the user's data folder exactly as the first start left it.
        const QStringList user = listing(install.rig.dir.filePath(QStringLiteral("home/.local/share/tarquill")));
        install.Run();
        QVERIFY(install.rig.boxes.Messages().isEmpty());
        QCOMPARE(listing(install.rig.dir.filePath(QStringLiteral("home/.local/share/tarquill"))), user);
    }

    void upgradeCarriesTheUsersMaterials()
    {
        Install install;
        install.Run();
        const QString copy = install.data + QStringLiteral("/data.mdb");
        // The user adds a material; the package brings a new standard.
        QString error;
        // The user's copy is unsealed before the SQL edit and sealed again afterwards, so the next
        // start meets it in the sealed state it left it in.
        UnsealDatabaseFile(copy);
        QVERIFY2(RunSqlStatements(copy, {QStringLiteral("INSERT INTO \"材料系数\" VALUES ('车', '钛合金', 0.4)")}, error,
                                  {.connection = QStringLiteral("user")}),
                 qPrintable(error));
        SealDatabaseFile(copy);
        // The shipped database is replaced by a copy holding one more material for the same
        // process, so the next start sees a changed shipped file.
        ShippedDatabaseCopy(install.folder.ShippedDatabasePath(),
                            {QStringLiteral("INSERT INTO \"材料系数\" VALUES ('车', '高温合金', 0.3)")}, true);
        install.rig.boxes.Clear();
        install.Run();
        // Exactly one message is expected, naming the user's copy. The new copy must then hold
        // both the user's material and the newly shipped one.
        QCOMPARE(install.rig.boxes.Messages().size(), 1);
        const QString told = install.rig.boxes.Texts().first();
        QVERIFY2(told.contains(QStringLiteral("您添加的 1 种材料已带入")) && told.contains(copy), qPrintable(told));
        UnsealDatabaseFile(copy);
        const QStringList now = materials(copy, QStringLiteral("车"));
        QVERIFY2(now.contains(QStringLiteral("钛合金")) && now.contains(QStringLiteral("高温合金")), qPrintable(now.join(',')));
        // The previous copy is kept beside the new one as the only data-*.mdb. It is named in the
        // message and still holds the user's material.
        const QStringList kept = QDir(install.data).entryList({QStringLiteral("data-*.mdb")});
        QCOMPARE(kept.size(), 1);
        QVERIFY(told.contains(kept.first()));
        QVERIFY(materials(install.data + QLatin1Char('/') + kept.first(), QStringLiteral("车")).contains(QStringLiteral("钛合金")));
        SealDatabaseFile(copy);
        // The next start has nothing to tell.
        install.rig.boxes.Clear();
        // A third start, after the carry-over, must show no message at all.
        install.Run();
        QVERIFY(install.rig.boxes.Messages().isEmpty());
    }

    void unwritableUserFolderAnswersFromTheShippedFile()
    {
        Install install;
        // A file where the user's folder should be: no one can create it.
        QDir().mkpath(install.rig.dir.filePath(QStringLiteral("home/.local/share")));
        // A plain file at the data path means the program cannot create its data folder there.
        QFile blocker(install.data);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        const QStringList shippedBefore = listing(install.shipped);
        TProgram program(install.folder, 0);
        QVERIFY(program.Start());
        // The start still succeeds with one message naming both the data path and the shipped
        // database. Work items for the process are still read, and the shipped folder is left
        // unchanged.
        QCOMPARE(install.rig.boxes.Messages().size(), 1);
        const QString told = install.rig.boxes.Texts().first();
        QVERIFY2(told.contains(install.data) && told.contains(install.folder.ShippedDatabasePath()), qPrintable(told));
        QVERIFY(ReadWorkItems(*program.dmData(), QStringLiteral("车")).size() > 1);
        program.MainForm()->close();
        QCOMPARE(listing(install.shipped), shippedBefore);
    }
};

// QTEST_MAIN gives the program's windows the full application object they need.
QTEST_MAIN(TestProgramFolder)
#include "tst_program_folder.moc"

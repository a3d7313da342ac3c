#include "platform/DataSource.h"
#include "support/FixtureDb.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Registering the data source "Vemora" with both of unixODBC's files in a
// temporary directory: the user's (ODBCINI) and the system's (ODBCSYSINI, a
// folder holding odbc.ini and a copy of the machine's driver list).
class TestRegistration : public QObject
{
    Q_OBJECT

    QTemporaryDir home;
    QString userIni, systemIni;

    static QByteArray read(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static void write(const QString &path, const QByteArray &text)
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(f.write(text), text.size());
    }

private slots:
    void initTestCase()
    {
        QVERIFY(home.isValid());
        // unixODBC reads ODBCSYSINI once: it is set before any ODBC call.
        QVERIFY(QDir(home.path()).mkdir(QStringLiteral("etc")));
        userIni = home.filePath(QStringLiteral(".odbc.ini"));
        systemIni = home.filePath(QStringLiteral("etc/odbc.ini"));
        write(home.filePath(QStringLiteral("etc/odbcinst.ini")), read(QStringLiteral("/etc/odbcinst.ini")));
        qputenv("HOME", QFile::encodeName(home.path()));
        qputenv("ODBCINI", QFile::encodeName(userIni));
        qputenv("ODBCSYSINI", QFile::encodeName(home.filePath(QStringLiteral("etc"))));
    }

    void init()
    {
        QFile::remove(userIni);
        write(systemIni, QByteArray());
    }

    // The entry, and the section with the driver, the file, the description
    // and NoCreat=1, so that a missing file is never created empty.
    void writesNoCreat()
    {
        const QString missing = home.filePath(QStringLiteral("gone/data.mdb"));
        QVERIFY(QDir(home.path()).mkdir(QStringLiteral("gone")));
        RegisterDataSource(missing, kDataSourceName);
        QCOMPARE(QString::fromUtf8(read(userIni)),
                 QStringLiteral("[ODBC Data Sources]\nVemora=SQLite3\n\n"
                                "[Vemora]\nDriver=SQLite3\nDatabase=%1\nDescription=Vemora\nNoCreat=1\n\n")
                     .arg(missing));
        QCOMPARE(read(systemIni), QByteArray());
        QVERIFY(DataSourceRegistered(kDataSourceName));
        QCOMPARE(DataSourceDatabaseFile(kDataSourceName), missing);
        // Connecting through it leaves the folder empty.
        TdmData dm;
        QVERIFY(!dm.DataModuleCreate(TDataSourceLogin{kDataSourceName, kDataSourceUser, QStringLiteral("pw"), missing}));
        QVERIFY(!QFile::exists(missing));
        QCOMPARE(QDir(home.filePath(QStringLiteral("gone"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList());
    }

    // A [Vemora] section in the system's odbc.ini is the administrator's: no
    // byte is written to either file, and it says where Vemora leads.
    void systemSectionLeftAlone_data()
    {
        QTest::addColumn<QByteArray>("system");
        QTest::addColumn<bool>("registered");
        QTest::addColumn<QString>("database"); // the file the data source leads to
        QTest::newRow("another database")
            << QByteArray("[ODBC Data Sources]\nVemora=SQLite3\n\n[Vemora]\nDriver=SQLite3\nDatabase=/srv/standards.mdb\n")
            << true << "/srv/standards.mdb";
        QTest::newRow("a server") << QByteArray("[ODBC Data Sources]\nVemora=PostgreSQL Unicode\n\n"
                                                "[Vemora]\nDriver=PostgreSQL Unicode\nServername=db\nPort=5433\n")
                                  << false << "";
        QTest::newRow("section without list entry") << QByteArray("[Vemora]\nDriver=SQLite3\nDatabase=/srv/x.mdb\n")
                                                    << false << "/srv/x.mdb";
    }
    void systemSectionLeftAlone()
    {
        QFETCH(QByteArray, system);
        QFETCH(bool, registered);
        QFETCH(QString, database);
        write(systemIni, system);
        QCOMPARE(DataSourceRegistered(kDataSourceName), registered);
        RegisterDataSource(home.filePath(QStringLiteral("data.mdb")), kDataSourceName);
        // unixODBC's reads may leave the user's file there, empty.
        QCOMPARE(read(userIni), QByteArray());
        QCOMPARE(read(systemIni), system);
        QCOMPARE(DataSourceDatabaseFile(kDataSourceName), database);
    }
};

QTEST_GUILESS_MAIN(TestRegistration)
#include "tst_registration.moc"

/*
 * Checks OdbcConnectionTail, which turns a data-source login into the connection text that follows
 * the data source name. It also checks WithoutPassword, which masks a password a driver echoes
 * back in a message. A password with a semicolon, brace or edge blank is wrapped in braces with
 * each closing brace doubled, so none of its text can read as another attribute. An empty user and
 * password leave the data source name alone.
 */
#include "data/OdbcString.h"

#include <QTest>

// The connection string the program hands the driver manager, and what of a
// driver's message may be shown.
class TestOdbcStrings : public QObject
{
    Q_OBJECT
private slots:
    void connectionString_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("tail");
        QTest::newRow("plain") << "Orlin" << "KWP5081926ZEM" << "Vemora;UID=Orlin;PWD=KWP5081926ZEM";
        QTest::newRow("semicolon") << "Orlin" << "a;b" << "Vemora;UID=Orlin;PWD={a;b}";
        // "x}y{" becomes "{x}}y{}": only the closing brace is doubled, and an opening brace inside
        // stays single.
        QTest::newRow("closing brace doubled") << "Orlin" << "x}y{" << "Vemora;UID=Orlin;PWD={x}}y{}";
        QTest::newRow("blank at an end") << "Orlin" << " pw" << "Vemora;UID=Orlin;PWD={ pw}";
        // The braces keep "DSN=Other" inside the password value, so it cannot name a second data
        // source.
        QTest::newRow("attribute inside") << "Orlin" << "x;DSN=Other" << "Vemora;UID=Orlin;PWD={x;DSN=Other}";
        QTest::newRow("empty user and password: the data source's own") << "" << "" << "Vemora";
    }
    void connectionString()
    {
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(QString, tail);
        QCOMPARE(OdbcConnectionTail(TDataSourceLogin{QStringLiteral("Vemora"), user, password, QString()}), tail);
    }

    void messageWithoutPassword_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown");
        QTest::newRow("a short password is no mask for other words")
            << "connection refused" << "connection refused";
        // A plain PWD value up to the next semicolon, or a braced value including its doubled
        // braces, is replaced by six asterisks. Text without PWD= passes unchanged.
        QTest::newRow("echoed plain") << "bad string DSN=V;UID=O;PWD=secret;X=1" << "bad string DSN=V;UID=O;PWD=******;X=1";
        QTest::newRow("echoed quoted") << "DSN=V;PWD={a;b}}c};UID=O" << "DSN=V;PWD=******;UID=O";
    }
    void messageWithoutPassword()
    {
        QFETCH(QString, message);
        QFETCH(QString, shown);
        QCOMPARE(WithoutPassword(message), shown);
    }
};

QTEST_APPLESS_MAIN(TestOdbcStrings)
#include "tst_odbc_strings.moc"

#include "app/AppSettings.h"
#include "common/Errors.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestSettings : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    int counter = 0;

    QString freshPath(const QByteArray *content = nullptr)
    {
        const QString path = dir.filePath(QStringLiteral("config%1.ini").arg(++counter));
        if (content) {
            QFile f(path);
            if (!f.open(QIODevice::WriteOnly))
                qFatal("cannot write");
            f.write(*content);
        }
        return path;
    }

    static QString readAll(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

private slots:
    void missingFileGivesDefaults()
    {
        TIniFile ini(freshPath());
        QCOMPARE(ini.ReadString(QStringLiteral("Config"), QStringLiteral("车"), QStringLiteral("1.0")),
                 QStringLiteral("1.0"));
        QCOMPARE(ini.ReadBool(QStringLiteral("Config"), QStringLiteral("bShortcut"), true), true);
        QCOMPARE(ini.ReadBool(QStringLiteral("config"), QStringLiteral("DBdata"), false), false);
        QVERIFY(!QFile::exists(ini.FileName()));
    }

    // "Config" and "config" are one section; the first write's case stays.
    void oneSectionWhateverTheCase()
    {
        TIniFile ini(freshPath());
        ini.WriteBool(QStringLiteral("config"), QStringLiteral("DBdata"), true);
        ini.WriteString(QStringLiteral("Config"), QStringLiteral("车"), QStringLiteral("0.9"));
        ini.WriteBool(QStringLiteral("Config"), QStringLiteral("bGroup"), false);
        const QString text = readAll(ini.FileName());
        QCOMPARE(text.count(QStringLiteral("[")), 1);
        QVERIFY(text.contains(QStringLiteral("[config]")));
        QVERIFY(text.contains(QStringLiteral("DBdata=1")));
        QVERIFY(text.contains(QStringLiteral("车=0.9")));
        QVERIFY(text.contains(QStringLiteral("bGroup=0")));
        QCOMPARE(ini.ReadString(QStringLiteral("CONFIG"), QStringLiteral("车"), QString()), QStringLiteral("0.9"));
        // A second object over the same file sees every write at once.
        TIniFile other(ini.FileName());
        QCOMPARE(other.ReadBool(QStringLiteral("Config"), QStringLiteral("dbdata"), false), true);
    }

    void booleans_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("fallback");
        QTest::addColumn<bool>("expected");
        QTest::newRow("one") << "1" << false << true;
        QTest::newRow("zero") << "0" << true << false;
        QTest::newRow("other integer") << "-7" << false << true;
        QTest::newRow("text gives default true") << "yes" << true << true;
        QTest::newRow("text gives default false") << "true" << false << false;
        QTest::newRow("empty gives default") << "" << true << true;
    }
    void booleans()
    {
        QFETCH(QString, stored);
        QFETCH(bool, fallback);
        QFETCH(bool, expected);
        const QByteArray content = QStringLiteral("[Config]\nbQuick=%1\n").arg(stored).toUtf8();
        TIniFile ini(freshPath(&content));
        QCOMPARE(ini.ReadBool(QStringLiteral("Config"), QStringLiteral("bQuick"), fallback), expected);
    }

    void writeKeepsOtherKeys()
    {
        const QByteArray content("; comment\n[config]\nDBdata=1\n[Other]\nkey=value\n");
        TIniFile ini(freshPath(&content));
        ini.WriteString(QStringLiteral("Config"), QStringLiteral("钳"), QStringLiteral("1.2"));
        TIniFile again(ini.FileName());
        QCOMPARE(again.ReadString(QStringLiteral("Other"), QStringLiteral("key"), QString()), QStringLiteral("value"));
        QCOMPARE(again.ReadBool(QStringLiteral("config"), QStringLiteral("DBdata"), false), true);
        QCOMPARE(again.ReadString(QStringLiteral("config"), QStringLiteral("钳"), QString()), QStringLiteral("1.2"));
    }

    // A damaged file reads as defaults and is never overwritten by a write.
    void damagedFile_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("binary") << QByteArray("\x00\x01\x02[Config]\n\xff\xfe", 12);
        QTest::newRow("not utf-8") << QByteArray("[Config]\n\xe8\xbd=0.9\nDBdata=1\n");
    }
    void damagedFile()
    {
        QFETCH(QByteArray, content);
        TIniFile ini(freshPath(&content));
        QCOMPARE(ini.ReadString(QStringLiteral("Config"), QStringLiteral("车"), QStringLiteral("1.0")),
                 QStringLiteral("1.0"));
        QCOMPARE(ini.ReadBool(QStringLiteral("config"), QStringLiteral("DBdata"), false), false);
        QVERIFY_THROWS_EXCEPTION(TarquillError,
                                 ini.WriteBool(QStringLiteral("config"), QStringLiteral("DBdata"), true));
        QFile f(ini.FileName());
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), content);
    }

    void looseLinesAreTolerated()
    {
        const QByteArray content("garbage without equals\n[Config\n车=0.8\n=\n[Config]\n铣 = 1.5 \n");
        TIniFile ini(freshPath(&content));
        QCOMPARE(ini.ReadString(QStringLiteral("Config"), QStringLiteral("铣"), QString()), QStringLiteral("1.5"));
    }

    void unwritableDirectoryFails()
    {
        TIniFile ini(QStringLiteral("/proc/tarquill-no-such-dir/config.ini"));
        QVERIFY_THROWS_EXCEPTION(TarquillError, ini.WriteString(QStringLiteral("Config"), QStringLiteral("车"),
                                                                 QStringLiteral("1.0")));
    }
};

QTEST_APPLESS_MAIN(TestSettings)
#include "tst_settings.moc"

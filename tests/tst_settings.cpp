/*
 * Exercises TIniFile and ReadFactor on config files built in a temporary folder. freshPath hands
 * each test a new file name, optionally filled with given bytes, so tests and data rows never see
 * each other's files. Tests read and write through one TIniFile object, then check the raw file
 * text or open a second object over the same path to see what reached the disk. The factor cases
 * compare either the parsed number or the exact error text, with the path put in for %1.
 */
#include "base/Settings.h"
#include "base/IniFile.h"
#include "base/Errors.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestSettings : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    // Incremented by freshPath so each call names a new file: config1.ini, config2.ini and so on.
    int counter = 0;

    QString freshPath(const QByteArray *content = nullptr)
    {
        const QString path = dir.filePath(QStringLiteral("config%1.ini").arg(++counter));
        // With no content, no file is created, which the missing-file test relies on.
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
        // Decoded as UTF-8 so the Chinese keys can be searched in the text. A file that cannot be
        // opened gives an empty string.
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
        // Reads alone must not create the file.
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
        // A single '[' proves the second spelling of the section did not add another header.
        QCOMPARE(text.count(QStringLiteral("[")), 1);
        QVERIFY(text.contains(QStringLiteral("[config]")));
        QVERIFY(text.contains(QStringLiteral("DBdata=1")));
        QVERIFY(text.contains(QStringLiteral("车=0.9")));
        QVERIFY(text.contains(QStringLiteral("bGroup=0")));
        // Section lookups ignore case, and the next lookup shows that key names do too: dbdata
        // finds DBdata.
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
        // Any integer other than 0 counts as true. Text such as yes or true is not read as a
        // boolean, so the fallback comes back.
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
        // Each row's stored text becomes the value of bQuick under [Config].
        const QByteArray content = QStringLiteral("[Config]\nbQuick=%1\n").arg(stored).toUtf8();
        TIniFile ini(freshPath(&content));
        QCOMPARE(ini.ReadBool(QStringLiteral("Config"), QStringLiteral("bQuick"), fallback), expected);
    }

    void writeKeepsOtherKeys()
    {
        // The leading comment and the [Other] section must survive a write that adds a key to the
        // lower-case [config] section.
        const QByteArray content("; comment\n[config]\nDBdata=1\n[Other]\nkey=value\n");
        TIniFile ini(freshPath(&content));
        ini.WriteString(QStringLiteral("Config"), QStringLiteral("钳"), QStringLiteral("1.2"));
        TIniFile again(ini.FileName());
        QCOMPARE(again.ReadString(QStringLiteral("Other"), QStringLiteral("key"), QString()), QStringLiteral("value"));
        QCOMPARE(again.ReadBool(QStringLiteral("config"), QStringLiteral("DBdata"), false), true);
        QCOMPARE(again.ReadString(QStringLiteral("config"), QStringLiteral("钳"), QString()), QStringLiteral("1.2"));
    }

    // A file that cannot be read whole fails every read and every write
    // that might need what could not be read, and is never overwritten.
    void damagedFile_data()
    {
        QTest::addColumn<QByteArray>("content");
        // The explicit length of 12 keeps the leading NUL byte and everything after it in the
        // data.
        QTest::newRow("binary") << QByteArray("\x00\x01\x02[Config]\n\xff\xfe", 12);
        QTest::newRow("unreadable line among UTF-8") << QByteArray("[Config]\n车=1\n\xff\xfe=0.9\nDBdata=1\n");
    }
    void damagedFile()
    {
        QFETCH(QByteArray, content);
        TIniFile ini(freshPath(&content));
        // The key asked for is absent, yet the read must throw rather than return the default,
        // since the unreadable part might hold it.
        QVERIFY_THROWS_EXCEPTION(TarquillError, ini.ReadString(QStringLiteral("Config"), QStringLiteral("钳"),
                                                                QStringLiteral("1.0")));
        QVERIFY_THROWS_EXCEPTION(TarquillError,
                                 ini.WriteBool(QStringLiteral("config"), QStringLiteral("DBdata"), true));
        QFile f(ini.FileName());
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The refused write must leave the bytes exactly as they were.
        QCOMPARE(f.readAll(), content);
    }

    // The factor of 车 as each config.ini gives it, or the message that
    // refuses the file; "%1" stands for the file's path.
    void factors_data()
    {
        QTest::addColumn<QByteArray>("content"); // "<dir>": a folder in its place
        QTest::addColumn<QString>("factor");
        QTest::addColumn<QString>("message");
        const QByteArray gb18030Car("\xb3\xb5");  // 车
        const QByteArray gb18030Note("\xd7\xa2");  // 注
        // An undecodable byte in a comment line does no harm; the factor is still read as 2.
        QTest::newRow("stray byte in a comment") << QByteArray("; saved \xff\n[Config]\n车=2\n") << "2" << "";
        // A file wholly in GB18030 is decoded as such, so the key 车 is still found.
        QTest::newRow("GB18030 file") << QByteArray("; " + gb18030Note + "\n[Config]\n" + gb18030Car + "=2\n")
                                      << "2" << "";
        QTest::newRow("UTF-8 with byte-order mark") << QByteArray("\xEF\xBB\xBF[Config]\n车=0.5\n") << "0.5" << "";
        QTest::newRow("another key unreadable") << QByteArray("[Config]\n车=1.5\n钳=\xff\n") << "1.5" << "";
        // With no 车 key under [Config], ReadFactor returns 1.
        QTest::newRow("missing key is the default") << QByteArray("[Config]\n钳=2\n") << "1" << "";
        QTest::newRow("key line unreadable")
            << QByteArray("[Config]\n钳=2\n车=2\xff\n") << ""
            << "配置文件“%1”第 3 行既不是 UTF-8 也不是 GB18030 文本，无法读取 [Config] 的“车”";
        QTest::newRow("section header unreadable")
            << QByteArray("[Other]\n钳=2\n[Con\xff]\n车=2\n") << ""
            << "配置文件“%1”第 3 行既不是 UTF-8 也不是 GB18030 文本，无法读取 [Config] 的“车”";
        // A NUL byte anywhere refuses the whole file as not text.
        QTest::newRow("NUL byte") << QByteArray("[Config]\n车=2\n").append('\0') << ""
                                  << "配置文件“%1”无法使用：含有 NUL 字节，不是文本文件";
        QTest::newRow("folder") << QByteArray("<dir>") << "" << "配置文件“%1”无法使用：这是一个文件夹，不是文件";
        QTest::newRow("not a number") << QByteArray("[Config]\n车=abc\n") << ""
                                      << "配置文件“%1”中 [Config] 的“车”=“abc”不是数字";
        // A value longer than 40 characters is quoted as its first 40 followed by an ellipsis.
        QTest::newRow("long text quoted short")
            << QByteArray("[Config]\n车=" + QByteArray(500, 'x') + "\n") << ""
            << "配置文件“%1”中 [Config] 的“车”=“" + QString(40, QLatin1Char('x')) + "…”不是数字";
        // The factor must be above 0, so -1 here and 0 below are refused after they parse as
        // numbers.
        QTest::newRow("negative") << QByteArray("[Config]\n车=-1\n") << ""
                                  << "配置文件“%1”中 [Config] 的“车”=“-1”：工时系数必须大于 0";
        QTest::newRow("header without its bracket")
            << QByteArray("[Other]\n钳=2\n[Config\n车=2\n") << ""
            << "配置文件“%1”无法使用：第 3 行的节名“[Config”缺少“]”";
        QTest::newRow("setting above every header")
            << QByteArray("; saved\n车=2\n[Config]\n钳=2\n") << ""
            << "配置文件“%1”无法使用：第 2 行“车=2”不在任何节（如 [Config]）之下";
        // The section is written as [config], but the message still names it [Config].
        QTest::newRow("zero") << QByteArray("[config]\n车=0\n") << ""
                              << "配置文件“%1”中 [Config] 的“车”=“0”：工时系数必须大于 0";
    }
    void factors()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, factor);
        QFETCH(QString, message);
        QString path;
        // "<dir>" is not file content: this row puts a folder at the path instead.
        if (content == "<dir>") {
            path = freshPath();
            QVERIFY(QDir().mkdir(path));
        } else {
            path = freshPath(&content);
        }
        TIniFile ini(path);
        // A row fills either factor or message. Success requires an empty message; a throw
        // requires the same text with the path put in.
        try {
            const double value = ReadFactor(ini, QStringLiteral("车"));
            QCOMPARE(message, QString());
            QCOMPARE(value, factor.toDouble());
        } catch (const TarquillError &e) {
            QCOMPARE(e.message(), message.arg(path));
        }
    }

    void looseLinesAreTolerated()
    {
        // A line without '=' above every section and a lone '=' are skipped without error, and
        // spaces around key and value are trimmed, so "铣 = 1.5 " reads as 1.5.
        const QByteArray content("garbage without equals\n[Config]\n=\n铣 = 1.5 \n");
        TIniFile ini(freshPath(&content));
        QCOMPARE(ini.ReadString(QStringLiteral("Config"), QStringLiteral("铣"), QString()), QStringLiteral("1.5"));
    }

    void unwritableDirectoryFails()
    {
        // A folder cannot be created under /proc on Linux, so the write must throw rather than
        // lose the value.
        TIniFile ini(QStringLiteral("/proc/tarquill-no-such-dir/config.ini"));
        QVERIFY_THROWS_EXCEPTION(TarquillError, ini.WriteString(QStringLiteral("Config"), QStringLiteral("车"),
                                                                 QStringLiteral("1.0")));
    }
};

QTEST_APPLESS_MAIN(TestSettings)
#include "tst_settings.moc"

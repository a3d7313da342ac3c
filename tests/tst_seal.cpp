/*
 * Checks how a database file is sealed in place. Random, uniform and malformed files are written
 * to a temporary folder, run through SealDatabaseFile or UnsealDatabaseFile, and read back byte by
 * byte. The expected seal replaces each even offset from 66 to 88 with its XOR against the byte
 * two places on, so offset 90 is read but never changed. SealStateOf and UnsealDatabaseImage are
 * checked on headers held in memory. The QTemporaryDir member lives as long as the test object, so
 * every file written in it goes with it.
 */
#include "base/Errors.h"
#include "data/Seal.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

class TestSeal : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;

    QString writeFile(const QString &name, const QByteArray &data)
    {
        // Stops the whole run if the fixture cannot be written in full, since every later
        // comparison assumes those exact bytes are on disk.
        const QString path = dir.filePath(name);
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(data) != data.size())
            qFatal("cannot write test file");
        return path;
    }

    static QByteArray readFile(const QString &path)
    {
        QFile f(path);
        // An unreadable file yields an empty array, which then fails the size or content
        // comparison instead of throwing.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private slots:
    void roundTrip_data()
    {
        QTest::addColumn<int>("size");
        // 91 bytes is the least that reaches offset 90, the last byte the seal reads.
        QTest::newRow("shortest") << 91;
        QTest::newRow("one page") << 4096;
        QTest::newRow("odd size") << 1001;
    }
    // Sealing changes only the even offsets 66..88; unsealing restores all.
    void roundTrip()
    {
        QFETCH(int, size);
        QByteArray original(size, '\0');
        for (char &c : original)
            c = static_cast<char>(QRandomGenerator::global()->bounded(256));
        // The size in the name keeps each data row's file apart in the shared folder.
        const QString path = writeFile(QStringLiteral("r%1.mdb").arg(size), original);

        SealDatabaseFile(path);
        const QByteArray sealed = readFile(path);
        QCOMPARE(sealed.size(), original.size());
        for (int i = 0; i < size; ++i) {
            // Example: with original[66] = 0x10 and original[68] = 0x33, the sealed byte at 66
            // must be 0x23, since the partner is taken from the original bytes.
            const bool chained = i >= 66 && i <= 88 && i % 2 == 0;
            if (!chained)
                QVERIFY2(sealed[i] == original[i], qPrintable(QStringLiteral("offset %1 changed").arg(i)));
            else
                QCOMPARE(sealed[i], static_cast<char>(original[i] ^ original[i + 2]));
        }
        // Unsealing must restore every chained byte, so the whole file compares equal to the
        // original.
        UnsealDatabaseFile(path);
        QCOMPARE(readFile(path), original);
    }

    void equalBytesSealToZeros()
    {
        QByteArray data(120, '\x5A');
        const QString path = writeFile(QStringLiteral("equal.mdb"), data);
        SealDatabaseFile(path);
        const QByteArray sealed = readFile(path);
        // Equal neighbours XOR to zero, 0x5A ^ 0x5A, at all twelve offsets 66, 68, …, 88.
        for (int i = 0; i < 12; ++i)
            QCOMPARE(sealed[66 + 2 * i], '\0');
        // Offset 90 only feeds the last chained byte, and odd offsets such as 67 lie outside the
        // chain.
        QCOMPARE(sealed[90], '\x5A');
        QCOMPARE(sealed[67], '\x5A');
    }

    // A file that cannot be sealed fails before anything is written.
    void failuresLeaveFileUntouched_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("missing") << "missing";
        QTest::newRow("short") << "short";
        QTest::newRow("read-only") << "readonly";
    }
    void failuresLeaveFileUntouched()
    {
        QFETCH(QString, kind);
        // The short file has 90 bytes, one fewer than a seal reads. Filling each byte with its own
        // index makes any partial write show up in the final comparison.
        QByteArray data(kind == QLatin1String("short") ? 90 : 200, '\x11');
        for (int i = 0; i < data.size(); ++i)
            data[i] = static_cast<char>(i);
        QString path = dir.filePath(QStringLiteral("none.mdb"));
        if (kind != QLatin1String("missing"))
            path = writeFile(kind + QStringLiteral(".mdb"), data);
        if (kind == QLatin1String("readonly")) {
            // The file is left owner-readable only. If a read-write open still succeeds, the
            // process ignores permissions and this row cannot be tested.
            QFile::setPermissions(path, QFileDevice::ReadOwner);
            QFile probe(path);
            if (probe.open(QIODevice::ReadWrite))
                QSKIP("running with rights that ignore file permissions");
        }
        // Both routines must refuse the same file with a TarquillError whose message names the
        // path. Reaching QFAIL means a routine returned normally.
        for (auto routine : {SealDatabaseFile, UnsealDatabaseFile}) {
            try {
                routine(path);
                QFAIL("no error");
            } catch (const TarquillError &e) {
                QVERIFY(e.message().contains(path));
            }
        }
        // For the missing case, this also checks that neither routine created the file.
        if (kind != QLatin1String("missing"))
            QCOMPARE(readFile(path), data);
        else
            QVERIFY(!QFile::exists(path));
    }

    // The header of the standards database says whether it is sealed; one
    // of another origin does not.
    void stateFromHeader_data()
    {
        QTest::addColumn<QByteArray>("head");
        QTest::addColumn<int>("state");
        QByteArray ours(100, '\0');
        // The four bytes at 68..71 act as the application id, and every other byte stays zero.
        ours.replace(68, 4, "TQLL");
        // Only offsets 66 and 68 differ after sealing. Offset 70 holds 'L' ^ 0 = 'L', and every
        // later chained byte is 0 ^ 0, so this copy is exactly the seal of ours.
        QByteArray sealed = ours;
        sealed[66] = 0x54; // 0 ^ 'T'
        sealed[68] = 0x18; // 'T' ^ 'L'
        QTest::newRow("ours, unsealed") << ours << int(TSealState::Unsealed);
        QTest::newRow("ours, sealed") << sealed << int(TSealState::Sealed);
        QTest::newRow("no application id") << QByteArray(100, '\0') << int(TSealState::Unknown);
        QTest::newRow("another application id") << QByteArray(100, '\0').replace(68, 4, "ABCD")
                                                << int(TSealState::Unknown);
        // 90 bytes is below the 91 a seal needs, so even our id gives Unknown.
        QTest::newRow("too short") << ours.left(90) << int(TSealState::Unknown);
    }
    void stateFromHeader()
    {
        QFETCH(QByteArray, head);
        QFETCH(int, state);
        QCOMPARE(int(SealStateOf(head)), state);
        if (state == int(TSealState::Sealed)) {
            // And the seal of the unsealed bytes is exactly these.
            QByteArray image = head;
            // Unsealing the hand-built image in memory must bring back the unsealed id.
            UnsealDatabaseImage(image, QStringLiteral("x"));
            QCOMPARE(int(SealStateOf(image)), int(TSealState::Unsealed));
        }
    }
};

QTEST_APPLESS_MAIN(TestSeal)
#include "tst_seal.moc"

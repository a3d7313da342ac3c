/*
 * Drives WriteOutputFile against each kind of thing at a target path: nothing, a regular file,
 * links, a dangling link, a folder, a FIFO, a read-only file, the run's own input and a link loop.
 * Each must be written or refused with a message naming the path. Written targets must keep links
 * as links, keep an existing file's permission bits, and let a new file follow the umask. Refusals
 * must leave protected content unchanged, and no dot-named temporary may remain. A last test
 * exports a sheet read from CSV to a workbook to check the per-cell text limit.
 */
#include "base/OutputFile.h"
#include "export/SheetExport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

// Where a document is written: what stands at the path decides.
class TestOutputFile : public QObject
{
    Q_OBJECT

    static QByteArray read(const QString &path)
    {
        QFile f(path);
        // An unreadable file yields a marker that never equals the expected "new".
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
    }
    static void write(const QString &path, const QByteArray &data)
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(data);
    }
    static mode_t modeOf(const QString &path)
    {
        struct stat st;
        // lstat describes a link itself rather than its target, and a missing path gives 0.
        return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode : 0;
    }

private slots:
    void targets_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("refusal"); // empty: written
        QTest::newRow("new file") << "new" << "";
        QTest::newRow("regular file keeps its mode") << "regular" << "";
        QTest::newRow("link written through") << "link" << "";
        QTest::newRow("dangling link creates its target") << "dangling" << "";
        QTest::newRow("folder") << "folder" << "它不是普通文件";
        QTest::newRow("fifo") << "fifo" << "它不是普通文件";
        QTest::newRow("link to a fifo") << "linkfifo" << "它不是普通文件";
        QTest::newRow("read-only file") << "readonly" << "文件为只读";
        QTest::newRow("the run's own input") << "input" << "本次读取的文件";
        QTest::newRow("link to the input") << "linkinput" << "本次读取的文件";
        QTest::newRow("link loop") << "loop" << "符号链接层次太多";
    }
    void targets()
    {
        QFETCH(QString, kind);
        QFETCH(QString, refusal);
        // Root can write a 0444 file, so the refusal this row expects cannot happen under euid 0.
        if (kind == QLatin1String("readonly") && ::geteuid() == 0)
            QSKIP("root writes read-only files, as cp does");
        QTemporaryDir dir;
        const QString out = dir.filePath(QStringLiteral("out.csv"));
        const QString real = dir.filePath(QStringLiteral("real.csv"));
        const QString input = dir.filePath(QStringLiteral("in.csv"));
        write(input, "input");
        QString written = out; // where the data must land
        QString untouched;     // what must keep its content
        if (kind == QLatin1String("regular")) {
            write(out, "old");
            QVERIFY(::chmod(QFile::encodeName(out).constData(), 0640) == 0);
        } else if (kind == QLatin1String("link") || kind == QLatin1String("dangling")) {
            if (kind == QLatin1String("link"))
                write(real, "old");
            QVERIFY(QFile::link(real, out));
            // Through a link the data lands in real.csv, so that is what gets checked. In the
            // dangling case real.csv does not exist until the write.
            written = real;
        } else if (kind == QLatin1String("folder")) {
            QVERIFY(QDir().mkdir(out));
        } else if (kind == QLatin1String("fifo") || kind == QLatin1String("linkfifo")) {
            // For linkfifo the FIFO is real.csv and out.csv is a link to it.
            const QString fifo = kind == QLatin1String("fifo") ? out : real;
            QVERIFY(::mkfifo(QFile::encodeName(fifo).constData(), 0644) == 0);
            if (fifo != out)
                QVERIFY(QFile::link(real, out));
        } else if (kind == QLatin1String("readonly")) {
            write(out, "old");
            QVERIFY(::chmod(QFile::encodeName(out).constData(), 0444) == 0);
            untouched = out;
        } else if (kind == QLatin1String("input")) {
            written = input;
            untouched = input;
        } else if (kind == QLatin1String("linkinput")) {
            QVERIFY(QFile::link(input, out));
            untouched = input;
        } else if (kind == QLatin1String("loop")) {
            // real.csv points to out.csv and out.csv back to real.csv, so resolving either never
            // ends.
            QVERIFY(QFile::link(out, real));
            QVERIFY(QFile::link(real, out));
        }
        // Only the input row names the input path directly. Every other row, linkinput included,
        // goes through out.csv.
        const QString target = kind == QLatin1String("input") ? input : out;
        // The mode is taken before the write so the regular row can compare permission bits
        // afterwards. For a path that does not exist yet this is 0.
        const mode_t before = modeOf(written);

        QString error;
        // The last argument lists the files this run reads, and a target resolving to one of them
        // must be refused.
        const bool ok = WriteOutputFile(target, "new", error, {input});
        if (refusal.isEmpty()) {
            QVERIFY2(ok, qPrintable(error));
            QCOMPARE(read(written), QByteArray("new"));
            if (kind == QLatin1String("link") || kind == QLatin1String("dangling"))
                QVERIFY(QFileInfo(out).isSymLink());
            if (kind == QLatin1String("regular"))
                QCOMPARE(modeOf(written) & 07777, before & 07777);
            if (kind == QLatin1String("new")) {
                // The umask can only be read by setting it, so it is set to 0 and put straight
                // back. A mask of 022, for example, expects 0644.
                const mode_t mask = ::umask(0);
                ::umask(mask);
                QCOMPARE(modeOf(written) & 07777, mode_t(0666 & ~mask));
            }
        } else {
            QVERIFY(!ok);
            // The refusal must carry both the row's reason text and the path as given.
            QVERIFY2(error.contains(refusal) && error.contains(target), qPrintable(error));
            if (!untouched.isEmpty())
                QVERIFY(read(untouched) != "new");
        }
        // No temporary file is left beside the target.
        const QStringList left = QDir(dir.path()).entryList(QDir::Hidden | QDir::Files | QDir::NoDotAndDotDot);
        // Dot-named files appear in the listing only because of QDir::Hidden above.
        for (const QString &name : left)
            QVERIFY2(!name.startsWith(QLatin1Char('.')), qPrintable(name));
    }

    void newFileHonoursTheUmask()
    {
        QTemporaryDir dir;
        // A umask of 0077 clears the group and other bits, so 0666 becomes 0600. The old mask is
        // restored before any check can leave the slot.
        const mode_t old = ::umask(0077);
        QString error;
        const bool ok = WriteOutputFile(dir.filePath(QStringLiteral("private.csv")), "x", error);
        ::umask(old);
        QVERIFY2(ok, qPrintable(error));
        QCOMPARE(modeOf(dir.filePath(QStringLiteral("private.csv"))) & 07777, mode_t(0600));
    }

    // A text longer than a workbook cell holds would vanish from the
    // workbook: the export is refused, naming the step and the column.
    void workbookCellLimit_data()
    {
        QTest::addColumn<int>("noteLength");
        QTest::addColumn<QString>("refusal");
        // 32767 characters is the largest note expected to export, and 32768 must be refused.
        QTest::newRow("fits") << 32767 << "";
        QTest::newRow("one too many") << 32768 << "第 2 步的“备注”有 32768 个字符";
    }
    void workbookCellLimit()
    {
        QFETCH(int, noteLength);
        QFETCH(QString, refusal);
        // The long note sits in the second data row, which is the step the refusal names, and the
        // short first row must not trigger it.
        const QByteArray csv = "process,item,in1,in3,material,quantity,note\n"
                               "车,车外圆,50,120,碳钢,1,short\n"
                               "车,车外圆,50,120,碳钢,1,"
                               + QByteArray(noteLength, 'x') + "\n";
        QString error;
        const std::optional<TTimeSheet> sheet = TTimeSheet::FromCsv(csv, error);
        QVERIFY2(sheet, qPrintable(error));
        QTemporaryDir dir;
        const QString out = dir.filePath(QStringLiteral("sheet.xlsx"));
        const bool ok = ExportXlsx(*sheet, out, error);
        if (refusal.isEmpty()) {
            QVERIFY2(ok, qPrintable(error));
        } else {
            QVERIFY(!ok);
            QVERIFY2(error.contains(refusal) && error.contains(out), qPrintable(error));
            // On refusal no workbook file may be created at the target.
            QVERIFY(!QFile::exists(out));
        }
    }
};

QTEST_APPLESS_MAIN(TestOutputFile)
#include "tst_output_file.moc"

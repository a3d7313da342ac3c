/*
 * Each lookup is run once through the shared query path, as the reference, and once more on one or
 * two other data modules. `said` records everything the lookup reports: the result or error, its
 * trace lines, the cells it used and its beyond-table entries. `compareSaid` then requires each of
 * these to match field by field. Three tests supply the tables: the shipped database through
 * `TQuerySession` with two sessions per row, a small hand-written database of edge cases, and
 * `TRandomTables` built from a fixed seed. Databases made here are written by `makeDatabase`
 * through a Qt SQLite connection and read from the file or from its bytes in memory.
 */
#include "base/Errors.h"
#include "base/NumberText.h"
#include "data/Lookups.h"
#include "data/UnitDM.h"
#include "tools/QueryTool.h"

#include <QFile>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <functional>
#include <memory>

// The lookups on the compiled tables against the same lookups through the
// shared query: the same answers, faults, traces, cells and notices, on
// every work item of the shipped database and on random tables with empty
// cells, duplicate and unordered keys and text where numbers belong.

namespace {

// Everything a lookup says.
struct TSaid
{
    QString value; // the result to the last bit, or the error's type and message
    // Filled only when the lookup throws, from the error's detail text.
    QString detail;
    QStringList trace;
    QList<TUsedCell> cells;
    QStringList beyond;
};

// `%a` prints the exact binary value of the double in hex, e.g. 2.5 as "0x1.4p+1", so two results
// differing only in the last bit give different strings; 40 chars covers any double written this
// way.
QString bits(double v)
{
    char buf[40];
    std::snprintf(buf, sizeof buf, "%a", v);
    return QString::fromLatin1(buf);
}

// Clears `BeyondTable` first so only entries from this lookup are collected, then routes the trace
// and used-cell callbacks into the local record.
TSaid said(TdmData &dm, const std::function<double()> &lookup)
{
    TSaid s;
    dm.BeyondTable.clear();
    dm.Trace = [&s](const QString &line) { s.trace << line; };
    dm.CellUsed = [&s](const TUsedCell &cell) { s.cells << cell; };
    try {
        s.value = bits(lookup());
    } catch (const TOverflowError &e) {
        s.value = QStringLiteral("overflow: ") + e.message();
        s.detail = e.detail();
    } catch (const TarquillError &e) {
        s.value = QStringLiteral("error: ") + e.message();
        s.detail = e.detail();
    }
    // Both callbacks capture the local `s` by reference, so they must be cleared before it goes
    // out of scope; a later lookup would otherwise write into a dead object.
    dm.Trace = nullptr;
    dm.CellUsed = nullptr;
    s.beyond = dm.BeyondTable;
    return s;
}

void compareSaid(const TSaid &compiled, const TSaid &shared, const QString &what)
{
    const QByteArray where = what.toUtf8();
    // The failure message carries both values, so a mismatch shows both hex numbers or both error
    // texts.
    QVERIFY2(compiled.value == shared.value,
             (where + ": " + compiled.value.toUtf8() + " / " + shared.value.toUtf8()).constData());
    QVERIFY2(compiled.detail == shared.detail, where.constData());
    // On a mismatch, prints both traces one line each, separated by "----", compiled path first.
    QVERIFY2(compiled.trace == shared.trace,
             (where + ":\n" + compiled.trace.join('\n').toUtf8() + "\n----\n" + shared.trace.join('\n').toUtf8())
                 .constData());
    QVERIFY2(compiled.cells == shared.cells, where.constData());
    QVERIFY2(compiled.beyond == shared.beyond, where.constData());
}

// A random standards database: grids by one key and by two, lists, and a
// material table, each with what a damaged or hand-made table may hold.
class TRandomTables
{
public:
    // The seed fixes the whole sequence of draws, so every run builds the same tables and makes
    // the same lookups.
    explicit TRandomTables(quint32 seed) : m_rng(seed) {}

    // The order here is part of the result: every table draws from one generator. `keys` and
    // `coefficients` also fill `m_keys` and `m_materials`, so `Keys` and `Materials` hold data
    // only after this has run.
    QStringList Statements()
    {
        QStringList sql;
        for (int t = 0; t < 12; ++t)
            grid(sql, QStringLiteral("G%1").arg(t), false);
        for (int t = 0; t < 6; ++t)
            grid(sql, QStringLiteral("W%1").arg(t), true);
        for (int t = 0; t < 6; ++t)
            list(sql, QStringLiteral("L%1").arg(t));
        for (int t = 0; t < 4; ++t)
            coefficients(sql, QStringLiteral("C%1").arg(t));
        return sql;
    }

    // `bounded` excludes its upper end, hence `high + 1`: Int(1, 100) gives 1..100, so Chance(30)
    // is true for 30 of the 100 values.
    int Int(int low, int high) { return static_cast<int>(m_rng.bounded(low, high + 1)); }
    bool Chance(int percent) { return Int(1, 100) <= percent; }
    // A size to look up: a key, a midpoint, below or beyond the table.
    double Size(const QList<double> &keys)
    {
        // Case 0 is a stored key (5 when none), 1 steps of 0.25 up to 100, 2 tenths from 0.1 to
        // 2.0, 3 whole numbers 500..3000, 4 two-decimal values from 1.00 to 99.99.
        switch (Int(0, 4)) {
        case 0:
            return keys.isEmpty() ? 5 : keys.at(Int(0, static_cast<int>(keys.size()) - 1));
        case 1:
            return Int(1, 400) / 4.0;
        case 2:
            return Int(1, 20) / 10.0;
        case 3:
            return Int(500, 3000);
        default:
            return Int(1, 99) + Int(0, 99) / 100.0;
        }
    }
    QList<double> Keys() const { return m_keys; }
    QStringList Materials() const { return m_materials; }

private:
    // A key: ascending mostly, sometimes repeated or out of order.
    QList<double> keys(int count)
    {
        QList<double> k;
        // Starts at 1..20, halved 30% of the time so keys can sit on half steps.
        double v = Int(1, 20) / (Chance(30) ? 2.0 : 1.0);
        for (int i = 0; i < count; ++i) {
            // A key SQLite reads from its text to another double than the
            // nearest one.
            k << (Chance(4) ? 932.883578 : v);
            // In 10% of steps `v` stays put and the next key repeats this one.
            if (!Chance(10))
                v += Int(1, 40) / (Chance(25) ? 4.0 : 1.0);
        }
        // Swaps two random positions (possibly the same one), giving an unordered key list about a
        // quarter of the time.
        if (Chance(25) && count > 2)
            std::swap(k[Int(0, count - 1)], k[Int(0, count - 1)]);
        // Gathers the keys of every table so `Size` can pick a real key from any of them.
        m_keys += k;
        return k;
    }
    // A cell: a time mostly; empty, zero, negative, text or a number as text at times.
    QString cell(bool typed)
    {
        // Bands of the roll: 1–12 NULL, 13–16 zero, 17 negative, 18–19 text, 20–21 a number as
        // text with a leading space; the rest a number from 0.01 to 20.00.
        const int dice = Int(1, 100);
        if (dice <= 12)
            return QStringLiteral("NULL");
        if (dice <= 16)
            return QStringLiteral("0");
        if (dice <= 17)
            return QStringLiteral("-1.5");
        if (dice <= 19)
            return QStringLiteral("'abc'");
        if (dice <= 21)
            return QStringLiteral("' %1'").arg(Int(1, 90));
        const QString number = FloatToStr(Int(1, 2000) / 100.0);
        // In untyped tables a plain number is stored as quoted text 30% of the time.
        return typed || !Chance(30) ? number : QLatin1Char('\'') + number + QLatin1Char('\'');
    }
    QString key(double v, bool typed)
    {
        // About 2% NULL and 2% a text key that reads as no number; otherwise the number, quoted
        // 40% of the time in untyped tables.
        if (Chance(2))
            return QStringLiteral("NULL");
        if (Chance(2))
            return QStringLiteral("'x'");
        return typed || !Chance(40) ? FloatToStr(v) : QLatin1Char('\'') + FloatToStr(v) + QLatin1Char('\'');
    }
    QStringList columnNames()
    {
        QStringList names;
        // Column names begin at 10, 20 or 30 and rise by 10 to 40 each, two to seven of them.
        int c = Int(1, 3) * 10;
        const int n = Int(2, 7);
        for (int i = 0; i < n; ++i) {
            names << QString::number(c);
            c += Int(1, 4) * 10;
        }
        // A name that is no plain whole number, or one given twice.
        if (Chance(8))
            names[Int(0, n - 1)] = QStringLiteral("0%1").arg(names.last());
        // A column whose name is no number at all.
        if (Chance(5))
            names << QStringLiteral("Note");
        return names;
    }
    void grid(QStringList &sql, const QString &name, bool twoKeys)
    {
        // Three grids in four are typed.
        const bool typed = !Chance(25); // else no declared types: numbers and texts compare as stored
        const QString type = typed ? QStringLiteral(" REAL") : QString();
        const QStringList names = columnNames();
        QStringList columns{QStringLiteral("\"D\"") + type};
        if (twoKeys)
            columns << QStringLiteral("\"H\"") + type;
        for (const QString &c : names)
            columns << QLatin1Char('"') + c + QLatin1Char('"') + type;
        sql << QStringLiteral("CREATE TABLE \"%1\" (%2)").arg(name, columns.join(QLatin1Char(',')));
        // One to seven outer keys; a one-key grid gets a single inner value of 0 so the inner loop
        // runs once per outer key.
        const QList<double> outer = keys(Int(1, 7));
        const QList<double> inner = twoKeys ? keys(Int(1, 4)) : QList<double>{0};
        for (double o : outer) {
            for (double i : inner) {
                if (twoKeys && Chance(5))
                    continue; // a combination missing
                QStringList values{key(o, typed)};
                if (twoKeys)
                    values << key(i, typed);
                for (qsizetype c = 0; c < names.size(); ++c)
                    values << cell(typed);
                sql << QStringLiteral("INSERT INTO \"%1\" VALUES (%2)").arg(name, values.join(QLatin1Char(',')));
            }
        }
    }
    void list(QStringList &sql, const QString &name)
    {
        const bool typed = !Chance(25);
        const QString type = typed ? QStringLiteral(" REAL") : QString();
        sql << QStringLiteral("CREATE TABLE \"%1\" (\"D\"%2, \"L\"%2, \"Hour\"%2)").arg(name, type);
        for (double d : keys(Int(1, 8))) {
            // L equals D in 80% of rows, else D + 1, so locating by L can find another row than by
            // D.
            const QString l = Chance(80) ? key(d, typed) : key(d + 1, typed);
            sql << QStringLiteral("INSERT INTO \"%1\" VALUES (%2, %3, %4)").arg(name, key(d, typed), l, cell(typed));
        }
    }
    void coefficients(QStringList &sql, const QString &name)
    {
        // The key columns as text, or declared as numbers, which changes how
        // a material given as text compares.
        const QString keyType = Chance(30) ? QStringLiteral("REAL") : QStringLiteral("TEXT");
        // Values are inserted quoted either way, so a REAL column stores numeric-looking names as
        // numbers and keeps the others as text.
        sql << QStringLiteral("CREATE TABLE \"%1\" (\"材料\" %2, \"系数\" REAL, \"工艺\" TEXT)").arg(name, keyType);
        const QStringList names{"合金钢", "碳钢", "3.2", "1.6", "abc", " 3.2", "1E2", "932.883578"};
        // One to twelve rows drawn with repeats, so a material may appear several times for one
        // process.
        for (int r = Int(1, 12); r > 0; --r) {
            const QString material = names.at(Int(0, static_cast<int>(names.size()) - 1));
            const QString process = Chance(50) ? QStringLiteral("车") : QStringLiteral("铣");
            sql << QStringLiteral("INSERT INTO \"%1\" VALUES ('%2', %3, '%4')").arg(name, material, cell(true), process);
        }
        // Adds near misses to the names that are stored, e.g. "3.20" against "3.2" and "合金"
        // against "合金钢", plus the empty string.
        m_materials = names + QStringList{"3.20", "100", "合金", ""};
    }

    QRandomGenerator m_rng;
    QList<double> m_keys;
    QStringList m_materials;
};

// A database file made by the statements.
QString makeDatabase(const QString &path, const QStringList &statements)
{
    {
        // A named connection keeps the default one untouched; the inner block destroys `db` and
        // `q` before `removeDatabase`, which Qt otherwise reports as still in use.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("random"));
        db.setDatabaseName(path);
        if (!db.open())
            qFatal("cannot create %s", qPrintable(path));
        QSqlQuery q(db);
        for (const QString &s : statements) {
            // A failing statement ends the whole test run, since every lookup after it would rest
            // on a wrong file.
            if (!q.exec(s))
                qFatal("%s: %s", qPrintable(s), qPrintable(q.lastError().text()));
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("random"));
    return path;
}

QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    // An unreadable file gives an empty array.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TestLookupPaths : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    // The settings file both query sessions read.
    QString config;

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        config = dir.filePath(QStringLiteral("config.ini"));
        QFile f(config);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The smallest settings file the sessions are given.
        f.write("[config]\nDBdata=0\n");
    }

    // Every work item of the shipped database with sizes on, between,
    // below and beyond its keys, and with every option: the same answer,
    // explanation and marked cells either way.
    void shippedWorkItems_data()
    {
        QTest::addColumn<QString>("process");
        QTest::addColumn<int>("item");
        QTest::addColumn<QStringList>("inputs");
        QTest::addColumn<QString>("roughness");
        QTest::addColumn<bool>("options");
        // Opened only to count the work items of each process.
        TQuerySession session(QStringLiteral(TARQUILL_DATA_MDB), config);
        // Five size sets: plain values, midpoints, far beyond, below the tables, and invalid
        // entries (negative, text).
        const QList<QStringList> sizes{{"50", "30", "120", "10"},
                                       {"37.5", "12.5", "75", "3"},
                                       {"900", "2", "4000", "1"},
                                       {"0.5", "0.3", "0.7", "0.2"},
                                       {"12", "-3", "abc", "5"}};
        for (const QString &process : QStringList{"车", "钳", "铣", "刨", "磨", "镗"}) {
            session.Data().OpenQuery(QStringLiteral("*"), process);
            const int items = session.Data().adoqData.RecordCount();
            for (int item = 1; item <= items; ++item) {
                for (qsizetype s = 0; s < sizes.size(); ++s) {
                    // Odd-numbered sets run with Ra 0.8 and all options on, even ones with Ra 6.3
                    // and options off, so each item is tried both ways.
                    QTest::addRow("%s %d sizes %d", qPrintable(process), item, int(s))
                        << process << item << sizes.at(s) << (s % 2 ? QStringLiteral("0.8") : QStringLiteral("6.3"))
                        << (s % 2 == 1);
                }
            }
        }
    }
    void shippedWorkItems()
    {
        QFETCH(QString, process);
        QFETCH(int, item);
        QFETCH(QStringList, inputs);
        QFETCH(QString, roughness);
        QFETCH(bool, options);
        // Two separate sessions, so nothing read by one path is kept for the other.
        TQuerySession compiled(QStringLiteral(TARQUILL_DATA_MDB), config);
        TQuerySession shared(QStringLiteral(TARQUILL_DATA_MDB), config);
        shared.Data().SetLookupPath(TLookupPath::SharedQuery);
        TQueryRequest request;
        request.process = process;
        request.item = QString::number(item);
        for (int i = 0; i < 4; ++i)
            request.inputs[i] = inputs.at(i);
        // Takes the first material row for this process, read once through the shared path, so
        // both sessions get the same material.
        shared.Data().OpenQuery(QStringLiteral("*"), QStringLiteral("材料系数"), QStringLiteral("工艺"), process);
        request.material = shared.Data().adoqData.AsString(QStringLiteral("材料"));
        request.roughness = roughness;
        request.sizeTolerance = request.formTolerance = request.throughHole = request.taperedHole = options;
        // Either angle is set whether or not the options are on.
        request.angle = options ? 30 : 19;
        // Twice: what is read the first time is kept for the second.
        for (int pass = 0; pass < 2; ++pass) {
            const TQueryAnswer a = compiled.Run(request, true);
            const TQueryAnswer b = shared.Run(request, true);
            QCOMPARE(a.ok, b.ok);
            QCOMPARE(a.result, b.result);
            QCOMPARE(a.error, b.error);
            QCOMPARE(a.notice, b.notice);
            QCOMPARE(a.explain, b.explain);
            QVERIFY(a.cells == b.cells);
        }
    }

    // Hand-made tables for the comparisons the database makes: a key SQLite
    // reads from its text to another double than the nearest one, keys and
    // materials stored as text or as numbers where the column has no type
    // or a numeric one, duplicate and unordered keys.
    void keyComparisons_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("key");
        QTest::addColumn<double>("x");
        QTest::addColumn<QString>("text");
        QTest::newRow("SQLite's own reading of a key, twice") << "two" << "R" << "D" << 932.883578 << "";
        QTest::newRow("beyond that key") << "two" << "R" << "D" << 2000.0 << "";
        QTest::newRow("untyped: text key found, number key not") << "two" << "U" << "D" << 25.0 << "";
        QTest::newRow("untyped: on a text key") << "two" << "U" << "D" << 20.0 << "";
        QTest::newRow("keys out of order") << "two" << "K" << "D" << 15.0 << "";
        QTest::newRow("two keys, untyped") << "three" << "W" << "D" << 15.0 << "";
        QTest::newRow("two keys, below the first outer key") << "three" << "W" << "D" << 5.0 << "";
        QTest::newRow("list located by text keys") << "one" << "E" << "L" << 15.0 << "";
        QTest::newRow("list, number where text is") << "one" << "E" << "L" << 25.0 << "";
        for (const char *material : {"932.883578", " 3.2", "3.2", "3.20", "abc", "ABC", "1e0", "x"}) {
            QTest::addRow("numeric material column: '%s'", material) << "coefficient" << "M" << "" << 0.0 << material;
            QTest::addRow("text material column: '%s'", material) << "coefficient" << "T" << "" << 0.0 << material;
        }
    }
    void keyComparisons()
    {
        QFETCH(QString, kind);
        QFETCH(QString, table);
        QFETCH(QString, key);
        QFETCH(double, x);
        QFETCH(QString, text);
        // `static`, so the file is built on the first data row and reused by the rest.
        static const QString path = makeDatabase(
            dir.filePath(QStringLiteral("edges.mdb")),
            {"CREATE TABLE R (D REAL, \"10\" REAL, \"20\" REAL)",
             "INSERT INTO R VALUES (10, 1, 2), (932.883578, 3, 4), ('932.883578', 5, 6), (1000, 7, 8)",
             "CREATE TABLE U (D, \"10\", \"20\")",
             "INSERT INTO U VALUES ('20', 1, 2), (30, 3, 4), ('40', '5', 6)",
             "CREATE TABLE K (D REAL, \"10\" REAL, \"20\" REAL)",
             "INSERT INTO K VALUES (30, 3, 6), (10, 1, 2), (20, 2, 4)",
             "CREATE TABLE W (D, H, \"10\", \"20\")",
             "INSERT INTO W VALUES (10, '1', 1, 2), ('10', '2', 2, 3), ('20', '1', 3, 4), ('20', 2, 4, 5)",
             "CREATE TABLE E (D, L, Hour)",
             "INSERT INTO E VALUES (10, '10', 2), (20, 20, 3), (30, '30', 4)",
             "CREATE TABLE M (\"材料\" REAL, \"系数\" REAL, \"工艺\" TEXT)",
             "INSERT INTO M VALUES ('932.883578', 0.1, '车'), (' 3.2', 0.2, '车'), ('abc', 0.3, '车'), ('3.20', 0.4, '铣'), "
             "('ABC', 0.5, '车'), (1, 0.6, '车')",
             "CREATE TABLE T (\"材料\" TEXT, \"系数\" REAL)",
             "INSERT INTO T VALUES ('3.2', 0.1), ('3.20', 0.2), (' 3.2', 0.3), ('abc', 0.4), (1, 0.5)"});
        TdmData shared, compiled;
        QVERIFY(shared.DataModuleCreate(path, true));
        // Built from the file's bytes, with the path passed alongside.
        QVERIFY(compiled.DataModuleCreate(fileBytes(path), path));
        shared.SetLookupPath(TLookupPath::SharedQuery);
        const auto lookup = [&](TdmData &dm) -> double {
            if (kind == QLatin1String("two"))
                return TwoWayLookup(dm, table, key, x, 15, 1, 1);
            if (kind == QLatin1String("three"))
                return ThreeWayLookup(dm, table, key, x, QStringLiteral("H"), 1.5, 15, 2, 2);
            if (kind == QLatin1String("one"))
                return OneWayLookup(dm, table, QStringLiteral("D"), key, x);
            const std::optional<TFirstValue> v = ReadFirstValue(dm, QStringLiteral("系数"), table, QStringLiteral("材料"), text);
            // Folds value and row count into one number, e.g. 0.2 found in 3 rows gives 203; -1
            // means nothing found.
            return v ? v->value * 1000 + v->rows : -1.0;
        };
        // The shared-query run is the reference the other path must match.
        const TSaid expected = said(shared, [&] { return lookup(shared); });
        compareSaid(said(compiled, [&] { return lookup(compiled); }), expected, QTest::currentDataTag());
    }

    // Random tables: every lookup kind at random sizes, on the file read
    // again for each query and on the same file held in memory.
    void randomTables()
    {
        TRandomTables random(20240611);
        const QString path = makeDatabase(dir.filePath(QStringLiteral("random.mdb")), random.Statements());
        TdmData shared, fromFile, inMemory;
        QVERIFY(shared.DataModuleCreate(path, true));
        // Both `fromFile` and `inMemory` keep the default lookup path and are each compared
        // against `shared`.
        QVERIFY(fromFile.DataModuleCreate(path, true));
        QVERIFY(inMemory.DataModuleCreate(fileBytes(path), path));
        shared.SetLookupPath(TLookupPath::SharedQuery);
        const QList<double> keys = random.Keys();
        const QStringList hourOrL{QStringLiteral("D"), QStringLiteral("L")};
        int compared = 0;
        for (int n = 0; n < 1500; ++n) {
            const int kind = random.Int(0, 3);
            std::function<double(TdmData &)> lookup;
            QString what;
            const double x = random.Size(keys), y = random.Size(keys), z = random.Int(1, 120);
            // Three-way lookups start at 2 and the others at 1; 10% of the time `min` is one below
            // `start`.
            const int start = kind == 1 ? 2 : 1, min = start - (random.Chance(10) ? 1 : 0);
            if (kind == 0) {
                // Int(0, 12) can return 12, so a lookup on a table that does not exist is compared
                // too.
                const QString table = QStringLiteral("G%1").arg(random.Int(0, 12)); // G12 is no table
                lookup = [=](TdmData &dm) { return TwoWayLookup(dm, table, QStringLiteral("D"), x, z, start, min); };
                what = QStringLiteral("TwoWay %1 %2 %3").arg(table).arg(x).arg(z);
            } else if (kind == 1) {
                const QString table = QStringLiteral("W%1").arg(random.Int(0, 5));
                lookup = [=](TdmData &dm) {
                    return ThreeWayLookup(dm, table, QStringLiteral("D"), x, QStringLiteral("H"), y, z, start, min);
                };
                what = QStringLiteral("ThreeWay %1 %2 %3 %4").arg(table).arg(x).arg(y).arg(z);
            } else if (kind == 2) {
                const QString table = QStringLiteral("L%1").arg(random.Int(0, 5));
                const QString locate = hourOrL.at(random.Int(0, 1));
                lookup = [=](TdmData &dm) { return OneWayLookup(dm, table, QStringLiteral("D"), locate, x); };
                what = QStringLiteral("OneWay %1 %2 %3").arg(table, locate).arg(x);
            } else {
                const QString table = QStringLiteral("C%1").arg(random.Int(0, 3));
                const QStringList materials = random.Materials();
                const QString material = materials.at(random.Int(0, static_cast<int>(materials.size()) - 1));
                // `both` adds a second condition on the process column; the material alone is used
                // 30% of the time.
                const QString process = random.Chance(50) ? QStringLiteral("车") : QStringLiteral("铣");
                const bool both = random.Chance(70);
                lookup = [=](TdmData &dm) {
                    const std::optional<TFirstValue> v =
                        both ? ReadFirstValue(dm, QStringLiteral("系数"), table, QStringLiteral("材料"), material,
                                              QStringLiteral("工艺"), process)
                             : ReadFirstValue(dm, QStringLiteral("系数"), table, QStringLiteral("材料"), material);
                    return v ? v->value * 1000 + v->rows : -1.0;
                };
                what = QStringLiteral("Coefficient %1 %2 %3").arg(table, material).arg(both);
            }
            const TSaid expected = said(shared, [&] { return lookup(shared); });
            compareSaid(said(fromFile, [&] { return lookup(fromFile); }), expected, what + QStringLiteral(" (file)"));
            compareSaid(said(inMemory, [&] { return lookup(inMemory); }), expected, what + QStringLiteral(" (memory)"));
            ++compared;
        }
        // Counts the loop passes run to the end.
        QCOMPARE(compared, 1500);
    }
};

QTEST_GUILESS_MAIN(TestLookupPaths)
#include "tst_lookup_paths.moc"

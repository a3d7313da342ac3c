/*
 * Keeps a system install's working copy of data.mdb in step with the shipped file.
 * PrepareWorkingCopy compares the shipped file's SHA-256 with a .source record kept beside the
 * copy. With no copy, it copies the shipped file in under a temporary .new name. With a different
 * hash, it builds a new copy, carries the user's extra material rows into it through temporary
 * SQLite connections, and moves the old copy to a dated name. Each file is moved into place by
 * renames, and every error becomes a TarquillError built by fail.
 */
#include "platform/WorkingCopy.h"

#include "base/Errors.h"
#include "data/Seal.h"
#include "platform/ProgramFolder.h"

#include <QCryptographicHash>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

namespace {

// The table name is shared by the SELECT that reads materials and the INSERT that adds them.
const QString kMaterials = QStringLiteral("材料系数");

[[noreturn]] void fail(const QString &what, const QString &why)
{
    // Every failure becomes one TarquillError of the form what：why, joined by a full-width colon.
    throw TarquillError(QStringLiteral("%1：%2").arg(what, why));
}

// The record for data.mdb is data.mdb.source, holding one line of hexadecimal text.
QString sourceRecord(const QString &copy) { return copy + QStringLiteral(".source"); }

QString readSource(const QString &copy)
{
    QFile file(sourceRecord(copy));
    // A missing or unreadable record reads as empty, which never equals the non-empty shipped
    // hash, so the copy is then treated as out of date.
    return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()).trimmed() : QString();
}

void writeSource(const QString &copy, const QString &sha)
{
    // QSaveFile makes sure a half-written record never replaces the previous one.
    QSaveFile file(sourceRecord(copy));
    if (!file.open(QIODevice::WriteOnly) || file.write(sha.toLatin1() + '\n') < 0 || !file.commit())
        fail(QStringLiteral("无法写入“%1”").arg(sourceRecord(copy)), file.errorString());
}

// A copy of the shipped file under a temporary name in the user's folder.
QString copyShipped(const TProgramFolder &folder)
{
    const QString temp = folder.DatabasePath() + QStringLiteral(".new");
    // A .new file left behind by an earlier run is removed first, since QFile::copy does not
    // overwrite an existing file.
    QFile::remove(temp);
    QFile source(folder.ShippedDatabasePath());
    if (!source.copy(temp))
        fail(QStringLiteral("无法由“%1”建立标准数据的工作副本“%2”").arg(folder.ShippedDatabasePath(), folder.DatabasePath()),
             source.errorString());
    // Owner read and write are set so the copy can be opened for writing, whatever mode the
    // shipped file has.
    QFile::setPermissions(temp, QFile::ReadOwner | QFile::WriteOwner);
    return temp;
}

struct TMaterial
{
    QString process, name;
    QVariant factor;
};

// The material rows of a database file, read through a connection of its
// own; the file is read as it is (the seal changes no byte SQLite reads).
QList<TMaterial> readMaterials(const QString &path)
{
    QList<TMaterial> rows;
    // A unique connection name keeps this connection apart from every other connection in the
    // process.
    const QString name = QStringLiteral("workingcopy-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        // The file is opened read-only, so reading the shipped file or the current copy changes
        // neither.
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (!db.open())
            fail(QStringLiteral("无法读取“%1”").arg(path), db.lastError().text());
        QSqlQuery q(db);
        if (!q.exec(QStringLiteral("SELECT \"工艺\", \"材料\", \"系数\" FROM \"%1\"").arg(kMaterials)))
            fail(QStringLiteral("无法读取“%1”的表“%2”").arg(path, kMaterials), q.lastError().text());
        while (q.next())
            rows << TMaterial{q.value(0).toString(), q.value(1).toString(), q.value(2)};
    }
    // This runs after the inner block has closed, when no QSqlDatabase or QSqlQuery still uses the
    // connection.
    QSqlDatabase::removeDatabase(name);
    return rows;
}

void addMaterials(const QString &path, const QList<TMaterial> &rows)
{
    const QString name = QStringLiteral("workingcopy-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        if (!db.open())
            fail(QStringLiteral("无法写入“%1”").arg(path), db.lastError().text());
        // All inserts share one transaction: a failing row throws before commit, so none of the
        // rows is committed.
        db.transaction();
        QSqlQuery q(db);
        // One prepared statement is reused for every row, and addBindValue fills the three
        // placeholders in order.
        q.prepare(QStringLiteral("INSERT INTO \"%1\" (\"工艺\", \"材料\", \"系数\") VALUES (?, ?, ?)").arg(kMaterials));
        for (const TMaterial &m : rows) {
            q.addBindValue(m.process);
            q.addBindValue(m.name);
            q.addBindValue(m.factor);
            if (!q.exec())
                fail(QStringLiteral("无法把材料“%1”写入“%2”").arg(m.name, path), q.lastError().text());
        }
        if (!db.commit())
            fail(QStringLiteral("无法写入“%1”").arg(path), db.lastError().text());
    }
    QSqlDatabase::removeDatabase(name);
}

// Where the old copy is kept: data-YYYYMMDD.mdb, numbered when the day
// already has one.
QString keptName(const QString &copy)
{
    const QFileInfo info(copy);
    const QString stem = info.dir().filePath(info.completeBaseName() + QLatin1Char('-')
                                             + QDate::currentDate().toString(QStringLiteral("yyyyMMdd")));
    QString name = stem + QStringLiteral(".mdb");
    // For example, when data-<day>.mdb is taken, the next name tried is data-<day>-2.mdb, then -3,
    // and so on until one is free.
    for (int n = 2; QFileInfo::exists(name); ++n)
        name = stem + QStringLiteral("-%1.mdb").arg(n);
    return name;
}

} // namespace

QString FileSha256(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // addData reads the open file to its end; a read error gives an empty result, just as a file
    // that cannot be opened does.
    if (!hash.addData(&file))
        return QString();
    return QString::fromLatin1(hash.result().toHex());
}

QString PrepareWorkingCopy(const TProgramFolder &folder)
{
    // A portable folder works on the shipped file itself, so there is no copy to prepare.
    if (folder.Portable())
        return QString();
    const QString shipped = folder.ShippedDatabasePath();
    const QString copy = folder.DatabasePath();
    // Both the data folder and the configuration folder are created before anything is copied.
    for (const QString &dir : {QFileInfo(copy).absolutePath(), QFileInfo(folder.SettingsPath()).absolutePath()}) {
        if (!QDir().mkpath(dir))
            fail(QStringLiteral("无法创建文件夹“%1”").arg(dir), QStringLiteral("请检查它的上级文件夹是否可写"));
    }
    const QString sha = FileSha256(shipped);
    if (sha.isEmpty())
        fail(QStringLiteral("无法读取随程序安装的标准数据“%1”").arg(shipped), QStringLiteral("文件不存在或不可读"));
    // A shipped file whose seal state cannot be told is refused rather than copied.
    if (SealStateOfFile(shipped) == TSealState::Unknown)
        fail(QStringLiteral("随程序安装的标准数据“%1”已损坏").arg(shipped), QStringLiteral("不是本程序的标准数据库"));

    if (!QFileInfo::exists(copy)) {
        const QString temp = copyShipped(folder);
        writeSource(copy, sha);
        if (!QFile::rename(temp, copy))
            fail(QStringLiteral("无法建立标准数据的工作副本“%1”").arg(copy), QStringLiteral("改名失败"));
        return QString();
    }
    // The same hash means the copy was made from this very shipped file, so it is used as it is.
    if (readSource(copy) == sha)
        return QString();

    // Newer standards: the user's own materials (those the shipped table
    // lacks) go into the new copy; the old one stays, under a dated name.
    QList<TMaterial> own;
    QList<QPair<QString, QString>> shippedKeys;
    // A material is identified only by its process and name. A user row with a shipped key but a
    // different factor is therefore not carried over.
    for (const TMaterial &m : readMaterials(shipped))
        shippedKeys << qMakePair(m.process, m.name);
    for (const TMaterial &m : readMaterials(copy)) {
        if (!shippedKeys.contains(qMakePair(m.process, m.name)))
            own << m;
    }
    const QString temp = copyShipped(folder);
    try {
        // Written unsealed, so SQLite sees the header it wrote itself.
        if (!own.isEmpty()) {
            // The temporary copy is a sealed copy of the shipped file, and it is sealed again
            // after the inserts.
            UnsealDatabaseFile(temp);
            addMaterials(temp, own);
            SealDatabaseFile(temp);
        }
    } catch (...) {
        // Any failure during the merge removes the temporary file and rethrows, leaving the old
        // copy untouched.
        QFile::remove(temp);
        throw;
    }
    const QString kept = keptName(copy);
    // The old copy is moved aside first, since QFile::rename does not overwrite an existing file.
    if (!QFile::rename(copy, kept)) {
        QFile::remove(temp);
        fail(QStringLiteral("无法把旧的工作副本“%1”改名为“%2”").arg(copy, kept), QStringLiteral("改名失败"));
    }
    if (!QFile::rename(temp, copy)) {
        // The old copy is put back under its own name, so a working copy remains in place.
        QFile::rename(kept, copy);
        fail(QStringLiteral("无法建立新的工作副本“%1”").arg(copy), QStringLiteral("改名失败"));
    }
    // The record is written last, after the new copy is in place, so the next start finds the copy
    // current.
    writeSource(copy, sha);
    // The first .arg fills %1 and %2; %3 is own.size(), which is 0 when the user added no
    // materials.
    return QStringLiteral("随程序安装的标准数据已更新：新的工作副本“%1”已由“%2”建立，"
                          "您添加的 %3 种材料已带入；旧的工作副本保存为“%4”！")
        .arg(copy, shipped)
        .arg(own.size())
        .arg(kept);
}

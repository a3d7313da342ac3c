#include "common/UnitCommon.h"

#include "app/AppSettings.h"
#include "common/Errors.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStringList>

#include <atomic>
#include <odbcinst.h>

#ifndef TARQUILL_FILE_VERSION
#define TARQUILL_FILE_VERSION "0.0.0.0"
#endif

namespace {

const char *const kOdbcIni = "odbc.ini";
const char *const kDataSourcesSection = "ODBC Data Sources";

// unixODBC's configuration mode is process-wide; every use here sets it and
// puts back reading from both files, which is what connections see.
class ConfigMode
{
public:
    explicit ConfigMode(UWORD mode)
    {
        SQLGetConfigMode(&m_previous);
        SQLSetConfigMode(mode);
    }
    ~ConfigMode() { SQLSetConfigMode(m_previous); }
    ConfigMode(const ConfigMode &) = delete;
    ConfigMode &operator=(const ConfigMode &) = delete;

private:
    UWORD m_previous = ODBC_BOTH_DSN;
};

QString installerError()
{
    DWORD code = 0;
    char message[SQL_MAX_MESSAGE_LENGTH] = {};
    WORD length = 0;
    const RETCODE rc = SQLInstallerError(1, &code, message, sizeof message, &length);
    if ((rc == SQL_SUCCESS || rc == SQL_SUCCESS_WITH_INFO) && message[0])
        return QString::fromLocal8Bit(message).trimmed();
    return QStringLiteral("unixODBC 拒绝写入");
}

// One value of odbc.ini as the driver manager reads it (user file first,
// then the system file); a null string when it is missing.
QString readValue(const QString &section, const QString &key)
{
    // unixODBC keeps single values for 20 seconds, keyed by the default
    // text: a default of its own for every read sees the file as it is now.
    static std::atomic<unsigned> reads{0};
    const QByteArray s = section.toUtf8(), k = key.toUtf8();
    const QByteArray missing = "\x01missing " + QByteArray::number(++reads);
    char buffer[4096] = {};
    ConfigMode mode(ODBC_BOTH_DSN);
    SQLGetPrivateProfileString(s.constData(), k.constData(), missing.constData(), buffer, sizeof buffer, kOdbcIni);
    if (missing == buffer)
        return QString();
    return QString::fromUtf8(buffer);
}

// Names of the data source sections of both files.
QStringList dataSourceSections()
{
    char buffer[65536] = {};
    ConfigMode mode(ODBC_BOTH_DSN);
    const int n = SQLGetPrivateProfileString(nullptr, nullptr, "", buffer, sizeof buffer, kOdbcIni);
    QStringList names;
    for (int i = 0; i < n && i < static_cast<int>(sizeof buffer) && buffer[i];) {
        const QByteArray name(buffer + i);
        names << QString::fromUtf8(name);
        i += static_cast<int>(name.size()) + 1;
    }
    return names;
}

void writeValue(const QString &section, const QString &key, const QString &value)
{
    const QByteArray s = section.toUtf8(), k = key.toUtf8(), v = value.toUtf8();
    if (!SQLWritePrivateProfileString(s.constData(), k.constData(), v.constData(), kOdbcIni))
        throw TarquillError(QStringLiteral("无法写入数据源文件“%1”：%2").arg(UserDataSourceFile(), installerError()));
}

bool hasLineBreak(const QString &text)
{
    return text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'));
}

} // namespace

TDataSourceLogin ProgramLogin(const TIniFile &settings, const QString &dataSource)
{
    const QString fallback = QStringLiteral("KWP5081926ZEM");
    QString password = fallback;
    // A settings file that cannot be read was reported where it was read
    // first; its keys then have their defaults.
    try {
        password = settings.ReadString(kPasswordSection, kPasswordKey, fallback);
    } catch (const TarquillError &) {
    }
    return {dataSource, kDataSourceUser, password, readValue(dataSource, QStringLiteral("Database"))};
}

QString UserDataSourceFile()
{
    const QString fromEnv = qEnvironmentVariable("ODBCINI");
    if (!fromEnv.isEmpty())
        return fromEnv;
    return QDir::homePath() + QStringLiteral("/.odbc.ini");
}

bool DataSourceRegistered(const QString &dataSource)
{
    return readValue(QString::fromLatin1(kDataSourcesSection), dataSource) == kDataSourceDriver;
}

void RegisterDataSource(const QString &databasePath, const QString &dataSource)
{
    // A line break would end the value and start a line of its own.
    if (hasLineBreak(databasePath) || hasLineBreak(dataSource) || dataSource.isEmpty())
        throw TarquillError(QStringLiteral("无法登记数据源“%1”：名称或数据库路径“%2”含有换行符")
                                .arg(dataSource, databasePath));
    if (dataSourceSections().contains(dataSource, Qt::CaseInsensitive))
        return;
    ConfigMode mode(ODBC_USER_DSN);
    writeValue(QString::fromLatin1(kDataSourcesSection), dataSource, kDataSourceDriver);
    writeValue(dataSource, QStringLiteral("Driver"), kDataSourceDriver);
    writeValue(dataSource, QStringLiteral("Database"), databasePath);
    writeValue(dataSource, QStringLiteral("Description"), dataSource);
    // The SQLite driver would otherwise create an empty database where the
    // file is missing, and every query would then miss its table.
    writeValue(dataSource, QStringLiteral("NoCreat"), QStringLiteral("1"));
}

// ---------------------------------------------------------------------------

TRegistry::TRegistry()
    : m_fileName(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
                 + QStringLiteral("/tarquill/registry.ini"))
{
}

TRegistry::TRegistry(const QString &fileName) : m_fileName(fileName) {}

bool TRegistry::KeyExists(const QString &key) const { return TIniFile(m_fileName).SectionExists(key); }

QString TRegistry::ReadString(const QString &key, const QString &name, const QString &fallback) const
{
    return TIniFile(m_fileName).ReadString(key, name, fallback);
}

void TRegistry::WriteString(const QString &key, const QString &name, const QString &value)
{
    const QString folder = QFileInfo(m_fileName).absolutePath();
    if (!QDir().mkpath(folder))
        throw TarquillError(QStringLiteral("无法创建文件夹“%1”").arg(folder));
    TIniFile(m_fileName).WriteString(key, name, value);
}

bool IsFirstRun(const QString &product, const QString &dataSourceWord, const QString &version)
{
    TRegistry registry;
    if (registry.KeyExists(dataSourceWord))
        return false;
    registry.WriteString(dataSourceWord, QStringLiteral("软件名称"), product);
    registry.WriteString(dataSourceWord, QStringLiteral("ver"), version);
    registry.WriteString(dataSourceWord, QStringLiteral("作者"), QStringLiteral("Brenvik软件"));
    return true;
}

// ---------------------------------------------------------------------------

namespace {

// A string value of a desktop entry: backslash and control characters escaped.
QString entryString(const QString &text)
{
    QString out;
    for (QChar c : text) {
        switch (c.unicode()) {
        case '\\': out += QStringLiteral("\\\\"); break;
        case '\n': out += QStringLiteral("\\n"); break;
        case '\r': out += QStringLiteral("\\r"); break;
        case '\t': out += QStringLiteral("\\t"); break;
        default: out += c;
        }
    }
    return out;
}

// The Exec value for one program path: quoted as one argument, the quoting
// characters escaped inside, "%" doubled so it is no field code, and then
// escaped once more as a string value.
QString execValue(const QString &program)
{
    QString quoted;
    for (QChar c : program) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        quoted += c;
    }
    quoted.replace(QLatin1Char('%'), QStringLiteral("%%"));
    return entryString(QLatin1Char('"') + quoted + QLatin1Char('"'));
}

int writeShortcut(const QString &folder, const QString &target, const QString &name)
{
    if (folder.isEmpty())
        throw TarquillError(QStringLiteral("找不到用于创建快捷方式的文件夹"));
    if (!QDir().mkpath(folder))
        throw TarquillError(QStringLiteral("无法创建快捷方式：无法创建文件夹“%1”").arg(folder));
    const QString path = folder + QLatin1Char('/') + ShortcutFileName(name);
    // Written beside and renamed into place: a failure leaves no half file.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw TarquillError(
            QStringLiteral("无法在文件夹“%1”中创建快捷方式：%2").arg(folder, file.errorString()));
    file.write(DesktopEntryText(target, name).toUtf8());
    // Desktops start only launchers marked executable.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                        | QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther
                        | QFileDevice::ExeOther);
    if (!file.commit())
        throw TarquillError(
            QStringLiteral("无法在文件夹“%1”中创建快捷方式：%2").arg(folder, file.errorString()));
    return 1;
}

QString dataHome() { return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation); }

} // namespace

QString ShortcutFileName(const QString &name)
{
    QString base = name.trimmed();
    // A launcher is one file in the folder, whatever the name holds.
    base.replace(QLatin1Char('/'), QLatin1Char('_'));
    if (base.isEmpty() || base == QLatin1String(".") || base == QLatin1String(".."))
        base = QStringLiteral("Tarquill");
    return base + QStringLiteral(".desktop");
}

QString ProgramIconPath(const QString &executableDir)
{
    return QDir(executableDir).absoluteFilePath(QStringLiteral("tarquill.png"));
}

QString DesktopEntryText(const QString &target, const QString &name)
{
    const QFileInfo info(target);
    const QString dir = info.absolutePath();
    QStringList lines{
        QStringLiteral("[Desktop Entry]"),
        QStringLiteral("Type=Application"),
        QStringLiteral("Version=1.0"),
        QStringLiteral("Name=") + entryString(name.trimmed()),
        QStringLiteral("Comment=") + entryString(target),
        QStringLiteral("Exec=") + execValue(target),
        QStringLiteral("Path=") + entryString(dir),
        QStringLiteral("Icon=") + entryString(ProgramIconPath(dir)),
        QStringLiteral("Terminal=false"),
        QStringLiteral("Categories=Office;"),
    };
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

QString ProgramsShortcutFolder() { return dataHome() + QStringLiteral("/applications"); }

QString DesktopShortcutFolder() { return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation); }

QString QuickLaunchShortcutFolder() { return dataHome() + QStringLiteral("/Quick Launch"); }

int CreateProgramsShortcut(const QString &target, const QString &name)
{
    return writeShortcut(ProgramsShortcutFolder(), target, name);
}

int CreateDesktopShortcut(const QString &target, const QString &name)
{
    return writeShortcut(DesktopShortcutFolder(), target, name);
}

int CreateQuickLaunchShortcut(const QString &target, const QString &name)
{
    return writeShortcut(QuickLaunchShortcutFolder(), target, name);
}

void CreateShortcuts(const QString &target, bool programs, bool desktop, bool quickLaunch)
{
    const QString product = QStringLiteral("Tarquill");
    if (programs)
        CreateProgramsShortcut(target, product);
    if (desktop)
        CreateDesktopShortcut(target, product);
    if (quickLaunch)
        CreateQuickLaunchShortcut(target, product);
}

QString FileVersionText() { return QStringLiteral(TARQUILL_FILE_VERSION); }

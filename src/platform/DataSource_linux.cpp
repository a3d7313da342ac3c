#include "platform/DataSource.h"

#include "base/Errors.h"
#include "base/Settings.h"

#include <QDir>
#include <QRandomGenerator>
#include <QStringList>

#include <odbcinst.h>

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
    const QByteArray s = section.toUtf8(), k = key.toUtf8();
    const QByteArray missing = "\x01missing " + QByteArray::number(QRandomGenerator::global()->generate64());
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

TDataSourceLogin ProgramLogin(const TSettings &settings, const QString &dataSource)
{
    QString password = TSettings::DefaultDatabasePassword();
    // A settings file that cannot be read was reported where it was read
    // first; its keys then have their defaults.
    try {
        password = settings.DatabasePassword();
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

QString DataSourceDatabaseFile(const QString &dataSource)
{
    if (readValue(dataSource, QStringLiteral("Driver")) != kDataSourceDriver)
        return QString();
    return readValue(dataSource, QStringLiteral("Database"));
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

/*
 * Keeps the first-run marker as a section of an INI file through TIniFile. Each registry key is a
 * section and each named value an entry in it. Every call builds a fresh TIniFile on the file
 * name, so nothing is held between calls.
 */
#include "platform/FirstRun.h"

#include "base/Errors.h"
#include "base/IniFile.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

// The default file lies in a subfolder of the generic configuration location, which need not exist
// until WriteString creates it.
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
    // mkpath also succeeds when the folder already exists, so only a folder that cannot be made
    // stops the write.
    if (!QDir().mkpath(folder))
        throw TarquillError(QStringLiteral("无法创建文件夹“%1”").arg(folder));
    TIniFile(m_fileName).WriteString(key, name, value);
}

bool IsFirstRun(const QString &product, const QString &dataSourceWord, const QString &version)
{
    TRegistry registry;
    // An existing section means the marker was already written, so its values are neither read nor
    // updated here.
    if (registry.KeyExists(dataSourceWord))
        return false;
    registry.WriteString(dataSourceWord, QStringLiteral("软件名称"), product);
    registry.WriteString(dataSourceWord, QStringLiteral("ver"), version);
    registry.WriteString(dataSourceWord, QStringLiteral("作者"), QStringLiteral("Brenvik软件"));
    return true;
}

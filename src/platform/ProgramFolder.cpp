#include "platform/ProgramFolder.h"

#include "base/Settings.h"
#include "data/Seal.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

QString withSlash(QString dir)
{
    if (!dir.isEmpty() && !dir.endsWith(QLatin1Char('/')))
        dir += QLatin1Char('/');
    return dir;
}

QString userFolder(QStandardPaths::StandardLocation location)
{
    return withSlash(QStandardPaths::writableLocation(location) + QStringLiteral("/tarquill"));
}

} // namespace

TProgramFolder::TProgramFolder(const QString &dir) : m_dir(withSlash(dir)) {}

TProgramFolder TProgramFolder::System(const QString &shippedDir, const QString &configDir, const QString &dataDir)
{
    TProgramFolder folder(shippedDir);
    folder.m_portable = false;
    folder.m_configDir = withSlash(configDir);
    folder.m_dataDir = withSlash(dataDir);
    return folder;
}

TProgramFolder TProgramFolder::ForShippedFiles(const QString &dir)
{
    if (QFileInfo(dir).isWritable())
        return TProgramFolder(dir);
    return System(dir, userFolder(QStandardPaths::GenericConfigLocation),
                  userFolder(QStandardPaths::GenericDataLocation));
}

TProgramFolder TProgramFolder::Locate()
{
    const QString exe = ExecutableDir();
    if (QFileInfo::exists(exe + QStringLiteral("data.mdb")))
        return ForShippedFiles(exe);
    const QString shared = QDir::cleanPath(exe + QStringLiteral("../share/tarquill"));
    return System(shared, userFolder(QStandardPaths::GenericConfigLocation),
                  userFolder(QStandardPaths::GenericDataLocation));
}

QString TProgramFolder::DatabasePath() const
{
    return (m_portable ? m_dir : m_dataDir) + QStringLiteral("data.mdb");
}

QString TProgramFolder::SettingsPath() const
{
    return (m_portable ? m_dir : m_configDir) + QStringLiteral("config.ini");
}

TDatabaseSeal::TDatabaseSeal(const TProgramFolder &folder, TSettings &settings)
    : m_path(folder.DatabasePath()), m_settings(settings)
{
}

void TDatabaseSeal::Open()
{
    // The file's own header decides where it can tell; the flag only where
    // it cannot. A flag left wrong by a crash with config.ini unwritable
    // then never unseals a file twice.
    // An unreadable config.ini stops here, before the file is touched.
    const bool flag = m_settings.DatabaseOpen();
    switch (SealStateOfFile(m_path)) {
    case TSealState::Unsealed:
        m_unsealed = true;
        if (!flag)
            m_settings.SetDatabaseOpen(true);
        return;
    case TSealState::Sealed:
        break;
    case TSealState::Unknown:
        if (flag) {
            m_unsealed = true;
            return;
        }
        break;
    }
    UnsealDatabaseFile(m_path);
    m_unsealed = true;
    m_settings.SetDatabaseOpen(true);
}

void TDatabaseSeal::Close()
{
    // A file this run never unsealed (config.ini unreadable, unseal failed)
    // is left alone: sealing it again would seal it twice. So is one that
    // another user of the folder has sealed already.
    if (!m_unsealed)
        return;
    if (SealStateOfFile(m_path) != TSealState::Sealed)
        SealDatabaseFile(m_path);
    m_unsealed = false;
    m_settings.SetDatabaseOpen(false);
}

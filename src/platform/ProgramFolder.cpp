#include "platform/ProgramFolder.h"

#include "base/Settings.h"
#include "data/Seal.h"

TProgramFolder::TProgramFolder(const QString &dir) : m_dir(dir)
{
    if (!m_dir.isEmpty() && !m_dir.endsWith(QLatin1Char('/')))
        m_dir += QLatin1Char('/');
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

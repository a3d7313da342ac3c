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
    if (m_settings.DatabaseOpen()) {
        m_unsealed = true;
        return;
    }
    UnsealDatabaseFile(m_path);
    m_unsealed = true;
    m_settings.SetDatabaseOpen(true);
}

void TDatabaseSeal::Close()
{
    // A file this run never unsealed (config.ini unreadable, unseal failed)
    // is left alone: sealing it again would seal it twice.
    if (!m_unsealed)
        return;
    SealDatabaseFile(m_path);
    m_unsealed = false;
    m_settings.SetDatabaseOpen(false);
}

#pragma once

#include <QString>

class TSettings;

// The program folder: data.mdb, config.ini, HELP.HLP and img/ lie in it.
class TProgramFolder
{
public:
    // dir gets a trailing separator when it lacks one.
    explicit TProgramFolder(const QString &dir);

    // The folder with a trailing separator; every file name is AppDir + a
    // fixed name.
    const QString &AppDir() const { return m_dir; }
    QString DatabasePath() const { return m_dir + QStringLiteral("data.mdb"); }
    QString SettingsPath() const { return m_dir + QStringLiteral("config.ini"); }
    QString HelpPath() const { return m_dir + QStringLiteral("HELP.HLP"); }

    // The directory of the running executable, with a trailing separator
    // (ProgramFolder_linux.cpp).
    static QString ExecutableDir();

private:
    QString m_dir;
};

// The seal of the folder's data.mdb over one run, under the "DBdata" flag:
// Open unseals the file unless the flag says it is already usable (a run
// that ended without closing), Close seals it again, but only when this
// run holds it unsealed, so the file is never sealed twice.
class TDatabaseSeal
{
public:
    TDatabaseSeal(const TProgramFolder &folder, TSettings &settings);

    // Both raise a TarquillError naming the file; Close then keeps the
    // flag as it was, so the next start knows.
    void Open();
    void Close();
    bool Unsealed() const { return m_unsealed; }

private:
    QString m_path;
    TSettings &m_settings;
    bool m_unsealed = false;
};

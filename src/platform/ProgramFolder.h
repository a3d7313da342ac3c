#pragma once

#include <QString>

class TSettings;

// Where the program's files lie. A portable folder holds everything: the
// shipped files (data.mdb, HELP.HLP, img/) and the user's (config.ini, the
// data.mdb it unseals and adds materials to). A system install keeps the
// shipped files in a folder the user cannot write, and the user's files in
// the XDG folders: config.ini in $XDG_CONFIG_HOME/tarquill/, the working
// copy of the standards in $XDG_DATA_HOME/tarquill/data.mdb.
class TProgramFolder
{
public:
    // A portable folder; dir gets a trailing separator when it lacks one.
    explicit TProgramFolder(const QString &dir);
    // A system install: shipped files in shippedDir, the user's in
    // configDir and dataDir.
    static TProgramFolder System(const QString &shippedDir, const QString &configDir, const QString &dataDir);
    // The folder of the shipped files, as the user's rights make it:
    // portable when it can be written, else a system install with the
    // user's XDG folders.
    static TProgramFolder ForShippedFiles(const QString &dir);
    // The program's own folder, from where its executable lies: data.mdb
    // beside it (a portable tree), else <prefix>/share/tarquill of a system
    // install (always a system install, whoever runs it).
    static TProgramFolder Locate();

    bool Portable() const { return m_portable; }
    // The folder of the shipped files, with a trailing separator (HELP.HLP,
    // img/ and the shipped data.mdb lie in it).
    const QString &AppDir() const { return m_dir; }
    // The database the program works on, and the one shipped with it (the
    // same file in a portable folder).
    QString DatabasePath() const;
    QString ShippedDatabasePath() const { return m_dir + QStringLiteral("data.mdb"); }
    QString SettingsPath() const;
    QString HelpPath() const { return m_dir + QStringLiteral("HELP.HLP"); }

    // The directory of the running executable, with a trailing separator
    // (ProgramFolder_linux.cpp).
    static QString ExecutableDir();

private:
    QString m_dir;
    bool m_portable = true;
    QString m_configDir, m_dataDir; // a system install's user folders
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

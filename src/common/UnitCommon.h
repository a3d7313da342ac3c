#pragma once

// The installation steps of the program: its ODBC data source, the
// first-run marker and the launchers, plus the build's version text.
// Window-free; the shell-open helper lives with the windows.

#include "data/UnitDM.h"

#include <QString>

class TIniFile;

// The data source the program reads its standards through, and the
// unixODBC driver it registers it with (Debian's libsqliteodbc).
inline const QString kDataSourceName = QStringLiteral("Vemora");
inline const QString kDataSourceDriver = QStringLiteral("SQLite3");

// The login of the program: user "Orlin" and the password setting
// ("Config", "DBPassword"), whose default is the password the program has
// always used.
inline const QString kDataSourceUser = QStringLiteral("Orlin");
inline const QString kPasswordSection = QStringLiteral("Config");
inline const QString kPasswordKey = QStringLiteral("DBPassword");
TDataSourceLogin ProgramLogin(const TIniFile &settings, const QString &dataSource = kDataSourceName);

// True when the user's or the system's odbc.ini lists the data source under
// "ODBC Data Sources" with exactly the driver name above (letter case counts).
bool DataSourceRegistered(const QString &dataSource);

// Registers the data source in the user's odbc.ini through unixODBC's
// installer API: the "ODBC Data Sources" entry and the data source's own
// section (driver, database path, description). When a section of that name
// already exists anywhere (an administrator may point it at another
// database on purpose) nothing at all is written. A write the installer
// refuses fails with a TarquillError naming the file.
void RegisterDataSource(const QString &databasePath, const QString &dataSource);

// The user's odbc.ini as unixODBC sees it (ODBCINI, else ~/.odbc.ini).
QString UserDataSourceFile();

// A small registry of our own: keys holding named text values, kept in one
// file in the user's XDG configuration folder. Writes replace the file
// atomically; a write that fails raises a TarquillError naming the file.
class TRegistry
{
public:
    TRegistry();                                  // the user's registry file
    explicit TRegistry(const QString &fileName);  // any file, for tools and tests

    const QString &FileName() const { return m_fileName; }
    bool KeyExists(const QString &key) const;
    QString ReadString(const QString &key, const QString &name, const QString &fallback = QString()) const;
    // Creates the key when missing.
    void WriteString(const QString &key, const QString &name, const QString &value);

private:
    QString m_fileName;
};

// True exactly when the marker key named dataSourceWord did not exist and has
// now been created with "软件名称" = product, "ver" = version and
// "作者" = "Brenvik软件".
bool IsFirstRun(const QString &product, const QString &dataSourceWord, const QString &version);

// Launchers: an XDG .desktop file named after the trimmed name, starting
// target in its own folder, with target as its description and the
// program's icon. An existing file is overwritten; a folder that cannot be
// created or written fails with a TarquillError naming it, and no partial
// file is left. Each returns 1.
int CreateProgramsShortcut(const QString &target, const QString &name);    // XDG data home/applications
int CreateDesktopShortcut(const QString &target, const QString &name);     // XDG desktop folder
int CreateQuickLaunchShortcut(const QString &target, const QString &name); // XDG data home/Quick Launch

// The launchers of the program named "Tarquill" whose boxes are checked, in
// the order programs, desktop, quick launch.
void CreateShortcuts(const QString &target, bool programs, bool desktop, bool quickLaunch);

// The folders the three routines write to, and the file name they use.
QString ProgramsShortcutFolder();
QString DesktopShortcutFolder();
QString QuickLaunchShortcutFolder();
QString ShortcutFileName(const QString &name);

// The launcher text itself (what the three routines write).
QString DesktopEntryText(const QString &target, const QString &name);

// The icon file beside the executable.
QString ProgramIconPath(const QString &executableDir);

// The build's version as four numbers: major.minor.release.build.
QString FileVersionText();

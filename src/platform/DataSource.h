#pragma once

// The ODBC data source the program reads its standards through: whether it
// is registered, registering it, and the program's login. This header is
// the interface; DataSource_linux.cpp registers with unixODBC's installer.

#include "data/UnitDM.h"

#include <QString>

class TSettings;

// The data source the program reads its standards through, and the
// unixODBC driver it registers it with (Debian's libsqliteodbc).
inline const QString kDataSourceName = QStringLiteral("Vemora");
inline const QString kDataSourceDriver = QStringLiteral("SQLite3");

// The login of the program: user "Orlin" and the password setting.
inline const QString kDataSourceUser = QStringLiteral("Orlin");
TDataSourceLogin ProgramLogin(const TSettings &settings, const QString &dataSource = kDataSourceName);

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

// The database file a data source of the driver above points at; empty for
// a data source of another driver (a server) or none at all.
QString DataSourceDatabaseFile(const QString &dataSource);

// The user's odbc.ini as unixODBC sees it (ODBCINI, else ~/.odbc.ini).
QString UserDataSourceFile();

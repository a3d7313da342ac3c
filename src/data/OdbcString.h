#pragma once

#include "data/UnitDM.h"

#include <QString>

// A value of an ODBC connection string, quoted as the ODBC rules say where
// it holds a character that would end or change it: braces around it, "}"
// doubled.
QString OdbcValue(const QString &value);
// What follows "DSN=" in the connection string of a login: the data source,
// UID and PWD, each value quoted.
QString OdbcConnectionTail(const TDataSourceLogin &login);
// A driver's message with any password attribute of a connection string
// blanked out.
QString WithoutPassword(const QString &text);

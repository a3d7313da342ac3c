#pragma once

// The standards database file as the tools read it: a regular file of a
// size a standards database can have, never a FIFO or a device.

#include <QByteArray>
#include <QString>

// The shipped database is well under 1 MB; a hundred times the standards
// still fit many times over.
constexpr qint64 kMaxDatabaseBytes = 128LL * 1024 * 1024;

// Throws a TarquillError naming the file when it is missing, no regular
// file, larger than kMaxDatabaseBytes or unreadable.
void CheckDatabaseFile(const QString &path);
// The same checks, then the whole file.
QByteArray ReadDatabaseFile(const QString &path);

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
// The whole file, unsealed in memory when it is sealed: its header says so,
// or, for a database whose header does not, the flag flagOpen does not say
// it is open. Nothing is written anywhere.
QByteArray ReadUnsealedDatabase(const QString &path, bool flagOpen);

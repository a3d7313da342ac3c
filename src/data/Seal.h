#pragma once

#include <QByteArray>
#include <QString>

// The seal of the standards database: twelve bytes at the even offsets
// 66..88 chained by XOR with their right neighbour (offset 90 ends the chain
// and is never written). Both routines read all thirteen bytes first and
// write only when that succeeded, so a missing, short or read-only file
// fails with a TarquillError and is left exactly as it was.
void SealDatabaseFile(const QString &path);
void UnsealDatabaseFile(const QString &path);

// Unseals the bytes of a whole database file held in memory; name is the
// file's name for the message when the bytes are too few.
void UnsealDatabaseImage(QByteArray &image, const QString &name);

// The same transformations on thirteen bytes in memory (b0..b12).
void SealBytes(unsigned char bytes[13]);
void UnsealBytes(unsigned char bytes[13]);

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

// What a database file's header says of its seal. The standards database
// carries the application id "TQLL" in bytes 68..71, and the seal changes
// byte 68; a database without that id (one of another origin) does not
// say, and whoever asks goes by what it knows otherwise.
constexpr quint32 kApplicationId = 0x54514C4C; // "TQLL"
enum class TSealState { Unsealed, Sealed, Unknown };
// head: the file's first bytes (at least 91 of them, else Unknown).
TSealState SealStateOf(const QByteArray &head);
// Unknown too when the file cannot be read.
TSealState SealStateOfFile(const QString &path);

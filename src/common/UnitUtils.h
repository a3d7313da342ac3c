#pragma once

#include <QChar>
#include <QByteArray>
#include <QString>

// The key filter of the dimension and coefficient fields: digits, ".", "-",
// backspace (8) and carriage return (13) pass, every other key becomes the
// null character and is dropped.
QChar FilterNumericKey(QChar key);

// Linear interpolation through (X1, Y1) and (X2, Y2); when X1 = X2 the line
// through the origin and (X2, Y2). Computed in long double, rounded to
// double. Raises "Floating point division by zero" or "Invalid floating point
// operation" instead of returning an infinite or undefined number.
double Interpolate(double X, double X1, double X2, double Y1, double Y2);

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

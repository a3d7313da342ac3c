#pragma once

#include <QChar>

// The key filter of the dimension and coefficient fields: digits, ".", "-",
// backspace (8) and carriage return (13) pass, every other key becomes the
// null character and is dropped.
QChar FilterNumericKey(QChar key);

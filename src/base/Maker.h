#pragma once

#include <QString>

// The maker of the program and where to reach it.
inline QString MakerName() { return QStringLiteral("Brenvik"); }
inline QString MakerMail() { return QStringLiteral("brenvik@example.com"); }
inline QString MakerHomePage() { return QStringLiteral("https://brenvik.example.com/"); }

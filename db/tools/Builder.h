#pragma once

#include "Checker.h"

// Writes every source table into a fresh SQLite file at path, in source
// order (text columns TEXT, every other column REAL, empty cells NULL),
// then seals it. The file appears only complete: it is built beside the
// target and renamed over it. Fails with a TarquillError.
void BuildDatabase(const Sources &sources, const QString &path);

// The same tables in a new, unsealed SQLite file (which must not exist).
void WriteDatabase(const Sources &sources, const QString &file);

// The application id stamped into the header, so that the seal (which
// chains the header bytes 66..90) changes the file.

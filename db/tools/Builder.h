#pragma once

#include "Checker.h"
#include "data/UnitDM.h"

#include <QTemporaryDir>

// Writes every source table into a fresh SQLite file at path, in source
// order (text columns TEXT, every other column REAL, empty cells NULL),
// then seals it. The file appears only complete: it is built beside the
// target and renamed over it. Fails with a TarquillError.
void BuildDatabase(const Sources &sources, const QString &path);

// The same tables in a new, unsealed SQLite file (which must not exist).
void WriteDatabase(const Sources &sources, const QString &file);

// The sources in a temporary unsealed file, open in a data module: what the
// checks run the program's own lookups and queries on. Fails with a
// TarquillError.
class TSourcesDatabase
{
public:
    explicit TSourcesDatabase(const Sources &sources);
    TdmData &Data() { return m_dm; }

private:
    QTemporaryDir m_dir;
    TdmData m_dm;
};

// The application id stamped into the header, so that the seal (which
// chains the header bytes 66..90) changes the file.

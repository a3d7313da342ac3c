#pragma once

#include <QString>

// What tarquill-publish adds to the standards on a PostgreSQL server, and
// what the data module relies on there.
namespace ServerSchema {

// Every published table carries each row's position in the source file, so
// that a server returns the rows in the order the lookups rely on. The data
// module sorts by it and hides it from the result.
inline const QString kOrderColumn = QStringLiteral("tarquill_row");

// One row per publication: when, from which file, how much; its id and its
// change counter (raised by a trigger on every write to a published table)
// tell a client whether what it has read is still current.
inline const QString kPublicationTable = QStringLiteral("tarquill_publication");

// The hash of every row as published, to find rows changed on the server
// before the next publication replaces them.
inline const QString kPublishedRowTable = QStringLiteral("tarquill_published_row");

// The tables the publication keeps beside the standards: a source table of
// one of these names would be taken for them.
inline bool IsPublicationTable(const QString &table)
{
    return table.compare(kPublicationTable, Qt::CaseInsensitive) == 0
           || table.compare(kPublishedRowTable, Qt::CaseInsensitive) == 0;
}

// The trigger function that raises the change counter.
inline const QString kChangeFunction = QStringLiteral("tarquill_note_change");

// The role the desks log in as.
inline const QString kReaderRole = QStringLiteral("Orlin");

} // namespace ServerSchema

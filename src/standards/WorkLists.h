#pragma once

#include "standards/QueryState.h"

#include <QString>
#include <QStringList>

class TdmData;

// The lists and the note the main window shows, read through the shared
// query in the database's natural order. Database errors travel as
// TarquillError.

// The "工步" names of a process's work-item table (a null name reads empty).
QStringList ReadWorkItems(TdmData &dm, const QString &processKey);

// The "材料" names of the material rows whose "工艺" is the process key.
QStringList ReadMaterials(TdmData &dm, const QString &processKey);

// The note of a work item: "注释" of the first row of table "注释" whose
// "工艺" holds the work item's name; empty when there is none.
QString ReadNote(TdmData &dm, const QString &workItem);

// The lines of the note memo: a heading, an empty line, then the note cut
// after each full-width "；", an empty line after every cut piece.
QStringList NoteLines(const QString &note);

// The path of a work item's picture under appDir, or an empty text when the
// name cannot be a file name (a separator or a character Windows refuses
// in file names, so that the same data behaves alike everywhere).
QString WorkItemPicturePath(const QString &appDir, const QString &workItem);

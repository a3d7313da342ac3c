#pragma once

#include <QString>

class TProgramFolder;

// The user's working copy of the standards, where the shipped files lie in
// a folder the user cannot write (a system install): created from the
// shipped data.mdb at the first start; when the shipped file has changed
// since (an upgrade brought newer standards), replaced by a new copy that
// carries over the materials the user added, the old copy kept beside it
// with the date. Which shipped file a copy was made from is kept beside it
// as the file's SHA-256.
//
// Gives what to tell the user (empty when there is nothing to tell);
// raises a TarquillError naming the file or folder that cannot be read or
// written, and then nothing of the user's is lost.
QString PrepareWorkingCopy(const TProgramFolder &folder);

// The SHA-256 of a file as hexadecimal text; empty when it cannot be read.
QString FileSha256(const QString &path);

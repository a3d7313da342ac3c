#pragma once

#include "base/IniFile.h"

#include <QString>

// config.ini as the program reads and writes it: every key it uses, with
// its section and its default, is spelled here and nowhere else. Section
// names are compared without letter case, so "Config" and "config" are one
// section; the first write of the section keeps its letter case, which is
// why the flag is written as "config" and everything else as "Config".
class TSettings : public TIniFile
{
public:
    using TIniFile::TIniFile;

    // The factor of a process (its one-character key), as text ("1.0"
    // when missing) and as a number (ReadFactor's rule and message).
    QString FactorText(const QString &processKey) const;
    double Factor(const QString &processKey) const;
    void SetFactorText(const QString &processKey, const QString &text);

    // The launcher boxes of the options dialog: programs menu, desktop,
    // quick launch.
    bool Group() const;
    bool Shortcut() const;
    bool Quick() const;
    void SetGroup(bool on);
    void SetShortcut(bool on);
    void SetQuick(bool on);

    // "DBdata": whether data.mdb is in its usable (unsealed) form.
    bool DatabaseOpen() const;
    void SetDatabaseOpen(bool open);

    // The password of the program's database login; the default is the
    // password the program has always used.
    QString DatabasePassword() const;
    static QString DefaultDatabasePassword();

    static const QString kSection;     // "Config"
    static const QString kFlagSection; // "config", the letter case of the first write on a first run
    static const QString kFlagKey;     // "DBdata"
    static const QString kPasswordKey; // "DBPassword"
};

// The factor of a process (its one-character key) from section "Config",
// "1.0" when missing; a text that is not a number above 0 fails with a
// message naming the file, the section and the key.
double ReadFactor(const TIniFile &settings, const QString &key);
// The same rule on a factor as typed; where names its place in the message.
double FactorFromText(const QString &text, const QString &where);

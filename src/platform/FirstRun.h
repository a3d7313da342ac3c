#pragma once

// The first-run marker. This header is the interface; FirstRun_linux.cpp
// keeps the marker in a registry file of our own.

#include <QString>

// A small registry of our own: keys holding named text values, kept in one
// file in the user's XDG configuration folder. Writes replace the file
// atomically; a write that fails raises a TarquillError naming the file.
class TRegistry
{
public:
    TRegistry();                                  // the user's registry file
    explicit TRegistry(const QString &fileName);  // any file, for tools and tests

    const QString &FileName() const { return m_fileName; }
    bool KeyExists(const QString &key) const;
    QString ReadString(const QString &key, const QString &name, const QString &fallback = QString()) const;
    // Creates the key when missing.
    void WriteString(const QString &key, const QString &name, const QString &value);

private:
    QString m_fileName;
};

// True exactly when the marker key named dataSourceWord did not exist and has
// now been created with "软件名称" = product, "ver" = version and
// "作者" = "Brenvik软件".
bool IsFirstRun(const QString &product, const QString &dataSourceWord, const QString &version);

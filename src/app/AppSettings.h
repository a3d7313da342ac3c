#pragma once

#include <QDateTime>
#include <QString>
#include <memory>


// A Windows-style profile file ("[section]" and "key=value" lines, UTF-8).
// Section and key names are compared without letter case; the first write
// of a section keeps its letter case. Every write goes straight to the file.
// A missing, unreadable or damaged file reads as empty (every read gives its
// default); a write that would lose the file's other keys, or that the file
// system refuses, fails with a TarquillError and leaves the file as it was.
class TIniFile
{
public:
    explicit TIniFile(const QString &fileName);
    ~TIniFile();
    TIniFile(const TIniFile &) = delete;
    TIniFile &operator=(const TIniFile &) = delete;

    const QString &FileName() const { return m_fileName; }

    QString ReadString(const QString &section, const QString &key, const QString &fallback) const;
    // Stored as an integer: non-zero is true, a non-integer gives fallback.
    bool ReadBool(const QString &section, const QString &key, bool fallback) const;

    void WriteString(const QString &section, const QString &key, const QString &value);
    void WriteBool(const QString &section, const QString &key, bool value);

private:
    struct Parsed;
    enum class LoadState { Missing, Loaded, Unreadable, Damaged };
    LoadState load(Parsed &into) const;
    const Parsed &current() const;

    QString m_fileName;
    mutable std::unique_ptr<Parsed> m_cache;
    mutable QDateTime m_cacheTime;
    mutable qint64 m_cacheSize = -1;
};

// The executable's directory with a trailing separator; every file the
// program uses lies in it.
extern QString AppDir;
// The settings over AppDir + "config.ini", for the whole run.
extern TIniFile *Settings;

// The directory of the running executable, with a trailing separator.
QString ExecutableDir();

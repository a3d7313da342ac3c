#pragma once

#include <QDateTime>
#include <QString>
#include <QList>
#include <memory>

// A line of config.ini that could be read neither as UTF-8 nor as GB18030.
struct TIniBadLine
{
    int line = 0;          // 1-based
    QString section;       // the section it stands in, when known
    bool sectionKnown = true;
    QString key;           // the text before "=" as far as it reads; empty for a section header
};

// A Windows-style profile file ("[section]" and "key=value" lines, UTF-8,
// or GB18030 as Chinese Windows writes it; every write stores UTF-8).
// Section and key names are compared without letter case; the first write
// of a section keeps its letter case. Every write goes straight to the file.
// A missing file reads as empty (every read gives its default). A file that
// cannot be used at all (a folder, a FIFO or device, no permission, over
// 1 MiB, binary content) fails every
// read with a TarquillError naming it, and so does a read of a missing key
// that an unreadable line may hold; a write that would lose anything, or that
// the file system refuses, fails the same way and leaves the file as it was.
class TIniFile
{
public:
    explicit TIniFile(const QString &fileName);
    ~TIniFile();
    TIniFile(const TIniFile &) = delete;
    TIniFile &operator=(const TIniFile &) = delete;

    const QString &FileName() const { return m_fileName; }

    QString ReadString(const QString &section, const QString &key, const QString &fallback) const;
    bool SectionExists(const QString &section) const;
    // Stored as an integer: non-zero is true, a non-integer gives fallback.
    bool ReadBool(const QString &section, const QString &key, bool fallback) const;

    // Fails with the TarquillError every read would give when the file
    // cannot be used at all; a missing file is fine.
    void CheckUsable() const;

    // The lines that could not be read, for telling the user.
    QList<TIniBadLine> UnreadableLines() const;

    void WriteString(const QString &section, const QString &key, const QString &value);
    void WriteBool(const QString &section, const QString &key, bool value);

private:
    struct Parsed;
    enum class LoadState { Missing, Loaded, Unreadable, Damaged };
    LoadState load(Parsed &into) const;
    const Parsed &current() const;
    const Parsed &usable() const;

    QString m_fileName;
    mutable std::unique_ptr<Parsed> m_cache;
    mutable QDateTime m_cacheTime;
    mutable qint64 m_cacheSize = -1;
};

/*
 * Parses the cutting-data file into a map from section to key-value map and answers lookups on it.
 * Read opens a section at each bracketed line, stores each key = value line under the current
 * section, and lists names holding a '/' as tables in file order. Every lookup tries the named
 * section first, then the part of its name before the first '/'.
 */
#include "Params.h"

#include "base/Errors.h"
#include "base/NumberText.h"

#include <QFile>

CuttingData CuttingData::Read(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw TarquillError(QStringLiteral("%1: cannot read").arg(path));
    CuttingData data;
    data.m_file = path;
    QString section;
    int lineNo = 0;
    for (const QString &raw : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        ++lineNo;
        // Everything from the first '#' on is dropped, so "feed = 0.2 # mm" keeps "feed = 0.2" and
        // no value can contain '#'.
        const QString line = raw.section(QLatin1Char('#'), 0, 0).trimmed();
        if (line.isEmpty())
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            section = line.mid(1, line.size() - 2).trimmed();
            if (data.m_values.contains(section))
                throw TarquillError(QStringLiteral("%1:%2: section [%3] twice").arg(path).arg(lineNo).arg(section));
            // Creating the empty map here lets a section with no keys still count for the repeat
            // check above.
            data.m_values[section];
            if (section.contains(QLatin1Char('/')))
                data.m_tables << section;
            continue;
        }
        const int eq = line.indexOf(QLatin1Char('='));
        // eq is -1 without an '=' and 0 for a line such as "= 3"; a key line before any section
        // header is rejected too.
        if (eq <= 0 || section.isEmpty())
            throw TarquillError(QStringLiteral("%1:%2: expected key = value").arg(path).arg(lineNo));
        // A key repeated within one section replaces the earlier value.
        data.m_values[section].insert(line.left(eq).trimmed(), line.mid(eq + 1).trimmed());
    }
    return data;
}

QString CuttingData::lookup(const QString &section, const QString &key) const
{
    const auto own = m_values.value(section);
    if (own.contains(key))
        return own.value(key);
    // For a name without '/', the fallback is the same section again; a key missing from both
    // yields an empty string.
    return m_values.value(section.section(QLatin1Char('/'), 0, 0)).value(key);
}

// A key written with nothing after '=' counts as absent.
bool CuttingData::Has(const QString &section, const QString &key) const { return !lookup(section, key).isEmpty(); }

QString CuttingData::Text(const QString &section, const QString &key) const
{
    const QString v = lookup(section, key);
    if (v.isEmpty())
        throw TarquillError(QStringLiteral("%1: [%2] has no \"%3\"").arg(m_file, section, key));
    return v;
}

double CuttingData::Number(const QString &section, const QString &key) const
{
    try {
        return StrToFloat(Text(section, key));
    } catch (const TarquillError &e) {
        throw TarquillError(QStringLiteral("%1: [%2] %3: %4").arg(m_file, section, key, e.message()));
    }
}

double CuttingData::Number(const QString &section, const QString &key, double fallback) const
{
    // Only an absent or empty key takes the fallback; a present value that does not parse still
    // throws.
    return Has(section, key) ? Number(section, key) : fallback;
}

QVector<double> CuttingData::Numbers(const QString &section, const QString &key) const
{
    QVector<double> values;
    for (const QString &word : Text(section, key).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        try {
            values << StrToFloat(word);
        } catch (const TarquillError &e) {
            throw TarquillError(QStringLiteral("%1: [%2] %3: %4").arg(m_file, section, key, e.message()));
        }
    }
    return values;
}

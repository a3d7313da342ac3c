#pragma once

#include <QMap>
#include <QString>
#include <QStringList>
#include <QVector>

// The cutting-data file: "[车]" sections hold a process's defaults,
// "[车/车外圆]" sections one standard-time table; "key = value" lines,
// "#" starts a comment. A table section reads its own keys first, then its
// process's.
class CuttingData
{
public:
    static CuttingData Read(const QString &path);

    // Table sections in file order, as "process/table".
    const QStringList &Tables() const { return m_tables; }

    // One parameter of a table section; fails when it is missing or not a number.
    double Number(const QString &section, const QString &key) const;
    double Number(const QString &section, const QString &key, double fallback) const;
    QVector<double> Numbers(const QString &section, const QString &key) const;
    QString Text(const QString &section, const QString &key) const;
    bool Has(const QString &section, const QString &key) const;

private:
    QString lookup(const QString &section, const QString &key) const;

    QString m_file;
    QStringList m_tables;
    QMap<QString, QMap<QString, QString>> m_values;
};

// One table section's parameters, read the same way.
class TableParams
{
public:
    TableParams(const CuttingData &data, const QString &section) : m_data(data), m_section(section) {}
    double operator[](const char *key) const { return m_data.Number(m_section, QString::fromUtf8(key)); }
    double Or(const char *key, double fallback) const { return m_data.Number(m_section, QString::fromUtf8(key), fallback); }
    QVector<double> List(const char *key) const { return m_data.Numbers(m_section, QString::fromUtf8(key)); }
    bool Has(const char *key) const { return m_data.Has(m_section, QString::fromUtf8(key)); }
    QString Text(const char *key) const { return m_data.Text(m_section, QString::fromUtf8(key)); }
    const QString &Section() const { return m_section; }

private:
    const CuttingData &m_data;
    QString m_section;
};

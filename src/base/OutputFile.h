#pragma once

#include <QString>
#include <QStringList>
#include <memory>

class QTemporaryFile;

// A document written the way careful tools write one: the data goes to a
// temporary file in the target's own folder, which is renamed onto the
// target only when complete, so a failure leaves the old file as it was.
// A symbolic link is written through (its target is replaced, the link
// stays); anything that is not a regular file or a link to one (a folder,
// a FIFO, a device) is refused, and so are a read-only target and any of
// the inputs the same run reads. An existing file keeps its mode; a new
// one gets the mode the umask leaves.
class TOutputFile
{
public:
    // verb names the act in messages ("写入", "保存").
    explicit TOutputFile(const QString &path, const QStringList &inputs = {},
                         const QString &verb = QStringLiteral("写入"));
    ~TOutputFile();
    TOutputFile(const TOutputFile &) = delete;
    TOutputFile &operator=(const TOutputFile &) = delete;

    // Checks the target and reserves the temporary file; false and the
    // reason in Chinese in error when it cannot be written.
    bool Open(QString &error);
    // The temporary file to write to, after Open.
    QString TempName() const;
    // Renames the written file onto the target.
    bool Commit(QString &error);

    // The file that is really replaced (the final target of a link).
    const QString &Target() const { return m_target; }

private:
    QString m_path;
    QStringList m_inputs;
    QString m_verb;
    QString m_target;
    std::unique_ptr<QTemporaryFile> m_temp;
};

// Open, write data, commit.
bool WriteOutputFile(const QString &path, const QByteArray &data, QString &error, const QStringList &inputs = {},
                     const QString &verb = QStringLiteral("写入"));

#pragma once

#include <QByteArray>
#include <QString>

// A file read whole, the counterpart of TOutputFile: only a regular file
// (or a link to one) of at most limit bytes. A FIFO would wait for a writer
// for ever and a device such as /dev/zero never ends, so both are refused
// before a byte is read, and so is a file grown past what its kind can
// sensibly hold.
// False and the reason in Chinese in why ("文件不存在", "它不是普通文件",
// the size and the limit, the system's words) when it cannot be read.
bool ReadInputFile(const QString &path, qint64 limit, QByteArray &data, QString &why);

// The same checks without reading, for a reader that opens the file itself.
bool CheckInputFile(const QString &path, qint64 limit, QString &why);

/*
 * Applies and removes the seal on a database file or an in-memory image: the thirteen bytes at
 * offsets 66, 68, … 90 are gathered, run through SealBytes or UnsealBytes, and the first twelve
 * written back. transformFile reads every byte before writing any. SealStateOf tells a header's
 * state by looking for kApplicationId at bytes 68..71, first as stored, then after unsealing.
 */
#include "data/Seal.h"

#include "base/Errors.h"

#include <QFile>

namespace {

constexpr qint64 kFirstOffset = 66;
constexpr int kCount = 13;
// 66 + 2 × 12 + 1 = 91: the data must reach the last byte read, at offset 90.
constexpr qint64 kMinSize = kFirstOffset + 2 * (kCount - 1) + 1; // 91

qint64 offsetOf(int i) { return kFirstOffset + 2 * i; }

[[noreturn]] void fail(const QString &path, const QString &why)
{
    throw TarquillError(QStringLiteral("无法处理数据库文件“%1”：%2").arg(path, why));
}

template <typename Transform>
void transformFile(const QString &path, Transform transform)
{
    QFile file(path);
    if (!file.exists())
        fail(path, QStringLiteral("文件不存在"));
    if (!file.open(QIODevice::ReadWrite))
        fail(path, file.errorString());
    if (file.size() < kMinSize)
        fail(path, QStringLiteral("文件过短（%1 字节）").arg(file.size()));

    unsigned char bytes[kCount];
    for (int i = 0; i < kCount; ++i) {
        char c = 0;
        if (!file.seek(offsetOf(i)) || !file.getChar(&c))
            fail(path, file.errorString());
        bytes[i] = static_cast<unsigned char>(c);
    }
    transform(bytes);
    for (int i = 0; i < kCount - 1; ++i) {
        if (!file.seek(offsetOf(i)) || !file.putChar(static_cast<char>(bytes[i])))
            fail(path, file.errorString());
    }
    if (!file.flush())
        fail(path, file.errorString());
}

} // namespace

// Traced on three bytes 1, 2, 3: sealing gives 1^2 = 3, 2^3 = 1, and 3 unchanged; unsealing from
// the right gives b1 = 1^3 = 2, then b0 = 3^2 = 1.
void SealBytes(unsigned char b[13])
{
    // Ascending: each byte takes its right neighbour while that one is
    // still the value read.
    for (int i = 0; i < kCount - 1; ++i)
        b[i] = b[i] ^ b[i + 1];
}

void UnsealBytes(unsigned char b[13])
{
    // Descending: each byte takes its right neighbour already restored.
    for (int i = kCount - 2; i >= 0; --i)
        b[i] = b[i] ^ b[i + 1];
}

void SealDatabaseFile(const QString &path) { transformFile(path, SealBytes); }

// Too short an image throws before any byte is read, leaving it unchanged.
void UnsealDatabaseImage(QByteArray &image, const QString &name)
{
    if (image.size() < kMinSize)
        fail(name, QStringLiteral("文件过短（%1 字节）").arg(image.size()));
    unsigned char bytes[kCount];
    for (int i = 0; i < kCount; ++i)
        bytes[i] = static_cast<unsigned char>(image.at(offsetOf(i)));
    UnsealBytes(bytes);
    for (int i = 0; i < kCount - 1; ++i)
        image[offsetOf(i)] = static_cast<char>(bytes[i]);
}

void UnsealDatabaseFile(const QString &path) { transformFile(path, UnsealBytes); }

namespace {

quint32 applicationId(const unsigned char *at)
{
    return quint32(at[0]) << 24 | quint32(at[1]) << 16 | quint32(at[2]) << 8 | quint32(at[3]);
}

} // namespace

TSealState SealStateOf(const QByteArray &head)
{
    if (head.size() < kMinSize)
        return TSealState::Unknown;
    unsigned char id[4];
    // A match at 68..71 as stored means the header is not sealed.
    for (int i = 0; i < 4; ++i)
        id[i] = static_cast<unsigned char>(head.at(68 + i));
    if (applicationId(id) == kApplicationId)
        return TSealState::Unsealed;
    unsigned char bytes[kCount];
    for (int i = 0; i < kCount; ++i)
        bytes[i] = static_cast<unsigned char>(head.at(offsetOf(i)));
    UnsealBytes(bytes);
    // Bytes 68 and 70 are b1 and b2 of the chain; 69 and 71 are never touched.
    id[0] = bytes[1];
    id[2] = bytes[2];
    // A header whose id matches neither as stored nor unsealed, such as another database's, is
    // Unknown.
    return applicationId(id) == kApplicationId ? TSealState::Sealed : TSealState::Unknown;
}

TSealState SealStateOfFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return TSealState::Unknown;
    // Reads at most 91 bytes; a shorter file yields fewer, which SealStateOf answers with Unknown.
    return SealStateOf(file.read(kMinSize));
}

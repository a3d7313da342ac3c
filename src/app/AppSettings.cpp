#include "app/AppSettings.h"

#include "common/Errors.h"
#include "common/NumberText.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
// UTF-8 is validated before parsing, so SimpleIni needs no converter.
#define SI_NO_CONVERSION
#define SI_IMPLEMENTATION
#include <SimpleIni.h>
#include <unistd.h>

QString AppDir;
TIniFile *Settings = nullptr;

QString ExecutableDir()
{
    char buf[4096];
    const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0)
        return QStringLiteral("./");
    const QString exe = QString::fromLocal8Bit(buf, static_cast<int>(n));
    return QFileInfo(exe).absolutePath() + QLatin1Char('/');
}

struct TIniFile::Parsed
{
    CSimpleIniA ini{true, false, false};
    LoadState state = LoadState::Missing;
};

TIniFile::TIniFile(const QString &fileName) : m_fileName(fileName) {}

TIniFile::~TIniFile() = default;

TIniFile::LoadState TIniFile::load(Parsed &into) const
{
    QFile file(m_fileName);
    if (!file.exists())
        return LoadState::Missing;
    if (!file.open(QIODevice::ReadOnly))
        return LoadState::Unreadable;
    const QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return LoadState::Unreadable;
    // A NUL byte or text that is not UTF-8 is not a profile file we wrote.
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString decoded = utf8.decode(data);
    Q_UNUSED(decoded);
    if (data.contains('\0') || utf8.hasError())
        return LoadState::Damaged;
    into.ini.SetSpaces(false);
    if (into.ini.LoadData(data.constData(), static_cast<size_t>(data.size())) < 0)
        return LoadState::Damaged;
    return LoadState::Loaded;
}

const TIniFile::Parsed &TIniFile::current() const
{
    // Reads are frequent (the factor of every query); parse again only when
    // the file changed on disk.
    const QFileInfo info(m_fileName);
    const QDateTime time = info.exists() ? info.lastModified() : QDateTime();
    const qint64 size = info.exists() ? info.size() : -1;
    if (!m_cache || time != m_cacheTime || size != m_cacheSize) {
        auto parsed = std::make_unique<Parsed>();
        parsed->state = load(*parsed);
        m_cache = std::move(parsed);
        m_cacheTime = time;
        m_cacheSize = size;
    }
    return *m_cache;
}

QString TIniFile::ReadString(const QString &section, const QString &key, const QString &fallback) const
{
    const Parsed &p = current();
    const QByteArray s = section.toUtf8(), k = key.toUtf8();
    const char *v = p.ini.GetValue(s.constData(), k.constData(), nullptr);
    return v ? QString::fromUtf8(v) : fallback;
}

bool TIniFile::ReadBool(const QString &section, const QString &key, bool fallback) const
{
    const QString text = ReadString(section, key, QString());
    if (text.isNull())
        return fallback;
    return StrToIntDef(text, fallback ? 1 : 0) != 0;
}

void TIniFile::WriteString(const QString &section, const QString &key, const QString &value)
{
    Parsed p;
    p.state = load(p);
    const auto refuse = [this](const QString &why) {
        throw TarquillError(QStringLiteral("无法写入配置文件“%1”：%2").arg(m_fileName, why));
    };
    if (p.state == LoadState::Unreadable)
        refuse(QStringLiteral("文件无法读取"));
    if (p.state == LoadState::Damaged)
        refuse(QStringLiteral("文件已损坏，请修复或删除后重试"));
    const QFileInfo info(m_fileName);
    if (info.exists() && !info.isWritable())
        refuse(QStringLiteral("文件为只读"));

    const QByteArray s = section.toUtf8(), k = key.toUtf8(), v = value.toUtf8();
    p.ini.SetSpaces(false);
    if (p.ini.SetValue(s.constData(), k.constData(), v.constData()) < 0)
        refuse(QStringLiteral("无法设置“%1”").arg(key));
    std::string out;
    if (p.ini.Save(out) < 0)
        refuse(QStringLiteral("无法生成文件内容"));

    // Written to a temporary file and renamed, so a full disk or a crash
    // never leaves half a settings file.
    QSaveFile file(m_fileName);
    if (!file.open(QIODevice::WriteOnly))
        refuse(file.errorString());
    file.write(out.data(), static_cast<qint64>(out.size()));
    if (!file.commit())
        refuse(file.errorString());
    m_cache.reset();
}

void TIniFile::WriteBool(const QString &section, const QString &key, bool value)
{
    WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

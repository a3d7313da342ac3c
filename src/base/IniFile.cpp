#include "base/IniFile.h"

#include "base/Errors.h"
#include "base/InputFile.h"
#include "base/NumberText.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
// UTF-8 is validated before parsing, so SimpleIni needs no converter.
#define SI_NO_CONVERSION
#define SI_IMPLEMENTATION
#include <SimpleIni.h>

struct TIniFile::Parsed
{
    CSimpleIniA ini{true, false, false};
    LoadState state = LoadState::Missing;
    QString problem;                // why the file cannot be used at all
    QList<TIniBadLine> badLines;    // lines in neither UTF-8 nor GB18030
};

TIniFile::TIniFile(const QString &fileName) : m_fileName(fileName) {}

TIniFile::~TIniFile() = default;

namespace {

// config.ini holds a few dozen short lines; anything this large is not one.
constexpr qint64 kMaxIniBytes = 1024 * 1024;

bool decodes(QStringDecoder::Encoding encoding, QByteArrayView bytes, QString &out)
{
    QStringDecoder decoder(encoding);
    out = decoder.decode(bytes);
    return !decoder.hasError();
}

bool decodesGb18030(QByteArrayView bytes, QString &out)
{
    QStringDecoder decoder("GB18030");
    out = decoder.decode(bytes);
    return decoder.isValid() && !decoder.hasError();
}

bool isAscii(QByteArrayView bytes)
{
    for (char c : bytes) {
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    }
    return true;
}

} // namespace

TIniFile::LoadState TIniFile::load(Parsed &into) const
{
    const QFileInfo info(m_fileName);
    if (!info.exists())
        return LoadState::Missing;
    if (info.isDir()) {
        into.problem = QStringLiteral("这是一个文件夹，不是文件");
        return LoadState::Unreadable;
    }
    QByteArray data;
    if (!ReadInputFile(m_fileName, kMaxIniBytes, data, into.problem))
        return LoadState::Unreadable;
    if (data.contains('\0')) {
        into.problem = QStringLiteral("含有 NUL 字节，不是文本文件");
        return LoadState::Damaged;
    }
    if (data.startsWith("\xEF\xBB\xBF"))
        data.remove(0, 3);

    // A profile file edited on Windows is often in the local Chinese code
    // page rather than UTF-8. The file counts as GB18030 when more lines read
    // only as GB18030 than only as UTF-8; each line is then read in that
    // encoding. What does not read is kept out and remembered, so a read that
    // may have needed it fails instead of giving a default.
    const QList<QByteArray> lines = data.split('\n');
    int utf8Only = 0, gbOnly = 0;
    QString ignored;
    for (const QByteArray &line : lines) {
        if (isAscii(line))
            continue;
        const bool utf8 = decodes(QStringDecoder::Utf8, line, ignored);
        const bool gb = decodesGb18030(line, ignored);
        utf8Only += utf8 && !gb;
        gbOnly += gb && !utf8;
    }
    const bool gbFile = gbOnly > utf8Only;
    QString text;
    QString section; // as the lines so far leave it
    bool sectionKnown = true;
    bool sawSection = false;
    for (int n = 0; n < lines.size(); ++n) {
        QString decoded;
        const bool ok = gbFile ? decodesGb18030(lines.at(n), decoded)
                               : decodes(QStringDecoder::Utf8, lines.at(n), decoded);
        if (!ok) {
            QString lossy = QString::fromUtf8(lines.at(n)).trimmed();
            if (lossy.startsWith(QLatin1Char(';')) || lossy.startsWith(QLatin1Char('#')))
                continue; // a comment holds no setting
            TIniBadLine bad;
            bad.line = n + 1;
            if (lossy.startsWith(QLatin1Char('['))) {
                // The keys below belong to a section of unknown name: keep
                // them out of the section above.
                sectionKnown = false;
                text += QStringLiteral("[\x01unreadable %1]\n").arg(n + 1);
                sawSection = true;
            } else {
                bad.section = section;
                bad.sectionKnown = sectionKnown;
                const qsizetype eq = lossy.indexOf(QLatin1Char('='));
                bad.key = eq >= 0 ? lossy.left(eq).trimmed() : lossy;
            }
            into.badLines << bad;
            continue;
        }
        const QString trimmed = decoded.trimmed();
        // A header without its "]" or a setting above every header would be
        // read into no section or the wrong one: its value would be lost
        // without a word.
        if (trimmed.startsWith(QLatin1Char('[')) && !trimmed.contains(QLatin1Char(']'))) {
            into.problem = QStringLiteral("第 %1 行的节名“%2”缺少“]”").arg(n + 1).arg(ShortText(trimmed));
            return LoadState::Damaged;
        }
        const bool comment = trimmed.startsWith(QLatin1Char(';')) || trimmed.startsWith(QLatin1Char('#'));
        if (!comment && trimmed.contains(QLatin1Char('=')) && !trimmed.startsWith(QLatin1Char('[')) && !sawSection) {
            into.problem = QStringLiteral("第 %1 行“%2”不在任何节（如 [Config]）之下").arg(n + 1).arg(ShortText(trimmed));
            return LoadState::Damaged;
        }
        if (trimmed.startsWith(QLatin1Char('[')) && trimmed.contains(QLatin1Char(']'))) {
            section = trimmed.mid(1, trimmed.indexOf(QLatin1Char(']')) - 1).trimmed();
            sectionKnown = true;
            sawSection = true;
        }
        text += decoded + QLatin1Char('\n');
    }
    const QByteArray utf8 = text.toUtf8();
    into.ini.SetSpaces(false);
    if (into.ini.LoadData(utf8.constData(), static_cast<size_t>(utf8.size())) < 0) {
        into.problem = QStringLiteral("无法解析");
        return LoadState::Damaged;
    }
    return LoadState::Loaded;
}

const TIniFile::Parsed &TIniFile::current() const
{
    // Reads are frequent (the factor of every query); parse again only when
    // the file changed on disk.
    // The time first: one stat then answers the rest (asked first, whether
    // it exists costs a call of its own).
    const QFileInfo info(m_fileName);
    const QDateTime modified = info.lastModified();
    const bool exists = info.exists();
    const QDateTime time = exists ? modified : QDateTime();
    const qint64 size = exists ? info.size() : -1;
    if (!m_cache || time != m_cacheTime || size != m_cacheSize) {
        auto parsed = std::make_unique<Parsed>();
        parsed->state = load(*parsed);
        m_cache = std::move(parsed);
        m_cacheTime = time;
        m_cacheSize = size;
    }
    return *m_cache;
}

QList<TIniBadLine> TIniFile::UnreadableLines() const { return current().badLines; }

const TIniFile::Parsed &TIniFile::usable() const
{
    const Parsed &p = current();
    if (p.state == LoadState::Unreadable || p.state == LoadState::Damaged)
        throw TarquillError(QStringLiteral("配置文件“%1”无法使用：%2").arg(m_fileName, p.problem));
    return p;
}

void TIniFile::CheckUsable() const { usable(); }

QString TIniFile::ReadString(const QString &section, const QString &key, const QString &fallback) const
{
    const Parsed &p = usable();
    const QByteArray s = section.toUtf8(), k = key.toUtf8();
    if (const char *v = p.ini.GetValue(s.constData(), k.constData(), nullptr))
        return QString::fromUtf8(v);
    // Missing: the default, unless an unreadable line may have held it.
    for (const TIniBadLine &bad : p.badLines) {
        const bool keyUnknown = bad.key.isEmpty() || bad.key.contains(QChar(QChar::ReplacementCharacter));
        const bool sectionMatches = !bad.sectionKnown || bad.section.compare(section, Qt::CaseInsensitive) == 0;
        const bool sectionHeader = bad.key.isEmpty() && bad.section.isEmpty() && bad.sectionKnown;
        if (sectionHeader || (sectionMatches && (keyUnknown || bad.key.compare(key, Qt::CaseInsensitive) == 0))) {
            throw TarquillError(
                QStringLiteral("配置文件“%1”第 %2 行既不是 UTF-8 也不是 GB18030 文本，无法读取 [%3] 的“%4”")
                    .arg(m_fileName)
                    .arg(bad.line)
                    .arg(section, key));
        }
    }
    return fallback;
}

bool TIniFile::SectionExists(const QString &section) const
{
    const QByteArray s = section.toUtf8();
    return current().ini.GetSectionSize(s.constData()) >= 0;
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
        refuse(p.problem);
    if (p.state == LoadState::Damaged)
        refuse(p.problem + QStringLiteral("，请修复或删除后重试"));
    if (!p.badLines.isEmpty())
        refuse(QStringLiteral("第 %1 行既不是 UTF-8 也不是 GB18030 文本，写入会丢失它，请修复后重试")
                   .arg(p.badLines.first().line));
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

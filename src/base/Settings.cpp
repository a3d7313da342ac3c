/*
 * Gives names and defaults to the program's entries in config.ini: a work-hour factor per process
 * key, three flags, a database flag and a password, all read and written through TIniFile.
 * ReadFactor and FactorFromText turn a factor's text into a positive number, and report one that
 * is not, together with where it stands.
 */
#include "base/Settings.h"

#include "base/Errors.h"
#include "base/NumberText.h"

const QString TSettings::kSection = QStringLiteral("Config");
// Sections are compared without letter case, so this is the same section as kSection.
const QString TSettings::kFlagSection = QStringLiteral("config");
const QString TSettings::kFlagKey = QStringLiteral("DBdata");
const QString TSettings::kPasswordKey = QStringLiteral("DBPassword");

namespace {

const QString kGroup = QStringLiteral("bGroup");
const QString kShortcut = QStringLiteral("bShortcut");
const QString kQuick = QStringLiteral("bQuick");
const QString kFactorDefault = QStringLiteral("1.0");
// The password the program has always logged in with.
const QString kPasswordDefault = QStringLiteral("KWP5081926ZEM");

} // namespace

QString TSettings::FactorText(const QString &processKey) const
{
    return ReadString(kSection, processKey, kFactorDefault);
}

double TSettings::Factor(const QString &processKey) const { return ReadFactor(*this, processKey); }

void TSettings::SetFactorText(const QString &processKey, const QString &text)
{
    WriteString(kSection, processKey, text);
}

// A missing flag reads as off for Group and as on for Shortcut and Quick.
bool TSettings::Group() const { return ReadBool(kSection, kGroup, false); }
bool TSettings::Shortcut() const { return ReadBool(kSection, kShortcut, true); }
bool TSettings::Quick() const { return ReadBool(kSection, kQuick, true); }
void TSettings::SetGroup(bool on) { WriteBool(kSection, kGroup, on); }
void TSettings::SetShortcut(bool on) { WriteBool(kSection, kShortcut, on); }
void TSettings::SetQuick(bool on) { WriteBool(kSection, kQuick, on); }

bool TSettings::DatabaseOpen() const { return ReadBool(kFlagSection, kFlagKey, false); }
void TSettings::SetDatabaseOpen(bool open) { WriteBool(kFlagSection, kFlagKey, open); }

QString TSettings::DatabasePassword() const { return ReadString(kSection, kPasswordKey, kPasswordDefault); }

QString TSettings::DefaultDatabasePassword() { return kPasswordDefault; }

double ReadFactor(const TIniFile &settings, const QString &key)
{
    const QString text = settings.ReadString(TSettings::kSection, key, kFactorDefault);
    // Read at every query: where it stands is said only when it is wrong.
    try {
        // The common case of a positive number returns here. A failed parse, or a factor of 0 or
        // below, falls through to FactorFromText, which raises the error naming the file and the
        // key.
        if (const double factor = StrToFloat(text); factor > 0)
            return factor;
    } catch (const TarquillError &) {
    }
    return FactorFromText(text, QStringLiteral("配置文件“%1”中 [Config] 的“%2”").arg(settings.FileName(), key));
}

double FactorFromText(const QString &text, const QString &where)
{
    double factor = 0;
    try {
        factor = StrToFloat(text);
    } catch (const TarquillError &e) {
        // The detail keeps the parser's own message.
        throw TarquillError(QStringLiteral("%1=“%2”不是数字").arg(where, ShortText(text)), e.message());
    }
    // StrToFloat accepts only finite numbers, so this refuses 0 and negatives such as "-1.5".
    if (!(factor > 0))
        throw TarquillError(QStringLiteral("%1=“%2”：工时系数必须大于 0").arg(where, ShortText(text)));
    return factor;
}

/*
 * Builds the not-a-number message for an input field, naming it by its column in1..in4.
 */
#include "standards/InputError.h"

QString InputColumnName(int field) { return QStringLiteral("in%1").arg(field); }

QString NotANumberText(const QString &name, const QString &text)
{
    QString shown = name.trimmed();
    // Drops every trailing full-width or ASCII colon, so a label "直径：" is not followed by a second
    // one.
    while (shown.endsWith(QChar(u'：')) || shown.endsWith(QLatin1Char(':')))
        shown.chop(1);
    return QStringLiteral("%1：“%2”不是有效的数字").arg(shown, ShortText(text));
}

TInputError::TInputError(int field, const QString &text)
    : TarquillError(NotANumberText(InputColumnName(field), text)), m_field(field), m_text(text)
{
}

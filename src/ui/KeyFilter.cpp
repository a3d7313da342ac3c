#include "ui/KeyFilter.h"

QChar FilterNumericKey(QChar key)
{
    const char16_t c = key.unicode();
    if (c == 8 || c == 13 || c == u'-' || c == u'.' || (c >= u'0' && c <= u'9'))
        return key;
    return QChar(0);
}

#pragma once

#include "base/Errors.h"

#include <QString>

// A dimension field whose text is no number. The computations know the
// field only by its number; whoever shows the message names it the way its
// reader knows it: the window by the field's label, the command line by its
// option, a batch or a time sheet by its column.
class TInputError : public TarquillError
{
public:
    // field: 1..4; text: the field's text as typed.
    TInputError(int field, const QString &text);

    int Field() const { return m_field; }
    const QString &Text() const { return m_text; }

private:
    int m_field;
    QString m_text;
};

// The column (and, with "--" in front, the option) of input field 1..4.
QString InputColumnName(int field);

// "NAME：“TEXT”不是有效的数字": a label's own trailing "：" is not doubled.
QString NotANumberText(const QString &name, const QString &text);

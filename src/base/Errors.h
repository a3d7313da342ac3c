#pragma once

#include <QString>
#include <stdexcept>

// Every failure the program reports travels as this exception and ends the
// action that raised it; the text is what the user sees. detail keeps the
// lower layer's own words (a driver or conversion message) for whoever asks
// for an explanation.
class TarquillError : public std::runtime_error
{
public:
    explicit TarquillError(const QString &message, const QString &detail = QString())
        : std::runtime_error(message.toStdString()), m_message(message), m_detail(detail) {}
    const QString &message() const noexcept { return m_message; }
    const QString &detail() const noexcept { return m_detail; }

private:
    QString m_message;
    QString m_detail;
};

// A result too large for the arithmetic (an overflowing interpolation or a
// product past the rounding range).
class TOverflowError : public TarquillError
{
public:
    using TarquillError::TarquillError;
};

// The head of a text for quoting in a message: at most max characters, an
// ellipsis when cut, so an overlong input never floods a message.
inline QString ShortText(const QString &text, qsizetype max = 40)
{
    return text.size() <= max ? text : text.left(max) + QStringLiteral("…");
}

#pragma once

#include <QString>
#include <stdexcept>

// Every failure the program reports travels as this exception and ends the
// action that raised it; the text is what the user sees.
class TarquillError : public std::runtime_error
{
public:
    explicit TarquillError(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString &message() const noexcept { return m_message; }

private:
    QString m_message;
};

// Connection strings of an ODBC login, and a driver's words without the
// password.

#include "data/UnitDM.h"

#include <QRegularExpression>

QString OdbcValue(const QString &value)
{
    // Plain where nothing needs quoting: some drivers take a braced user
    // name for a different one.
    static const QRegularExpression plain(QStringLiteral(R"(^[^\s;{}=\[\](),?*!@]+$)"));
    if (plain.match(value).hasMatch())
        return value;
    QString quoted = value;
    quoted.replace(QLatin1Char('}'), QStringLiteral("}}"));
    return QLatin1Char('{') + quoted + QLatin1Char('}');
}

QString OdbcConnectionTail(const TDataSourceLogin &login)
{
    // An empty user or password is left out, so the data source's own
    // settings apply, as with QODBC's own string.
    QString tail = login.dataSource;
    if (!login.user.isEmpty())
        tail += QStringLiteral(";UID=") + OdbcValue(login.user);
    if (!login.password.isEmpty())
        tail += QStringLiteral(";PWD=") + OdbcValue(login.password);
    return tail;
}

QString WithoutPassword(const QString &text)
{
    // A driver may echo the connection string; its password attribute goes,
    // whatever the password is. The password itself is never searched for:
    // a short one would mask harmless words.
    static const QRegularExpression pwd(QStringLiteral(R"(PWD=(\{([^}]|\}\})*\}|[^;]*))"),
                                        QRegularExpression::CaseInsensitiveOption);
    QString out = text;
    out.replace(pwd, QStringLiteral("PWD=******"));
    return out;
}

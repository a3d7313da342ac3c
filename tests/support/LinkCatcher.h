#pragma once

// Receives the links the program hands to the desktop, for the given
// schemes, while it lives; nothing reaches a real browser or mail program.

#include <QList>
#include <QObject>
#include <QStringList>
#include <QUrl>

class TLinkCatcher : public QObject
{
    Q_OBJECT
public:
    explicit TLinkCatcher(const QStringList &schemes);
    ~TLinkCatcher() override;

    QList<QUrl> urls;

public slots:
    void open(const QUrl &url) { urls << url; }

private:
    QStringList m_schemes;
};

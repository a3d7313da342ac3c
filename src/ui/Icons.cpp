#include "ui/Icons.h"

#include <QPainter>
#include <QPixmap>

namespace {

QIcon letterIcon(const QString &letter)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QColor(0x2e, 0x34, 0x36));
    painter.setBrush(QColor(0xd3, 0xd7, 0xcf));
    painter.drawRoundedRect(QRectF(0.5, 0.5, 15, 15), 3, 3);
    QFont font = painter.font();
    font.setPixelSize(11);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, letter);
    return QIcon(pixmap);
}

} // namespace

QIcon ThemeIcon(const QString &name, QChar fallbackLetter)
{
    if (QIcon::themeName() != QLatin1String("Tango"))
        QIcon::setThemeName(QStringLiteral("Tango"));
    QIcon icon = QIcon::fromTheme(name);
    if (!icon.isNull())
        return icon;
    return letterIcon(QString(fallbackLetter));
}

QString ProcessIconPath(TProcess process)
{
    switch (process) {
    case TProcess::Lathe: return QStringLiteral(":/icons/process-lathe.svg");
    case TProcess::Fitter: return QStringLiteral(":/icons/process-vice.svg");
    case TProcess::Milling: return QStringLiteral(":/icons/process-mill.svg");
    case TProcess::Planing: return QStringLiteral(":/icons/process-shaper.svg");
    case TProcess::Grinding: return QStringLiteral(":/icons/process-grinder.svg");
    case TProcess::Boring: break;
    }
    return QStringLiteral(":/icons/process-boring.svg");
}

QIcon ProcessIcon(TProcess process)
{
    const QIcon icon(ProcessIconPath(process));
    // An SVG icon without the plug-in to draw it draws nothing.
    if (!icon.pixmap(16, 16).isNull())
        return icon;
    return letterIcon(ProcessKey(process));
}

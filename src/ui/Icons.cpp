#include "ui/Icons.h"

#include <QPainter>
#include <QPixmap>

QIcon ThemeIcon(const QString &name, QChar fallbackLetter)
{
    if (QIcon::themeName() != QLatin1String("Tango"))
        QIcon::setThemeName(QStringLiteral("Tango"));
    QIcon icon = QIcon::fromTheme(name);
    if (!icon.isNull())
        return icon;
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
    painter.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, QString(fallbackLetter));
    return QIcon(pixmap);
}

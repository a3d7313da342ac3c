// Draws the splash picture (422 × 264) into a JPEG file at build time: a
// steel-blue plate with a faint drawing grid and the outline of a stepped
// shaft. The texts are drawn by the splash window itself.
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <cstdio>

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.jpg\n", argv[0]);
        return 2;
    }
    QImage image(422, 264, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient plate(0, 0, 422, 264);
    plate.setColorAt(0, QColor(0x2a, 0x4d, 0x74));
    plate.setColorAt(1, QColor(0x0e, 0x1f, 0x33));
    p.fillRect(image.rect(), plate);

    p.setPen(QPen(QColor(255, 255, 255, 22), 1));
    for (int x = 0; x < 422; x += 14)
        p.drawLine(x, 0, x, 264);
    for (int y = 0; y < 264; y += 14)
        p.drawLine(0, y, 422, y);

    // A stepped shaft with its centre line and a dimension line.
    const int cy = 170;
    QPainterPath shaft;
    shaft.moveTo(120, cy - 18);
    shaft.lineTo(180, cy - 18);
    shaft.lineTo(180, cy - 32);
    shaft.lineTo(290, cy - 32);
    shaft.lineTo(290, cy - 24);
    shaft.lineTo(360, cy - 24);
    shaft.lineTo(360, cy + 24);
    shaft.lineTo(290, cy + 24);
    shaft.lineTo(290, cy + 32);
    shaft.lineTo(180, cy + 32);
    shaft.lineTo(180, cy + 18);
    shaft.lineTo(120, cy + 18);
    shaft.closeSubpath();
    p.fillPath(shaft, QColor(255, 255, 255, 30));
    p.setPen(QPen(QColor(0xd8, 0xe6, 0xf3), 1.6));
    p.drawPath(shaft);
    p.setPen(QPen(QColor(0xf5, 0xc2, 0x11), 1, Qt::DashDotLine));
    p.drawLine(105, cy, 375, cy);
    p.setPen(QPen(QColor(0xd8, 0xe6, 0xf3), 1));
    p.drawLine(180, cy + 48, 290, cy + 48);
    p.drawLine(180, cy + 40, 180, cy + 54);
    p.drawLine(290, cy + 40, 290, cy + 54);
    p.drawLine(180, cy + 48, 188, cy + 45);
    p.drawLine(180, cy + 48, 188, cy + 51);
    p.drawLine(290, cy + 48, 282, cy + 45);
    p.drawLine(290, cy + 48, 282, cy + 51);
    // A thin rule above the mail line.
    p.setPen(QPen(QColor(255, 255, 255, 90), 1));
    p.drawLine(24, 240, 398, 240);
    p.end();

    QImageWriter writer(QString::fromLocal8Bit(argv[1]), "jpeg");
    writer.setQuality(88);
    if (!writer.write(image)) {
        std::fprintf(stderr, "cannot write %s: %s\n", argv[1], qPrintable(writer.errorString()));
        return 1;
    }
    return 0;
}

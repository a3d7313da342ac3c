#include "ui/UnitFlash.h"

#include "base/Maker.h"
#include "ui/WindowPlaces.h"

#include <QDesktopServices>
#include <QEvent>
#include <QImageReader>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QUrl>

namespace {

QFont titleFont()
{
    // A calligraphic face where there is one, else a CJK serif or sans.
    QFont font;
    font.setFamilies({QStringLiteral("华文行楷"), QStringLiteral("STXingkai"), QStringLiteral("Noto Serif CJK SC"),
                      QStringLiteral("Noto Sans CJK SC")});
    font.setPixelSize(29);
    return font;
}

} // namespace

TfrmFlash::TfrmFlash(QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("frmFlash"));
    setWindowTitle(QStringLiteral("欢迎使用“Tarquill”"));
    setFixedSize(422, 264);
    QImageReader reader(QStringLiteral(":/splash.jpg"), "jpeg");
    const QImage image = reader.read();
    if (!image.isNull())
        m_picture = QPixmap::fromImage(image);

    lblMail = new QLabel(MakerMail(), this);
    lblMail->setObjectName(QStringLiteral("lblMail"));
    lblMail->move(104, 248);
    lblMail->adjustSize();
    lblMail->setCursor(Qt::PointingHandCursor);
    QPalette palette = lblMail->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    lblMail->setPalette(palette);
    lblMail->installEventFilter(this);

    const QRect area = ScreenArea();
    CentreWindowAt(*this, area.center(), area);
}

void TfrmFlash::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (m_picture.isNull())
        painter.fillRect(rect(), QColor(0x1d, 0x3b, 0x5c));
    else
        painter.drawPixmap(rect(), m_picture);
    painter.setFont(titleFont());
    const QString title = QStringLiteral("Tarquill");
    // Engraved: a black shadow, a navy edge, the white face on top.
    const std::pair<QPoint, QColor> layers[] = {
        {{77, 81}, Qt::black}, {{76, 80}, QColor(0, 0, 128)}, {{74, 79}, Qt::white}};
    for (const auto &[at, color] : layers) {
        painter.setPen(color);
        painter.drawText(QRect(at, QSize(300, 40)), Qt::AlignLeft | Qt::AlignTop, title);
    }
    QFont maker = font();
    maker.setBold(true);
    painter.setFont(maker);
    painter.setPen(Qt::white);
    painter.drawText(QRect(24, 16, 200, 20), Qt::AlignLeft | Qt::AlignTop, MakerName());
}

bool TfrmFlash::eventFilter(QObject *watched, QEvent *e)
{
    if (watched == lblMail && e->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent *>(e)->button() == Qt::LeftButton) {
        // The mail handler's answer is of no interest here.
        QDesktopServices::openUrl(QUrl(QStringLiteral("mailto:") + lblMail->text()));
        return true;
    }
    return QWidget::eventFilter(watched, e);
}

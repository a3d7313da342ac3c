#include "ui/HintPanel.h"

#include <QPainter>
#include <QStyle>

THintPanel::THintPanel(QWidget *parent) : QLabel(parent) {}

void THintPanel::SetHint(const QString &hint)
{
    setText(hint);
    setToolTip(hint);
}

namespace {
// The room between the panel's edge and its text: one blank.
int padding(const QWidget &w) { return w.fontMetrics().horizontalAdvance(QLatin1Char(' ')); }
} // namespace

QString THintPanel::shownText() const
{
    return fontMetrics().elidedText(text(), Qt::ElideRight, contentsRect().width() - 2 * padding(*this));
}

bool THintPanel::ShowsWhole() const { return shownText() == text(); }

int THintPanel::WidthFor(const QString &hint) const
{
    return fontMetrics().horizontalAdvance(hint) + 2 * padding(*this) + 2 * frameWidth();
}

// However long a hint, the panel never pushes the bar's other panels away.
QSize THintPanel::minimumSizeHint() const
{
    return QSize(fontMetrics().horizontalAdvance(QChar(0x2026)) + 2 * frameWidth(), QLabel::minimumSizeHint().height());
}

QSize THintPanel::sizeHint() const { return minimumSizeHint(); }

void THintPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    drawFrame(&painter);
    const QRect area = contentsRect().adjusted(padding(*this), 0, -padding(*this), 0);
    style()->drawItemText(&painter, area, Qt::AlignLeft | Qt::AlignVCenter, palette(), isEnabled(), shownText(),
                          foregroundRole());
}

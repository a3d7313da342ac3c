#include "ui/LabeledEdit.h"

TLabeledEdit::TLabeledEdit(const QString &name, QWidget *parent, LabelPosition position)
    : QLineEdit(parent), m_label(new QLabel(parent)), m_position(position)
{
    setObjectName(name);
    m_label->setObjectName(name + QStringLiteral("Label"));
    m_label->setBuddy(this);
}

void TLabeledEdit::Place(int x, int y, int width, int height)
{
    setGeometry(x, y, width, height);
    const int labelHeight = m_label->sizeHint().height();
    if (m_position == LabelPosition::Above) {
        m_label->setGeometry(x, y - labelHeight - 1, width + 40, labelHeight);
    } else {
        const int labelWidth = m_label->sizeHint().width();
        m_label->setGeometry(x - labelWidth - 3, y + (height - labelHeight) / 2, labelWidth, labelHeight);
    }
}

void TLabeledEdit::setVisible(bool visible)
{
    QLineEdit::setVisible(visible);
    m_label->setVisible(visible);
}

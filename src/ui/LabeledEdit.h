#pragma once

#include <QLabel>
#include <QLineEdit>

// A single-line edit field with its own label, above it or to its left.
// Showing or hiding the field shows or hides the label with it.
class TLabeledEdit : public QLineEdit
{
    Q_OBJECT
public:
    enum class LabelPosition { Above, Left };

    TLabeledEdit(const QString &name, QWidget *parent, LabelPosition position = LabelPosition::Above);

    QLabel *EditLabel() const { return m_label; }
    // Places the field; the label goes above it or to its left.
    void Place(int x, int y, int width, int height);
    void setVisible(bool visible) override;

private:
    QLabel *m_label;
    LabelPosition m_position;
};

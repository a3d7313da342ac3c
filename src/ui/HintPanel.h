#pragma once

#include <QLabel>

// A status-bar panel for hints: it takes whatever width the bar gives it, a
// hint longer than that ends in "…" there, and the whole hint is its tool
// tip. Its text() is always the whole hint.
class THintPanel : public QLabel
{
    Q_OBJECT
public:
    explicit THintPanel(QWidget *parent = nullptr);

    // Sets the hint and its tool tip.
    void SetHint(const QString &hint);
    // Whether the panel shows the whole hint.
    bool ShowsWhole() const;
    // The width the panel needs to show a hint whole.
    int WidthFor(const QString &hint) const;

    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *e) override;

private:
    QString shownText() const;
};

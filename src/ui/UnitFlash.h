#pragma once

#include <QPixmap>
#include <QWidget>

class QLabel;

// The splash window shown while the program starts: our picture, the
// engraved title, the maker's name and a mail link.
class TfrmFlash : public QWidget
{
    Q_OBJECT
public:
    explicit TfrmFlash(QWidget *parent = nullptr);

    QLabel *lblMail;
    // The decoded picture; null when the image plug-in is missing.
    const QPixmap &Picture() const { return m_picture; }

protected:
    void paintEvent(QPaintEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *e) override;

private:
    QPixmap m_picture;
};

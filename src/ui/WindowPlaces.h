#pragma once

#include <QList>
#include <QMargins>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QString>
#include <optional>

class QWidget;

// Where the program's windows open. On a bare X server (no window manager)
// the program's own placement is all there is, so every window is placed
// before it is shown; with a window manager the same rectangles are asked
// for.

// The work area of the screen a window is on (or of the primary screen).
QRect ScreenArea(const QWidget *window = nullptr);

// A rectangle of the given size centred in an area.
QRect CentredIn(const QSize &size, const QRect &area);

// Moves a window (before it is shown) so that its centre is the given
// point, and keeps it inside the area.
void CentreWindowAt(QWidget &window, const QPoint &centre, const QRect &area);

// The frame rectangle for a window of frame size `wanted` beside the frame
// `anchor`, inside `area` and clear of the anchor: right of it where the
// area holds the whole window, else below it (then left, then above). Where
// no side holds it whole, of right and below the side that shows the most
// of it (else of left and above), the window shrunk to fit but not below
// `minimum`.
QRect BesideRect(const QRect &anchor, const QSize &wanted, const QSize &minimum, const QRect &area);

// The places and sizes of windows, kept for the next start in the user's
// configuration ($XDG_CONFIG_HOME/tarquill/windows.ini): config.ini belongs
// to the program folder, which several users may share.
class TWindowPlaces
{
public:
    TWindowPlaces(); // the user's file
    explicit TWindowPlaces(const QString &fileName);

    const QString &FileName() const { return m_fileName; }
    // The window's last geometry (without its frame), by its object name.
    std::optional<QRect> Remembered(const QString &window) const;
    void Remember(const QString &window, const QRect &geometry);

private:
    QString m_fileName;
};

// Opens windows beside an anchor (the main window), never over it, each at
// its remembered place and size when that still lies on the screen and
// clear of the anchor; remembers each one's place when it is hidden, and
// when the anchor asks (it closes).
class TWindowPlacer : public QObject
{
public:
    explicit TWindowPlacer(QWidget &anchor);

    // Places a hidden window and shows it; a shown one is raised.
    void Show(QWidget &window);
    // Remembers where every window shown so far is now.
    void RememberAll();

protected:
    bool eventFilter(QObject *watched, QEvent *e) override;

private:
    void place(QWidget &window);
    void remember(QWidget &window);

    QWidget &m_anchor;
    QList<QPointer<QWidget>> m_windows;
};

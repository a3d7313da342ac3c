#include "ui/WindowPlaces.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>
#include <QWidget>

#include <algorithm>
#include <utility>

namespace {

// Space between a window and the one it opens beside.
const int kGap = 8;

// v kept within [low, high]; low where the range is empty.
int within(int v, int low, int high) { return std::max(low, std::min(v, high)); }

enum class TSide { Right, Below, Left, Above };

struct TRegion
{
    TSide side;
    QRect rect; // may be empty: no room on that side
};

// A window of the given size in a region, lined up with the anchor's top
// (right, left) or left edge (below, above).
QRect placeIn(const TRegion &region, const QSize &size, const QRect &anchor)
{
    const QRect &r = region.rect;
    int x = 0, y = 0;
    switch (region.side) {
    case TSide::Right:
    case TSide::Left:
        x = region.side == TSide::Right ? r.left() : r.right() + 1 - size.width();
        y = within(anchor.top(), r.top(), r.bottom() + 1 - size.height());
        break;
    case TSide::Below:
    case TSide::Above:
        x = within(anchor.left(), r.left(), r.right() + 1 - size.width());
        y = region.side == TSide::Below ? r.top() : r.bottom() + 1 - size.height();
        break;
    }
    return QRect(QPoint(x, y), size);
}

qint64 areaOf(const QSize &size) { return qint64(std::max(0, size.width())) * std::max(0, size.height()); }

// The margins a window's frame adds; before a window is first shown its
// frame is unknown, and the anchor's (same window manager) stands in.
QMargins frameOf(const QWidget &window, const QWidget &fallback)
{
    const QWidget &w = window.testAttribute(Qt::WA_WState_Created) ? window : fallback;
    const QRect frame = w.frameGeometry(), client = w.geometry();
    return QMargins(client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
                    frame.bottom() - client.bottom());
}

} // namespace

QRect ScreenArea(const QWidget *window)
{
    const QScreen *screen = window && window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

QRect CentredIn(const QSize &size, const QRect &area)
{
    QRect rect(QPoint(0, 0), size);
    rect.moveCenter(area.center());
    // A window larger than the area shows its top left corner.
    rect.moveLeft(within(rect.left(), area.left(), area.right() + 1 - size.width()));
    rect.moveTop(within(rect.top(), area.top(), area.bottom() + 1 - size.height()));
    return rect;
}

void CentreWindowAt(QWidget &window, const QPoint &centre, const QRect &area)
{
    QRect rect(QPoint(0, 0), window.frameGeometry().size());
    rect.moveCenter(centre);
    rect.moveLeft(within(rect.left(), area.left(), area.right() + 1 - rect.width()));
    rect.moveTop(within(rect.top(), area.top(), area.bottom() + 1 - rect.height()));
    window.move(rect.topLeft());
}

QRect BesideRect(const QRect &anchor, const QSize &wanted, const QSize &minimum, const QRect &area)
{
    const TRegion regions[] = {
        {TSide::Right, QRect(QPoint(anchor.right() + 1 + kGap, area.top()), area.bottomRight())},
        {TSide::Below, QRect(QPoint(area.left(), anchor.bottom() + 1 + kGap), area.bottomRight())},
        {TSide::Left, QRect(area.topLeft(), QPoint(anchor.left() - 1 - kGap, area.bottom()))},
        {TSide::Above, QRect(area.topLeft(), QPoint(area.right(), anchor.top() - 1 - kGap))},
    };
    for (const TRegion &r : regions) {
        if (r.rect.width() >= wanted.width() && r.rect.height() >= wanted.height())
            return placeIn(r, wanted, anchor);
    }
    // No side holds the whole window: of right and below (else of left and
    // above), the side that shows the most of it.
    for (const auto &[first, second] : {std::pair{0, 1}, std::pair{2, 3}}) {
        const TRegion *best = nullptr;
        QSize bestSize;
        for (const TRegion *r : {&regions[first], &regions[second]}) {
            const QSize size = wanted.boundedTo(r->rect.size());
            if (size.width() < minimum.width() || size.height() < minimum.height())
                continue;
            if (!best || areaOf(size) > areaOf(bestSize)) {
                best = r;
                bestSize = size;
            }
        }
        if (best)
            return placeIn(*best, bestSize, anchor);
    }
    // The screen is too small to keep the window clear of the anchor: the
    // smallest window on the roomiest side, kept on the screen, where it
    // covers the least.
    const TRegion *roomiest = &regions[0];
    for (const TRegion &r : regions) {
        if (areaOf(r.rect.size()) > areaOf(roomiest->rect.size()))
            roomiest = &r;
    }
    QRect rect = placeIn(*roomiest, wanted.boundedTo(roomiest->rect.size()).expandedTo(minimum), anchor);
    rect.moveLeft(within(rect.left(), area.left(), area.right() + 1 - rect.width()));
    rect.moveTop(within(rect.top(), area.top(), area.bottom() + 1 - rect.height()));
    return rect;
}

TWindowPlaces::TWindowPlaces()
    : m_fileName(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
                 + QStringLiteral("/tarquill/windows.ini"))
{
}

TWindowPlaces::TWindowPlaces(const QString &fileName) : m_fileName(fileName) {}

std::optional<QRect> TWindowPlaces::Remembered(const QString &window) const
{
    const QSettings settings(m_fileName, QSettings::IniFormat);
    const QRect rect = settings.value(window + QStringLiteral("/geometry")).toRect();
    if (!rect.isValid())
        return std::nullopt;
    return rect;
}

void TWindowPlaces::Remember(const QString &window, const QRect &geometry)
{
    // A place that cannot be written is not worth a message: the window
    // then opens beside the main window next time.
    QSettings settings(m_fileName, QSettings::IniFormat);
    settings.setValue(window + QStringLiteral("/geometry"), geometry);
}

TWindowPlacer::TWindowPlacer(QWidget &anchor) : QObject(&anchor), m_anchor(anchor) {}

void TWindowPlacer::Show(QWidget &window)
{
    if (!window.isVisible())
        place(window);
    window.show();
    window.raise();
    window.activateWindow();
}

void TWindowPlacer::RememberAll()
{
    for (const QPointer<QWidget> &window : std::as_const(m_windows)) {
        if (window && window->isVisible())
            remember(*window);
    }
}

bool TWindowPlacer::eventFilter(QObject *watched, QEvent *e)
{
    if (e->type() == QEvent::Hide && watched->isWidgetType())
        remember(*static_cast<QWidget *>(watched));
    return QObject::eventFilter(watched, e);
}

void TWindowPlacer::place(QWidget &window)
{
    // The first time in a run, the place of the last run; after that the
    // place the user left it in.
    std::optional<QRect> client;
    if (!m_windows.contains(&window)) {
        m_windows << &window;
        window.installEventFilter(this);
        client = TWindowPlaces().Remembered(window.objectName());
    } else {
        client = window.geometry();
    }
    const QMargins frame = frameOf(window, m_anchor);
    const QSize minimum = window.minimumSizeHint().expandedTo(window.minimumSize()).expandedTo(QSize(1, 1));
    const QSize size = (client ? client->size() : window.size()).expandedTo(minimum);
    const QRect area = ScreenArea(&m_anchor);
    const QRect anchor = m_anchor.frameGeometry();
    if (client) {
        const QRect kept = QRect(client->topLeft(), size).marginsAdded(frame);
        if (area.contains(kept) && !kept.intersects(anchor)) {
            window.setGeometry(QRect(client->topLeft(), size));
            return;
        }
    }
    const QRect beside = BesideRect(anchor, size.grownBy(frame), minimum.grownBy(frame), area);
    window.setGeometry(beside.marginsRemoved(frame));
}

void TWindowPlacer::remember(QWidget &window)
{
    if (window.objectName().isEmpty())
        return;
    const QRect geometry = window.isMaximized() || window.isFullScreen() ? window.normalGeometry() : window.geometry();
    TWindowPlaces().Remember(window.objectName(), geometry);
}

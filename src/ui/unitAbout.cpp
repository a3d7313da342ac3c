/*
 * Builds the about dialog as one fixed-width column: a painted shadowed title, fixed labels, the
 * version, an optional database line, two link labels and a close button. The version label starts
 * with fixed text and is rewritten from the file's version each time the dialog is shown. The two
 * link labels have no click behaviour of their own; the dialog installs itself as their event
 * filter and opens their text through the shell when the mouse is released over one.
 */
#include "ui/unitAbout.h"

#include "base/Maker.h"
#include "base/Version.h"
#include "platform/UnitCommon.h"
#include "platform/ShellOpen.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The product name three times at 1-pixel offsets: navy, silver, navy.
class TShadowTitle : public QWidget
{
public:
    // The fixed 40-pixel height leaves room for the baseline at 30 plus the two-pixel offset of
    // the last copy.
    explicit TShadowTitle(QWidget *parent) : QWidget(parent) { setFixedHeight(40); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        QFont font(QStringLiteral("华文行楷"));
        font.setPixelSize(22);
        font.setBold(true);
        p.setFont(font);
        const QString text = QStringLiteral("Tarquill");
        // Centres the text by its advance width; a text wider than the widget gives a negative x
        // and is clipped on both sides.
        const int x = (width() - p.fontMetrics().horizontalAdvance(text)) / 2;
        const int y = 30;
        // Order matters: the last navy copy lies over the silver one, so silver shows only as a
        // one-pixel edge between the two navy copies.
        p.setPen(QColor(0, 0, 128));
        p.drawText(x, y, text);
        p.setPen(QColor(192, 192, 192));
        p.drawText(x + 1, y + 1, text);
        p.setPen(QColor(0, 0, 128));
        p.drawText(x + 2, y + 2, text);
    }
};

// A centred blue label with a hand cursor; opening its text is left to the dialog's event filter.
QLabel *linkLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setCursor(Qt::PointingHandCursor);
    label->setAlignment(Qt::AlignCenter);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor(0, 0, 255));
    label->setPalette(palette);
    return label;
}

} // namespace

TfrmAbout::TfrmAbout(QWidget *parent, const QString &database) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("“Tarquill”"));
    // Title bar only, with no system menu or close button hint, so the button is the way to close
    // it.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    // Takes the palette's Light colour as the background; autofill makes the dialog paint it.
    palette.setColor(QPalette::Window, palette.color(QPalette::Light));
    setPalette(palette);
    setFixedWidth(268);

    auto *word = new QLabel(QStringLiteral("Vemora"), this);
    QFont arial(QStringLiteral("Arial"));
    arial.setPixelSize(14);
    word->setFont(arial);
    word->setAlignment(Qt::AlignCenter);
    QPalette hot = word->palette();
    hot.setColor(QPalette::WindowText, QColor(0, 102, 204));
    word->setPalette(hot);

    // Only a placeholder: FormShow replaces it with the file's version on every show.
    lblVersion = new QLabel(QStringLiteral("版本：1.03"), this);
    lblVersion->setAlignment(Qt::AlignCenter);
    lblDatabase = new QLabel(database, this);
    lblDatabase->setAlignment(Qt::AlignCenter);
    lblDatabase->setWordWrap(true);
    // Hidden when empty, so the layout keeps no blank line.
    lblDatabase->setVisible(!database.isEmpty());
    lblMail = linkLabel(MakerMail(), this);
    lblHttp = linkLabel(MakerHomePage(), this);
    lblMail->installEventFilter(this);
    lblHttp->installEventFilter(this);
    sbClose = new QPushButton(QStringLiteral("知 道 了"), this);
    sbClose->setFlat(true);
    sbClose->setDefault(true);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new TShadowTitle(this));
    layout->addWidget(word);
    layout->addWidget(lblVersion);
    layout->addWidget(lblDatabase);
    layout->addSpacing(6);
    layout->addWidget(lblMail);
    layout->addWidget(lblHttp);
    layout->addSpacing(6);
    layout->addWidget(sbClose, 0, Qt::AlignCenter);
    connect(sbClose, &QPushButton::clicked, this, &QDialog::accept);
}

void TfrmAbout::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Runs after the base handler, so the version is refreshed each time the dialog appears, not
    // only once.
    FormShow();
}

void TfrmAbout::FormShow() { lblVersion->setText(QStringLiteral("版本：") + FileVersionText()); }

bool TfrmAbout::eventFilter(QObject *watched, QEvent *event)
{
    // Any mouse button's release counts; returning true consumes the event so the label does
    // nothing else with it.
    if (event->type() == QEvent::MouseButtonRelease) {
        if (watched == lblMail) {
            // The mail label's text gets the mailto: scheme so the shell hands it to a mail
            // program; the home page text is passed as it stands.
            OpenWithShell(QStringLiteral("mailto:") + lblMail->text());
            return true;
        }
        if (watched == lblHttp) {
            OpenWithShell(lblHttp->text());
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

/*
 * Draws a frame in the highlight colour over a scroll area's viewport while the area has the
 * focus, and makes each dialog draw the keyboard focus as it shows. The ring follows the view's
 * focus events and the viewport's moves and resizes through event filters. The dialog filter sits
 * on the application, and its object name lets a second install be skipped.
 */
#include "core/controls/FocusRing.h"

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QPainter>
#include <QWidget>

namespace {

// Pen width in pixels; the rectangle is inset by half of it so the whole stroke lies inside the
// ring.
constexpr int RingWidth = 2;

// A child of the view above its viewport (a child of the viewport would move as the rows
// scroll), covering the viewport and drawing only its frame.
class FocusRing : public QWidget {
public:
    // Mouse events pass through to the rows beneath, the ring never takes the focus, and it stays
    // hidden until the view gets the focus.
    explicit FocusRing(QAbstractScrollArea *view) : QWidget(view), m_view(view)
    {
        setObjectName(QStringLiteral("FocusRing"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        hide();
        view->installEventFilter(this);
        view->viewport()->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::FocusIn:
        case QEvent::FocusOut:
            // Only the view's own focus changes move the ring; the viewport's are ignored.
            if (watched == m_view)
                follow();
            break;
        case QEvent::Move:
        case QEvent::Resize:
            if (watched == m_view->viewport())
                setGeometry(m_view->viewport()->geometry());
            break;
        default:
            break;
        }
        return false;
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        QPen pen(palette().color(QPalette::Active, QPalette::Highlight), RingWidth);
        pen.setJoinStyle(Qt::MiterJoin);
        painter.setPen(pen);
        // For a ring 300 by 200, the rectangle runs from (1, 1) to (299, 199), so the 2-pixel
        // stroke exactly covers the outer pixel rows.
        painter.drawRect(QRectF(rect()).adjusted(RingWidth / 2.0, RingWidth / 2.0, -RingWidth / 2.0,
                                                 -RingWidth / 2.0));
    }

private:
    void follow()
    {
        if (!m_view->hasFocus()) {
            hide();
            return;
        }
        // raise keeps the ring above the viewport, its sibling.
        setGeometry(m_view->viewport()->geometry());
        show();
        raise();
    }

    QAbstractScrollArea *m_view;
};

// Sets WA_KeyboardFocusChange on each dialog as it shows, so styles draw the focus frame from the
// start, as they would after a Tab.
class DialogFocusShown : public QObject {
public:
    explicit DialogFocusShown(QObject *parent) : QObject(parent)
    {
        setObjectName(QStringLiteral("DialogFocusShown"));
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show)
            if (auto *dialog = qobject_cast<QDialog *>(watched))
                dialog->setAttribute(Qt::WA_KeyboardFocusChange);
        return false;
    }
};

} // namespace

void ShowFocusRing(QAbstractScrollArea *view)
{
    // The ring is a child of the view and goes with it; nothing else keeps hold of it.
    new FocusRing(view);
}

void ShowFocusInDialogs(QCoreApplication *application)
{
    // The filter is found by its object name among the application's direct children, so a second
    // call installs none.
    if (!application->findChild<QObject *>(QStringLiteral("DialogFocusShown"), Qt::FindDirectChildrenOnly))
        application->installEventFilter(new DialogFocusShown(application));
}

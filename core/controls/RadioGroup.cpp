/*
 * RadioGroupKeys is parented to the first choice, so it lives as long as that button. It watches
 * every choice's key presses through an event filter and listens to every choice's toggled signal.
 * The arrows move the focus and click the neighbour. Each toggle, as well as construction,
 * re-places the single Tab stop. The choices are held as QPointers, so one that is deleted reads
 * as null and is skipped.
 */
#include "core/controls/RadioGroup.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QPointer>

namespace {

class RadioGroupKeys : public QObject {
public:
    RadioGroupKeys(const QList<QAbstractButton *> &choices, QObject *parent) : QObject(parent)
    {
        for (QAbstractButton *choice : choices) {
            m_choices << choice;
            choice->installEventFilter(this);
            connect(choice, &QAbstractButton::toggled, this, &RadioGroupKeys::placeTabStop);
        }
        placeTabStop();
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        // Any modifier beyond the keypad flag, such as Shift+Down, leaves the key to the button.
        if (key->modifiers() & ~Qt::KeypadModifier)
            return false;
        int step = 0;
        switch (key->key()) {
        case Qt::Key_Down:
        case Qt::Key_Right:
            step = 1;
            break;
        case Qt::Key_Up:
        case Qt::Key_Left:
            step = -1;
            break;
        default:
            return false;
        }
        QAbstractButton *next = neighbour(m_choices.indexOf(static_cast<QAbstractButton *>(watched)), step);
        if (next) {
            next->setFocus(step > 0 ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            if (!next->isChecked())
                next->click(); // ticks it and runs what a click runs
        }
        // The arrow is consumed even when no other choice is usable, so the button's own arrow
        // handling never runs.
        return true;
    }

private:
    // The next usable choice from `from` in the direction of `step`, round the ends.
    QAbstractButton *neighbour(int from, int step) const
    {
        const int count = int(m_choices.size());
        for (int i = 1; i < count; ++i) {
            // The double modulo keeps the index non-negative: from 0 with step -1 and 4 choices,
            // ((-1)%4+4)%4 gives 3. With at most count-1 tries, the watched choice itself is never
            // returned.
            QAbstractButton *choice = m_choices[((from + i * step) % count + count) % count];
            if (choice && choice->isEnabled() && choice->isVisibleTo(choice->window()))
                return choice;
        }
        return nullptr;
    }

    // The last ticked choice wins. The others keep ClickFocus, so they leave the Tab order but
    // still take the focus on a click.
    void placeTabStop()
    {
        QAbstractButton *stop = nullptr;
        for (QAbstractButton *choice : m_choices)
            if (choice && choice->isChecked())
                stop = choice;
        if (!stop && !m_choices.isEmpty())
            stop = m_choices.first();
        for (QAbstractButton *choice : m_choices)
            if (choice)
                choice->setFocusPolicy(choice == stop ? Qt::StrongFocus : Qt::ClickFocus);
    }

    QList<QPointer<QAbstractButton>> m_choices;
};

} // namespace

void UseRadioGroupKeys(const QList<QAbstractButton *> &choices)
{
    if (!choices.isEmpty())
        new RadioGroupKeys(choices, choices.first());
}

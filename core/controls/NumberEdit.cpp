/*
 * Every route by which the text can change computes the text it would leave, tests that text, and
 * only then makes the change. Keys, input-method commits and Backspace or Delete each build that
 * text with TextWithSelectionReplaced, TextAfterBackspace or TextAfterDelete and pass it to
 * InsertAllowed or RemovalAllowed. DigitsValidator stands behind them, so any other change still
 * leaves only ASCII digits that convert at the edit's width. NumberValue reads the text back and
 * clamps it, and the setters for Min, Max and ZeroEmpty rewrite the text through it at once.
 * Throughout, m_max of 0 means there is no upper bound.
 */
#include "core/controls/NumberEdit.h"

#include "core/Utils.h"
#include "core/controls/ActionKeys.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QValidator>

namespace {

// The last net behind the key rules: whatever route a change takes, it leaves digits only.
class DigitsValidator : public QValidator {
public:
    explicit DigitsValidator(TNumberEdit *edit) : QValidator(edit), m_edit(edit) {}
    State validate(QString &input, int &) const override
    {
        // isDigit also passes digits of other scripts, so the code-point test keeps only '0' to
        // '9'.
        for (QChar c : input)
            if (!c.isDigit() || c.unicode() > '9')
                return Invalid;
        // An empty text stays acceptable so the clerk can erase before typing. Range is not
        // checked here, only width: at Bits32, "3000000000" fails Converts and is refused.
        return input.isEmpty() || m_edit->Converts(input) ? Acceptable : Invalid;
    }

private:
    const TNumberEdit *m_edit;
};

bool IsAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

} // namespace

TNumberEdit::TNumberEdit(Width width, QWidget *parent) : QLineEdit(parent), m_width(width)
{
    setText(QStringLiteral("0"));
    setAcceptDrops(false);
    setValidator(new DigitsValidator(this));
}

bool TNumberEdit::Converts(const QString &text, qint64 *number) const
{
    bool ok = false;
    // Bits32 goes through toInt, so a text past 2147483647 fails even though the qint64 result
    // could hold it.
    const qint64 n = m_width == Width::Bits32 ? qint64(text.toInt(&ok)) : text.toLongLong(&ok);
    if (ok && number)
        *number = n;
    return ok;
}

qint64 TNumberEdit::NumberValue()
{
    const QString current = text();
    // The early return skips the clamping, so an empty text reads 0 even when m_min is 5.
    if (current.isEmpty())
        return 0;
    qint64 n = 0;
    if (!Converts(current, &n))
        n = 0;
    // The text is rewritten as well as the result. With m_min 5 and text "2", both become 5.
    if (n < m_min) {
        n = m_min;
        SetNumberValue(n);
    }
    // A zero maximum leaves the value unbounded. With m_max 100 and text "250", both become 100.
    if (m_max != 0 && n > m_max) {
        n = m_max;
        SetNumberValue(n);
    }
    return n;
}

void TNumberEdit::SetNumberValue(qint64 value)
{
    // With zero-empty on, 0 is shown as an empty text, which NumberValue reads back as 0 (unless
    // m_min is above 0).
    if (m_zeroEmpty && value == 0) {
        setText(QString());
        if (OnZeroEmptied)
            OnZeroEmptied();
    } else {
        setText(QString::number(value));
    }
}

// Unlike SetNumberValue, zero-empty is not applied here, so a proposed 0 shows as "0".
void TNumberEdit::ProposeNumber(qint64 value)
{
    setText(QString::number(value));
    selectAll();
}

void TNumberEdit::SetNumberMin(qint64 value)
{
    if (value == m_min || value > m_max)
        return;
    m_min = value;
    // Reclamps the present text under the new minimum: with text "3", a minimum of 10 leaves "10".
    SetNumberValue(NumberValue());
}

void TNumberEdit::SetNumberMax(qint64 value)
{
    if (value == m_max || value < m_min)
        return;
    m_max = value;
    // Reclamps the present text under the new maximum, as SetNumberMin does.
    SetNumberValue(NumberValue());
}

void TNumberEdit::SetZeroEmpty(bool zeroEmpty)
{
    m_zeroEmpty = zeroEmpty;
    // Rewrites the text at once, so a 0 already shown becomes empty, or an empty text becomes "0".
    SetNumberValue(NumberValue());
}

// The whole resulting text must convert and lie in range. With max 100 and text "10", typing "5"
// at the end gives "105" and is refused. With min 10, a first "1" in an empty box is refused too.
bool TNumberEdit::InsertAllowed(const QString &result) const
{
    qint64 n = 0;
    if (!Converts(result, &n))
        return false;
    return n >= m_min && (m_max == 0 || n <= m_max);
}

// There is no upper check, since taking a digit out of a digit string never makes its number
// larger. With min 1, text "12" may go to "1", but not on to "".
bool TNumberEdit::RemovalAllowed(const QString &result) const
{
    qint64 n = 0;
    if (!result.isEmpty() && !Converts(result, &n))
        return false;
    if (m_min != 0 && (result.isEmpty() || n < m_min))
        return false;
    return true;
}

// Text "123" with the "2" selected, inserting "9", gives "193". Without a selection the insert
// goes in at the caret.
QString TNumberEdit::TextWithSelectionReplaced(const QString &insert) const
{
    QString t = text();
    if (hasSelectedText())
        return t.replace(selectionStart(), selectedText().size(), insert);
    return t.insert(cursorPosition(), insert);
}

QString TNumberEdit::TextAfterBackspace() const
{
    QString t = text();
    if (hasSelectedText())
        return t.remove(selectionStart(), selectedText().size());
    // With the caret at 0 and no selection, the text comes back unchanged, which RemovalAllowed
    // then judges as it stands.
    if (cursorPosition() > 0)
        t.remove(cursorPosition() - 1, 1);
    return t;
}

QString TNumberEdit::TextAfterDelete() const
{
    QString t = text();
    if (hasSelectedText())
        return t.remove(selectionStart(), selectedText().size());
    // With the caret at the end and no selection, the text comes back unchanged.
    if (cursorPosition() < t.size())
        t.remove(cursorPosition(), 1);
    return t;
}

bool TNumberEdit::event(QEvent *event)
{
    if (RefuseActionKeyOverride(this, event)) {
        // The action takes the key; Enter still selects the text for overtyping.
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            selectAll();
        // Returning true ends the event here, so the edit never treats the key as its own
        // shortcut.
        return true;
    }
    return QLineEdit::event(event);
}

QChar TNumberEdit::FilterKey(QChar key, bool keypad)
{
    // A read-only box (the number of an edited customer or video) keeps its text.
    if (isReadOnly() && key != QChar(13))
        return QChar(0);
    // Backspace is performed here, so the check and the change use the same caret and selection.
    if (key == QChar(8)) {
        if (!RemovalAllowed(TextAfterBackspace()))
            return QChar(0);
        backspace();
        return key;
    }
    // Enter is not refused by read-only; it selects the text and is passed on by keyPressEvent.
    if (key == QChar(13)) {
        selectAll();
        return key;
    }
    if (!keypad && BarcodeSettingOn())
        key = CzechNumberRowDigit(key);
    // Any character that is not an ASCII digit after the mapping returns 0, as does a digit that
    // would leave the range.
    if (IsAsciiDigit(key) && InsertAllowed(TextWithSelectionReplaced(QString(key)))) {
        insert(QString(key));
        return key;
    }
    return QChar(0);
}

void TNumberEdit::keyPressEvent(QKeyEvent *event)
{
    const int code = event->key();
    // The keypad flag is taken out of the modifiers, so keypad digits count as unmodified keys.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    const bool keypad = event->modifiers() & Qt::KeypadModifier;

    // Cut, copy, paste, undo and redo never reach the text by keys.
    if (event->matches(QKeySequence::Paste) || event->matches(QKeySequence::Cut)
        || event->matches(QKeySequence::Copy) || event->matches(QKeySequence::Undo)
        || event->matches(QKeySequence::Redo)) {
        event->accept();
        return;
    }

    if (code == Qt::Key_Delete) {
        // A modified Delete, such as Ctrl+Delete, could take a whole word; it is swallowed along
        // with a Delete the rule refuses. In those cases OnKeyDown is not called.
        if (mods != Qt::NoModifier || isReadOnly() || !RemovalAllowed(TextAfterDelete())) {
            event->accept();
            return;
        }
        int key = code;
        if (OnKeyDown)
            OnKeyDown(key);
        if (key == 0) {
            event->accept();
            return;
        }
        // del() acts on the same selection or caret that TextAfterDelete judged.
        del();
        return;
    }

    // Shift+Backspace counts as a plain Backspace.
    if (code == Qt::Key_Backspace && mods != Qt::NoModifier && mods != Qt::ShiftModifier) {
        event->accept();  // deleting a whole word would bypass the rule
        return;
    }

    QChar key;
    if (code == Qt::Key_Backspace)
        key = QChar(8);
    else if (code == Qt::Key_Return || code == Qt::Key_Enter)
        key = QChar(13);
    else if (!event->text().isEmpty())
        key = event->text().at(0);

    if (key.isNull()) {
        // No character: caret movement, Up, Down, function keys.
        int down = code;
        if (OnKeyDown)
            OnKeyDown(down);
        if (down == 0) {
            event->accept();
            return;
        }
        QLineEdit::keyPressEvent(event);
        return;
    }

    // When the owner goes first it may change the key or set it to 0; a key of 0 then skips the
    // filter.
    if (m_ownerFirst && OnKeyPress)
        OnKeyPress(key);
    if (!key.isNull())
        key = FilterKey(key, keypad);
    // When the owner goes after the filter, it sees the key as performed, or 0 if refused.
    if (!m_ownerFirst && OnKeyPress)
        OnKeyPress(key);
    // FilterKey has already selected the text; the base handler is still needed for its signals.
    if (key == QChar(13)) {
        QLineEdit::keyPressEvent(event);  // returnPressed, editingFinished
        return;
    }
    // A refused key goes on to the window as the edit had not wanted it: Esc still closes a
    // dialog.
    event->setAccepted(!key.isNull());
}

void TNumberEdit::inputMethodEvent(QInputMethodEvent *event)
{
    // Compositions are not shown; a committed text is taken as typed digits, all or nothing.
    QString commit = event->commitString();
    if (BarcodeSettingOn())
        for (QChar &c : commit)
            c = CzechNumberRowDigit(c);
    // A mixed commit such as "12a" is dropped whole, not cut down to its digits.
    const bool digits = !commit.isEmpty()
                        && std::all_of(commit.cbegin(), commit.cend(), IsAsciiDigit);
    if (digits && !isReadOnly() && InsertAllowed(TextWithSelectionReplaced(commit)))
        insert(commit);
    // The event is accepted even when refused, so nothing else handles the commit.
    event->accept();
}

void TNumberEdit::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::MiddleButton) {
        event->accept();  // no paste of the selection
        return;
    }
    QLineEdit::mousePressEvent(event);
}

void TNumberEdit::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::MiddleButton) {
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
    // The release must fall inside the box, so a press dragged out and released elsewhere is no
    // click. Selecting after the base handler keeps that handler from undoing the selection.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        if (m_clickSelectsAll)
            selectAll();
        emit clicked();
    }
}

void TNumberEdit::dragEnterEvent(QDragEnterEvent *event)
{
    // Ignoring the drag here, and likewise on move and drop, means no drop ever reaches the text.
    event->ignore();
}

void TNumberEdit::dragMoveEvent(QDragMoveEvent *event)
{
    event->ignore();
}

void TNumberEdit::dropEvent(QDropEvent *event)
{
    event->ignore();
}

/*
 * Slides a list page's filter panel open when the mouse passes over its narrow strip, and closes
 * it when the mouse passes over other watched widgets. The key can also open it, with a Tab ring
 * of its own and Esc to close it. Each panel adds itself to a list shared by the whole file, so
 * CloseAll reaches every live one. The strip and its label send their mouse events to the panel's
 * eventFilter, and a panel opened by the key also filters the whole application's key presses
 * until it closes. FilterColumn stacks a panel's controls top to bottom, and ConnectFilterChanges
 * runs the filter on each change the clerk makes to them.
 */
#include "core/controls/FilterPanel.h"

#include "core/Grids.h"
#include "core/NamedWidget.h"
#include "core/RunGlobals.h"
#include "core/RunReported.h"
#include "core/controls/DateTimePicker.h"
#include "core/controls/Int64Edit.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QList>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <optional>

namespace {

// Widths in pixels: the strip closed, the strip open, and the panel open (a closed panel is 0
// wide).
constexpr int StripClosed = 32;
constexpr int StripOpen = 3;
constexpr int PanelOpen = 200;

// Every panel made and not yet destroyed, in the order they were made; a QPointer entry turns null
// if its panel goes, and CloseAll skips such entries.
QList<QPointer<TFilterPanel>> &panels()
{
    static QList<QPointer<TFilterPanel>> all;
    return all;
}

// Whether a mouse move or enter event comes from the mouse passing: a window that comes or
// goes under a resting mouse (the wait window of a filter) sends them at the place of the
// last one, and a panel the keys opened stays open then.
bool MousePassed(QEvent *event)
{
    // The global place of the last move or enter that counted. It is shared by every strip and
    // every watched widget, so a repeat at the same place after any of them is not a pass.
    static std::optional<QPointF> last;
    if (event->type() != QEvent::MouseMove && event->type() != QEvent::Enter)
        return false;
    if (!event->isSinglePointEvent()) // an enter without a place
        return true;
    const QPointF place = static_cast<QSinglePointEvent *>(event)->globalPosition();
    // A repeat of the last place does not count: a move at (400, 300) followed by another at (400,
    // 300), when the wait window goes, is not a pass.
    if (last == place)
        return false;
    last = place;
    return true;
}

// Closes the open panels when the mouse moves over the widget it watches.
class CloseOnMove : public QObject {
public:
    using QObject::QObject;
    // Always returns false, so the watched widget still gets its own moves.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (MousePassed(event))
            TFilterPanel::CloseAll();
        return false;
    }
};

} // namespace

TFilterPanel::TFilterPanel(QWidget *page, const QString &stripName, const QString &panelName,
                           QLabel *label, QWidget *numberBox)
    : QObject(page), m_numberBox(numberBox)
{
    m_strip = new QFrame(page);
    m_strip->setObjectName(stripName);
    m_strip->setFrameShape(QFrame::Panel);
    m_strip->setFrameShadow(QFrame::Raised);
    // Tracking makes moves arrive without a button held; the strip and its label both send them to
    // eventFilter, so passing over either one opens the panel.
    m_strip->setMouseTracking(true);
    m_strip->installEventFilter(this);
    m_strip->setToolTip(QStringLiteral("Filtr [%1]").arg(FilterPanelKey.toString(QKeySequence::NativeText)));
    auto *stripLayout = new QVBoxLayout(m_strip);
    stripLayout->setContentsMargins(1, 1, 1, 1);
    if (label) {
        label->setParent(m_strip);
        label->setAlignment(Qt::AlignCenter);
        label->setWordWrap(true);
        label->setMouseTracking(true);
        label->installEventFilter(this);
        stripLayout->addWidget(label, 0, Qt::AlignTop);
    }
    // The stretch keeps the label at the top of the strip.
    stripLayout->addStretch(1);

    m_panel = new QFrame(page);
    m_panel->setObjectName(panelName);
    m_panel->setFrameShape(QFrame::Panel);
    m_panel->setFrameShadow(QFrame::Raised);
    // The panel is registered before Close, so CloseAll sees it from the start, and Close gives it
    // the closed widths of 0 and 32.
    panels().append(this);
    Close();
}

TFilterPanel::~TFilterPanel()
{
    // Drops this panel from the shared list, so CloseAll never reaches a destroyed panel.
    panels().removeAll(this);
}

bool TFilterPanel::IsOpen() const
{
    // A panel counts as open only when it is shown and wider than 0; Close both hides it and sets
    // its width to 0.
    return m_panel->width() != 0 && !m_panel->isHidden();
}

void TFilterPanel::Open()
{
    // Leaves the key state alone: a panel opened by the key and then passed by the mouse keeps its
    // Tab ring and Esc.
    m_strip->setFixedWidth(StripOpen);
    m_panel->setFixedWidth(PanelOpen);
    m_panel->show();
}

void TFilterPanel::Close()
{
    // Whoever closes the panel, closing ends the key mode and removes the application-wide filter;
    // the focus stays where it was.
    m_panel->hide();
    m_panel->setFixedWidth(0);
    m_strip->setFixedWidth(StripClosed);
    if (m_byKey) {
        m_byKey = false;
        qApp->removeEventFilter(this);
    }
}

void TFilterPanel::OpenByKey()
{
    QWidget *focus = QApplication::focusWidget();
    // The focus is remembered only when it lies outside the panel, so a second OpenByKey from
    // inside the panel keeps the control first remembered.
    if (focus && !m_panel->isAncestorOf(focus))
        m_returnFocus = focus;
    Open();
    // m_byKey keeps the application filter installed only once for each key opening.
    if (!m_byKey) {
        m_byKey = true;
        // The panel's keys reach its controls first (a box would take Esc for itself).
        qApp->installEventFilter(this);
    }
    // As a shortcut's: the window then draws the focus, as after a Tab (a focus set by a
    // Tab reason outside a Tab key is drawn as a mouse's would be, without its frame).
    const QList<QWidget *> stops = TabStops();
    if (!stops.isEmpty())
        stops.first()->setFocus(Qt::ShortcutFocusReason);
}

QList<QWidget *> TFilterPanel::TabStops() const
{
    QList<QWidget *> stops;
    // Walks the window's focus chain from the widget after the panel until the chain ends or comes
    // back to the panel. Only enabled widgets inside the panel that take Tab focus, have no focus
    // proxy and are visible within the panel count as stops.
    for (QWidget *w = m_panel->nextInFocusChain(); w && w != m_panel; w = w->nextInFocusChain()) {
        if (m_panel->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy() && w->isEnabled()
            && w->isVisibleTo(m_panel))
            stops << w;
    }
    return stops;
}

bool TFilterPanel::panelKey(QWidget *receiver, QEvent *event)
{
    // Only key presses received by the panel's own controls count; keys held with Ctrl, Alt or
    // Meta pass on, so shortcuts still reach their actions.
    if (event->type() != QEvent::KeyPress || !m_panel->isAncestorOf(receiver))
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    if (key->key() == Qt::Key_Escape) {
        closeByKey();
        return true;
    }
    // Shift+Tab can arrive either as Backtab or as Tab with Shift held.
    const bool back = key->key() == Qt::Key_Backtab
        || (key->key() == Qt::Key_Tab && (key->modifiers() & Qt::ShiftModifier));
    if (key->key() != Qt::Key_Tab && !back)
        return false;
    // Within the panel the window's Tab order walks its controls (a date box its day, month
    // and year first); from either end the walk comes round to the other.
    const QList<QWidget *> stops = TabStops();
    // Only the two ends are handled. With stops A, B and C, Tab on C goes to A and Shift+Tab on A
    // goes to C; Tab on A or B returns false, and the window's own order moves on.
    if (stops.isEmpty() || receiver != (back ? stops.first() : stops.last()))
        return false;
    (back ? stops.last() : stops.first())->setFocus(back ? Qt::BacktabFocusReason : Qt::TabFocusReason);
    return true;
}

void TFilterPanel::closeByKey()
{
    // The control to return to gets the focus only if it still exists, is visible and is enabled;
    // otherwise the page's number box gets it with its text selected.
    const QPointer<QWidget> back = m_returnFocus;
    Close();
    if (back && back->isVisible() && back->isEnabled())
        back->setFocus(Qt::OtherFocusReason);
    else if (m_numberBox)
        ActiveControlSelectAll(m_numberBox, m_numberBox->window());
}

void TFilterPanel::CloseAll()
{
    // Iterates over a copy, so the loop does not depend on the shared list staying the same while
    // panels close.
    for (const QPointer<TFilterPanel> &panel : QList<QPointer<TFilterPanel>>(panels())) {
        if (!panel || !panel->IsOpen())
            continue;
        panel->Close();
        if (panel->m_numberBox)
            ActiveControlSelectAll(panel->m_numberBox, panel->m_numberBox->window());
    }
}

void TFilterPanel::CloseOnMouseMove(QWidget *widget)
{
    if (auto *area = qobject_cast<QAbstractScrollArea *>(widget))
        widget = area->viewport(); // a grid's rows are drawn on its viewport
    // Tracking makes the widget send moves without a button held. The filter object is a child of
    // the widget, so it is destroyed along with it.
    widget->setMouseTracking(true);
    widget->installEventFilter(new CloseOnMove(widget));
}

bool TFilterPanel::eventFilter(QObject *watched, QEvent *event)
{
    // Events from the strip or from any widget inside it only open the panel and are never eaten.
    // For a non-widget, qobject_cast gives null, which isAncestorOf treats as not inside.
    if (watched == m_strip || m_strip->isAncestorOf(qobject_cast<QWidget *>(watched))) {
        if (MousePassed(event))
            Open();
        return false;
    }
    // Other events arrive only through the application filter, so only in key mode; panelKey may
    // then take a key press meant for one of the panel's controls.
    return m_byKey && watched->isWidgetType() && panelKey(static_cast<QWidget *>(watched), event);
}

// The layout is made on the panel, so each control added below lands on it, one under the other.
FilterColumn::FilterColumn(QWidget *panel) : m_panel(panel), m_column(new QVBoxLayout(panel))
{
    m_column->setContentsMargins(6, 6, 6, 6);
}

QCheckBox *FilterColumn::CheckBox(const char *name, const QString &caption)
{
    auto *box = Named<QCheckBox>(m_panel, name, caption);
    m_column->addWidget(box);
    return box;
}

TInt64Edit *FilterColumn::Number(const char *name, qint64 value)
{
    auto *edit = Named<TInt64Edit>(m_panel, name);
    edit->SetMax(TInt64Edit::HighestNumber);
    edit->SetValue(value);
    m_column->addWidget(edit);
    return edit;
}

QLineEdit *FilterColumn::Edit(const char *name, int maxLength)
{
    auto *edit = Named<QLineEdit>(m_panel, name);
    edit->setMaxLength(maxLength);
    m_column->addWidget(edit);
    return edit;
}

QComboBox *FilterColumn::PickList(const char *name)
{
    auto *box = Named<QComboBox>(m_panel, name);
    box->setMaxVisibleItems(16);
    m_column->addWidget(box);
    return box;
}

TDateTimePicker *FilterColumn::DatePicker(const char *name)
{
    auto *picker = Named<TDateTimePicker>(m_panel, name);
    picker->SetDate(RunDate());
    m_column->addWidget(picker);
    return picker;
}

QPushButton *FilterColumn::BottomButton(const char *name, const QString &caption)
{
    // The stretch is added once, before the first bottom button. It pushes that button and every
    // control added after it to the bottom.
    if (!m_bottom) {
        m_column->addStretch(1);
        m_bottom = true;
    }
    auto *button = Named<QPushButton>(m_panel, name, caption);
    m_column->addWidget(button);
    return button;
}

std::optional<qint64> NumberBound(TInt64Edit *edit)
{
    // An empty box gives no bound; any text gives the edit's Value.
    return edit->text().isEmpty() ? std::optional<qint64>() : std::optional<qint64>(edit->Value());
}

std::optional<QDate> DateBound(TDateTimePicker *picker)
{
    return picker->Checked() ? std::optional<QDate>(picker->Date()) : std::optional<QDate>();
}

void ConnectFilterChanges(QWidget *panel, const std::function<void()> &filter)
{
    // Each handler runs the filter through RunReported. The connections use the panel as their
    // context, so they end with it, and only the panel's direct children are wired.
    const auto run = [filter] { RunReported(filter); };
    for (QCheckBox *box : panel->findChildren<QCheckBox *>(Qt::FindDirectChildrenOnly))
        QObject::connect(box, &QCheckBox::clicked, panel, run);
    for (QRadioButton *button : panel->findChildren<QRadioButton *>(Qt::FindDirectChildrenOnly))
        QObject::connect(button, &QRadioButton::clicked, panel, run);
    for (QLineEdit *edit : panel->findChildren<QLineEdit *>(Qt::FindDirectChildrenOnly))
        QObject::connect(edit, &QLineEdit::textEdited, panel, run);
    for (QComboBox *box : panel->findChildren<QComboBox *>(Qt::FindDirectChildrenOnly))
        QObject::connect(box, &QComboBox::activated, panel, run);
    for (TDateTimePicker *picker : panel->findChildren<TDateTimePicker *>(Qt::FindDirectChildrenOnly))
        QObject::connect(picker, &TDateTimePicker::Change, panel, run);
}

#include "core/controls/FindBoxes.h"

#include "core/RunReported.h"
#include "core/Utils.h"
#include "core/controls/ActionKeys.h"
#include "core/controls/Int64Edit.h"

#include <QAbstractListModel>
#include <QCollator>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QScopeGuard>
#include <QValidator>
#include <algorithm>
#include <numeric>

namespace {

// Refuses typing beyond `max` characters; a longer text written by code (a completed
// proposal) stays, and may still be shortened or replaced by typing.
class MaxTypedValidator : public QValidator {
public:
    MaxTypedValidator(QLineEdit *edit, int max) : QValidator(edit), m_max(max)
    {
        connect(edit, &QLineEdit::textChanged, this, [this](const QString &text) { m_last = int(text.size()); });
    }
    void setMax(int max) { m_max = max; }
    State validate(QString &input, int &) const override
    {
        return input.size() > m_max && input.size() > m_last ? Invalid : Acceptable;
    }

private:
    int m_max;
    int m_last = 0;
};

const QCollator &czechOrder()
{
    static const QCollator collator = [] {
        QCollator c(QLocale(QLocale::Czech, QLocale::CzechRepublic));
        c.setCaseSensitivity(Qt::CaseInsensitive);
        return c;
    }();
    return collator;
}

bool focusReasonCounts(const QEvent *event)
{
    return static_cast<const QFocusEvent *>(event)->reason() != Qt::PopupFocusReason;
}

// The focus and double-click hooks of a number find box.
class NumberFindBoxHooks : public QObject {
public:
    NumberFindBoxHooks(TInt64Edit *box, std::function<void()> onDoubleClick)
        : QObject(box), m_onDoubleClick(std::move(onDoubleClick))
    {
    }
    bool eventFilter(QObject *, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::FocusIn:
            if (focusReasonCounts(event))
                KeyboardEnglish();
            break;
        case QEvent::FocusOut:
            if (focusReasonCounts(event))
                KeyboardCzech();
            break;
        case QEvent::MouseButtonDblClick:
            if (m_onDoubleClick) {
                RunReported(m_onDoubleClick);
                return true;
            }
            break;
        default:
            break;
        }
        return false;
    }

private:
    std::function<void()> m_onDoubleClick;
};

} // namespace

// The proposals of a find box: every one fetched for a text, and those of them whose names
// begin with what the clerk has typed since, shown. A light list over the fetched rows: the
// box shows tens of thousands of them, and narrowing it is a pass over their folded names.
class FindProposalList : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : int(m_shown.size());
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid() || index.row() >= int(m_shown.size()))
            return QVariant();
        const Row &row = m_rows[size_t(m_shown[size_t(index.row())])];
        switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole: return row.text;
        case Qt::UserRole: return row.data;
        default: return QVariant();
        }
    }

    // Shows `proposals`, all those of the text folded as `folded`; names are folded by `fold`.
    void fetched(QList<FindProposal> &&proposals, const QString &folded,
                 std::function<QString(const QString &)> fold)
    {
        beginResetModel();
        m_rows.clear();
        m_rows.reserve(size_t(proposals.size()));
        for (FindProposal &p : proposals)
            m_rows.push_back({std::move(p.text), std::move(p.name), QString(), std::move(p.data)});
        proposals.clear();
        m_shown.resize(m_rows.size());
        std::iota(m_shown.begin(), m_shown.end(), 0);
        m_fold = std::move(fold);
        m_folded = false;
        m_fetchedFor = folded;
        m_shownFor = folded;
        m_fetched = true;
        endResetModel();
    }
    // Shows the fetched proposals whose names begin with `folded`; false, changing nothing,
    // when that text does not begin with the one they were fetched for.
    bool narrow(const QString &folded)
    {
        if (!m_fetched || !folded.startsWith(m_fetchedFor))
            return false;
        // The names are folded at the first narrowing, not while the first key waits.
        if (!m_folded) {
            for (Row &row : m_rows)
                row.key = m_fold(row.name);
            m_folded = true;
        }
        beginResetModel();
        // A longer text keeps some of those shown; another one looks at all fetched.
        if (folded.startsWith(m_shownFor)) {
            std::erase_if(m_shown, [&](int i) { return !m_rows[size_t(i)].key.startsWith(folded); });
        } else {
            m_shown.clear();
            for (size_t i = 0; i < m_rows.size(); ++i)
                if (m_rows[i].key.startsWith(folded))
                    m_shown.push_back(int(i));
        }
        m_shownFor = folded;
        endResetModel();
        return true;
    }
    // The next text is fetched anew; the proposals shown stay.
    void forgetFetch() { m_fetched = false; }
    void clear()
    {
        beginResetModel();
        m_rows.clear();
        m_shown.clear();
        m_fetched = false;
        endResetModel();
    }
    // The row shown whose text is `text` ignoring case; -1 when none is.
    int find(const QString &text) const
    {
        for (size_t i = 0; i < m_shown.size(); ++i) {
            const QString &shown = m_rows[size_t(m_shown[i])].text;
            // Folding keeps the length: only texts as long can be the same.
            if (shown.size() == text.size() && shown.compare(text, Qt::CaseInsensitive) == 0)
                return int(i);
        }
        return -1;
    }

private:
    struct Row {
        QString text;
        QString name;
        QString key; // the name folded
        QVariant data;
    };
    std::vector<Row> m_rows;
    std::vector<int> m_shown;
    std::function<QString(const QString &)> m_fold;
    QString m_fetchedFor, m_shownFor;
    bool m_fetched = false;
    bool m_folded = false;
};

bool ClerkTypesIn(const QWidget *box)
{
    if (!box)
        return false;
    const QWidget *window = box->window();
    if (!window->isActiveWindow())
        return false;
    const QWidget *focused = window->focusWidget();
    return focused && (focused == box || box->isAncestorOf(focused));
}

TFindComboBox::TFindComboBox(QWidget *parent)
    : QComboBox(parent), m_proposals(new FindProposalList(this))
{
    setModel(m_proposals);
    // The drop-down lays out one row for all: the list may be long.
    if (auto *list = qobject_cast<QListView *>(view()))
        list->setUniformItemSizes(true);
    setEditable(true);
    setCompleter(nullptr);              // the box completes by its own rule
    setInsertPolicy(QComboBox::NoInsert);
    setMaxVisibleItems(16);
    lineEdit()->setValidator(new MaxTypedValidator(lineEdit(), m_maxTyped));
    // Keys and focus reach the box or its edit, depending on which has the focus.
    installEventFilter(this);
    lineEdit()->installEventFilter(this);
    PassActionKeys(this);
    PassActionKeys(lineEdit());
    connect(lineEdit(), &QLineEdit::textEdited, this, &TFindComboBox::Edited);
    connect(this, &QComboBox::activated, this, [this] {
        if (hasFocus() || lineEdit()->hasFocus())
            Edited();
    });
}

void TFindComboBox::SetMaxTyped(int length)
{
    m_maxTyped = length;
    static_cast<MaxTypedValidator *>(const_cast<QValidator *>(lineEdit()->validator()))->setMax(length);
}

void TFindComboBox::ClearBox()
{
    const bool completing = std::exchange(m_completing, true);
    m_proposals->clear();
    setEditText(QString());
    m_completing = completing;
}

int TFindComboBox::ProposalIndex(const QString &text) const
{
    // Mostly the text is the proposal chosen or completed to.
    const int current = currentIndex();
    if (current >= 0 && itemText(current).compare(text, Qt::CaseInsensitive) == 0)
        return current;
    return m_proposals->find(text);
}

QString TFindComboBox::Folded(const QString &text) const
{
    return FoldCase ? FoldCase(text) : text.toCaseFolded();
}

bool TFindComboBox::IsProposal(const QString &text) const
{
    return ProposalIndex(text) >= 0;
}

QVariant TFindComboBox::ProposalData() const
{
    const int i = ProposalIndex(currentText());
    return i >= 0 ? itemData(i) : QVariant();
}

void TFindComboBox::Edited()
{
    if (m_completing)
        return;
    RunReported([this] {
        if (OnPropose && !IsProposal(currentText()))
            Complete();
        if (OnChange)
            OnChange();
    });
}

void TFindComboBox::Complete()
{
    QLineEdit *edit = lineEdit();
    const QString typed = edit->text();
    const int caret = edit->cursorPosition();
    const QString folded = Folded(typed);
    const bool completing = std::exchange(m_completing, true);
    const auto done = qScopeGuard([&] { m_completing = completing; });
    if (!m_proposals->narrow(folded)) {
        QList<FindProposal> proposals = OnPropose(typed);
        // The list is kept in Czech order; the proposals mostly come in it already.
        const auto before = [](const FindProposal &a, const FindProposal &b) {
            return czechOrder().compare(a.text, b.text) < 0;
        };
        if (!std::is_sorted(proposals.cbegin(), proposals.cend(), before))
            std::stable_sort(proposals.begin(), proposals.end(), before);
        m_proposals->fetched(std::move(proposals), folded, [this](const QString &name) { return Folded(name); });
    }
    if (m_proposals->rowCount() == 0) {
        m_proposals->clear();
        setEditText(QString());
        return;
    }
    setCurrentIndex(0);
    setEditText(itemText(0));
    edit->setSelection(qMin(caret, int(edit->text().size())), 48);
}

bool TFindComboBox::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == lineEdit() && event->type() == QEvent::MouseButtonDblClick) {
        emit DblClick();
        return true;
    }
    const bool box = watched == this || watched == lineEdit();
    if (box && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Backspace || key == Qt::Key_Delete) {
            ClearBox();
            return true;
        }
    }
    if (box && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)
        && focusReasonCounts(event)) {
        if (event->type() == QEvent::FocusIn) {
            m_proposals->forgetFetch(); // what other desks changed meanwhile is asked again
            emit Entered();
        }
        else
            emit Exited();
    }
    return QComboBox::eventFilter(watched, event);
}

void MakeNumberFindBox(TInt64Edit *box, std::function<void()> onChange,
                       std::function<void()> onDoubleClick)
{
    box->installEventFilter(new NumberFindBoxHooks(box, std::move(onDoubleClick)));
    QObject::connect(box, &QLineEdit::textEdited, box, [box, onChange = std::move(onChange)] {
        if (box->hasFocus() && onChange)
            RunReported(onChange);
    });
}

/*
 * A find dialog that keeps a number box, a text box and a list read from a BrowseQuery in step
 * with each other. The caller builds it in order: the constructor, AddFields (whose first field
 * must be the number box), AddList (which takes the query and adds the count panel, grid and
 * buttons), then OpenOn to open on a key and StartIn to place the focus. Typing a number moves the
 * list to that key's row. Moving the row writes its key back into the number box, unless the clerk
 * is typing there. Reselect swaps the query's SQL and stays on the same key.
 */
#include "catalogue/FindForm.h"

#include "core/Desk.h"
#include "core/DialogButton.h"
#include "core/Grids.h"
#include "core/LentLines.h"
#include "core/NamedWidget.h"
#include "core/RunReported.h"
#include "core/controls/GridColumns.h"
#include "core/controls/Int64Edit.h"
#include "core/controls/RxDBGridEx.h"
#include "core/database/BrowseQuery.h"
#include "core/database/DataSetRoutines.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFormFind::TFormFind(const QString &objectName, const QString &caption, const QString &countText, QWidget *parent)
    : QDialog(parent), m_countText(countText)
{
    setObjectName(objectName);
    setWindowTitle(caption);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    // AddFields and AddList cast layout() back to QVBoxLayout, so this must remain the dialog's
    // layout.
    new QVBoxLayout(this);
}

TFormFind::~TFormFind()
{
    // The query is only closed here, never deleted. It is null when AddList was never called.
    if (m_query)
        m_query->close();
}

void TFormFind::AddFields(const QList<std::pair<const char *, QWidget *>> &fields, QWidget *textField)
{
    auto *grid = new QGridLayout;
    // The fields go two to a grid row: field i sits in row i/2, with its label in column (i%2)*2
    // and the widget beside it. Fields 0 to 3 therefore fill columns 0/1 and 2/3 of rows 0 and 1.
    // The Tab order follows the list order.
    for (int i = 0; i < fields.size(); ++i) {
        auto *caption = new QLabel(QString::fromUtf8(fields[i].first), this);
        caption->setBuddy(fields[i].second);
        grid->addWidget(caption, i / 2, (i % 2) * 2);
        grid->addWidget(fields[i].second, i / 2, (i % 2) * 2 + 1);
        if (i > 0)
            setTabOrder(fields[i - 1].second, fields[i].second);
    }
    static_cast<QVBoxLayout *>(layout())->addLayout(grid);
    // The cast is not checked, so `fields` must not be empty and its first widget must be a
    // TInt64Edit.
    m_number = static_cast<TInt64Edit *>(fields.first().second);
    m_textField = textField;
    // The number searches only while the clerk types in it.
    connect(m_number, &QLineEdit::textEdited, this, [this] { RunReported([this] { NumberChange(); }); });
}

TRxDBGridEx *TFormFind::AddList(BrowseQuery *query, const char *gridName, const QList<int> &widths,
                                std::function<std::optional<bool>(qint64 key)> stateOfKey)
{
    m_query = query;
    m_widths = widths;
    Panel = Named<QLabel>(this, "Panel", m_countText.arg(0));
    Panel->setAutoFillBackground(true);
    Panel->setBackgroundRole(QPalette::Highlight);
    Panel->setForegroundRole(QPalette::HighlightedText);
    Panel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    Panel->setMinimumHeight(20);
    layout()->addWidget(Panel);

    m_grid = Named<TRxDBGridEx>(this, gridName);
    m_grid->SetRowSelect(true);
    m_grid->setModel(query);
    BindQueryGridSort(m_grid);
    UseDeskPopupMenu({m_grid});
    // The key is column 0 of each row. A null key gives the row no state, and any other key is
    // passed to stateOfKey.
    ColorLentRows(m_grid, [query, stateOfKey = std::move(stateOfKey)](int row) -> std::optional<bool> {
        const QVariant key = query->valueAt(row, 0);
        return key.isNull() ? std::nullopt : stateOfKey(key.toLongLong());
    });
    connect(m_grid, &TRxDBGridEx::DblClick, this, [this] { RunReported([this] { ListDblClick(); }); });
    layout()->addWidget(m_grid);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    BitBtnSearch = new TDialogButton(QStringLiteral("Vybrat [Enter]"), this);
    BitBtnSearch->setObjectName(QStringLiteral("BitBtnSearch"));
    BitBtnSearch->setDefault(true);
    BitBtnClose = new TDialogButton(QStringLiteral("Zavřít [Esc]"), this);
    BitBtnClose->setObjectName(QStringLiteral("BitBtnClose"));
    buttons->addWidget(BitBtnSearch);
    buttons->addWidget(BitBtnClose);
    static_cast<QVBoxLayout *>(layout())->addLayout(buttons);
    connect(BitBtnSearch, &QPushButton::clicked, this, [this] {
        RunReported([this] { BitBtnSearchClick(); });
        accept();
    });
    connect(BitBtnClose, &QPushButton::clicked, this, &QDialog::reject);
    // Each row change refreshes the number box and the count panel.
    connect(query, &DataSet::currentRowChanged, this, [this] { RunReported([this] { ListDataChange(); }); });
    // After the desk's connection was opened anew, the list is read again on its row.
    if (TDesk *desk = MainDesk())
        desk->follow(DeskSubject::Reread, this, [this](const QVariant &) {
            // A closed list has nothing to reread. The dialog may still be alive after its query
            // was closed.
            if (!m_query->isOpen())
                return;
            OneRowChange once(*m_query);
            // No key is given here. ListDataChange is then called directly so that the box and the
            // count match whatever row the reread leaves.
            RequeryLocate(*m_query, QVariant());
            ListDataChange();
        });
    return m_grid;
}

void TFormFind::OpenOn(qint64 key)
{
    m_query->open();
    // Widths are set only for the first m_widths.size() columns. FitColumns then lets column 1
    // give way.
    for (int column = 0; column < m_widths.size(); ++column)
        m_grid->setColumnWidth(column, m_widths[column]);
    // Numbers shown whole, titles uncut; the name or the title gives way.
    FitColumns(m_grid, m_query->fieldName(1));
    m_query->locate(m_query->fieldName(0), key);
    // This is called directly because locating may leave the row where it already was, and then no
    // row-change signal updates the number box and the count.
    ListDataChange();
}

void TFormFind::StartIn(bool textField)
{
    (textField ? m_textField : static_cast<QWidget *>(m_number))->setFocus();
    // The clerk's first digit replaces what the number box holds.
    if (!textField)
        m_number->selectAll();
}

void TFormFind::Reselect(const QStringList &sql, const QVariantMap &parameters)
{
    // The current key is taken before closing, so the new SQL can reopen on the same row. A closed
    // query or a null key leaves the list on the row that open() gives.
    const QVariant key = m_query->isOpen() ? m_query->value(0) : QVariant();
    m_query->close();
    m_query->setSql(sql);
    for (auto it = parameters.cbegin(); it != parameters.cend(); ++it)
        m_query->setParameter(it.key(), it.value());
    m_query->open();
    if (!key.isNull())
        m_query->locate(m_query->fieldName(0), key);
    // Choosing is possible only when the new SQL found rows.
    BitBtnSearch->setEnabled(!m_query->isEmpty());
}

void TFormFind::ListDataChange()
{
    // While the clerk types in the number box it is not overwritten. Otherwise a number with no
    // matching row would be replaced by the key of the row the list still shows.
    if (focusWidget() != m_number)
        m_number->SetValue(m_query->value(0).toLongLong());
    Panel->setText(m_countText.arg(m_query->recordCount()));
}

void TFormFind::NumberChange()
{
    // The Search button is enabled only when the typed text matches a key in column 0 exactly.
    BitBtnSearch->setEnabled(LocateExact(*m_query, m_query->fieldName(0), m_number->text()));
}

void TFormFind::ListDblClick()
{
    // A double click on the header or on empty space chooses nothing.
    if (!GridMouseInData(m_grid))
        return;
    BitBtnSearchClick();
    accept();
}

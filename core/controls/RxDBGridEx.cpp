/*
 * TRxDBGridEx is a QTableView that ties its current cell to a DataSet's current row in both
 * directions: FollowDataSet moves the grid, FollowView moves the data set, and m_following keeps
 * each from echoing the other. TRxDBGridTitle is its column header. It draws each title with its
 * caption, colour, alignment and sort marker, taken from the grid's per-column maps and the
 * OnGetBtnParams callback, and sizes sections to fit their titles. TRxDBGridDelegate paints the
 * cells: OnGetCellParams may recolour them, boolean fields show as check boxes, and the row and
 * column lines are drawn in place of the table's grid. Clicks, keys and menu requests go out to
 * the owner through the On… callbacks and the DblClick signal.
 */
#include "core/controls/RxDBGridEx.h"

#include "core/controls/FocusRing.h"
#include "core/database/DataSet.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QScopeGuard>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QtMath>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionButton>
#include <QStyleOptionHeader>

// ---- TRxDBGridEx ---------------------------------------------------------------------

TRxDBGridEx::TRxDBGridEx(QWidget *parent) : QTableView(parent)
{
    // The title header is installed first, so the settings that follow apply to it.
    setHorizontalHeader(new TRxDBGridTitle(this));
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setHighlightSections(false);
    // A zero minimum lets a column be narrowed to width 0; the sectionResized handler below treats
    // that as hiding it.
    horizontalHeader()->setMinimumSectionSize(0);
    // A right-click on the title row or the indicator column opens the grid's popup
    // menu as one on the data does.
    for (QHeaderView *header : {horizontalHeader(), verticalHeader()}) {
        header->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(header, &QWidget::customContextMenuRequested, this, [this, header](const QPoint &pos) {
            // The position comes in header-viewport coordinates and is mapped to the screen, as
            // ShowPopupMenu expects.
            ShowPopupMenu(header->viewport()->mapToGlobal(pos));
        });
    }
    // The delegate draws row and column lines, each on its own.
    setShowGrid(false);
    setItemDelegate(new TRxDBGridDelegate(this));
    setSelectionMode(SingleSelection);
    setSelectionBehavior(SelectItems);
    // Editors never open by trigger; boolean columns also refuse edit() and are switched through
    // the owner's callbacks.
    setEditTriggers(NoEditTriggers);
    // One stop of the window's Tab order: Tab and Shift+Tab leave the grid, the arrows
    // move within it.
    setTabKeyNavigation(false);
    // A text wider than its column is cut at the edge, on one line, never shortened with "...".
    setTextElideMode(Qt::ElideNone);
    setWordWrap(false);
    // Rows are 18 pixels high, and the indicator column is 12 wide.
    verticalHeader()->setDefaultSectionSize(18);
    verticalHeader()->setFixedWidth(12);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
        if (OnTitleBtnClick)
            OnTitleBtnClick(this, column);
    });
    // A current cell whose column is hidden (the key a window hides once its list is open)
    // moves to the first column shown, so that the arrows start from a cell the clerk sees.
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int column, int, int size) {
        const QModelIndex current = currentIndex();
        if (size != 0 || !current.isValid() || current.column() != column)
            return;
        int shown = 0;
        // The narrowed column itself is skipped by index, since width 0 does not make
        // isColumnHidden true. With column 0 narrowed and column 1 shown, the current cell moves
        // to column 1 of the same row.
        while (shown < model()->columnCount() && (shown == column || isColumnHidden(shown)))
            ++shown;
        if (shown < model()->columnCount())
            selectionModel()->setCurrentIndex(model()->index(current.row(), shown), QItemSelectionModel::NoUpdate);
    });
    ShowFocusRing(this);
    UpdateLayout();
}

void TRxDBGridEx::setModel(QAbstractItemModel *model)
{
    if (DataSet *old = dataSet())
        disconnect(old, nullptr, this, nullptr);
    QTableView::setModel(model);
    // Each setModel brings a new selection model, so the link to FollowView is made again.
    if (selectionModel())
        connect(selectionModel(), &QItemSelectionModel::currentChanged, this, &TRxDBGridEx::FollowView);
    if (DataSet *ds = dataSet()) {
        connect(ds, &DataSet::currentRowChanged, this, &TRxDBGridEx::FollowDataSet);
        connect(ds, &QAbstractItemModel::modelReset, this, &TRxDBGridEx::FollowDataSet);
        // The grid takes up the data set's current row at once.
        FollowDataSet();
    }
    UpdateLayout();
}

DataSet *TRxDBGridEx::dataSet() const
{
    return qobject_cast<DataSet *>(model());
}

// The data set moved: the grid shows its current row.
void TRxDBGridEx::FollowDataSet()
{
    DataSet *ds = dataSet();
    // m_following breaks the loop in which FollowView's moveTo makes the data set signal back
    // here.
    if (!ds || m_following)
        return;
    m_following = true;
    // A slot on the data set's signals may throw; the grid must follow it again after.
    const auto followed = qScopeGuard([this] { m_following = false; });
    const int row = ds->currentRow();
    // An empty data set, or a row of -1, leaves no current cell and no selection.
    if (row < 0 || row >= model()->rowCount()) {
        selectionModel()->clearCurrentIndex();
        selectionModel()->clearSelection();
    } else {
        // A requery keeps the column the clerk stands in (the right he switches by Space).
        int column = currentIndex().isValid() ? currentIndex().column() : m_currentColumn;
        if (column < 0 || column >= model()->columnCount() || isColumnHidden(column)) {
            column = 0;
            // The search stops at the last column even when that one is hidden, so the index is
            // always within range.
            while (column < model()->columnCount() - 1 && isColumnHidden(column))
                ++column;
        }
        const QModelIndex index = model()->index(row, column);
        QItemSelectionModel::SelectionFlags flags = QItemSelectionModel::ClearAndSelect;
        // With row selection on, the Rows flag selects the whole row around the current cell.
        if (RowSelect())
            flags |= QItemSelectionModel::Rows;
        selectionModel()->setCurrentIndex(index, flags);
        scrollTo(index);
    }
}

// The person moved the grid: the data set follows.
void TRxDBGridEx::FollowView(const QModelIndex &current)
{
    // The column is recorded before the guard, so moves that FollowDataSet makes update it too.
    if (current.isValid())
        m_currentColumn = current.column();
    DataSet *ds = dataSet();
    // No moveTo is made when the data set already stands on that row, or while FollowDataSet is
    // placing the cell.
    if (!ds || m_following || !current.isValid() || current.row() == ds->currentRow())
        return;
    m_following = true;
    const auto followed = qScopeGuard([this] { m_following = false; });
    ds->moveTo(current.row()); // its row-change slots may throw
}

void TRxDBGridEx::SetTitleHeight(int height)
{
    if (height == m_titleHeight)
        return;
    m_titleHeight = height;
    UpdateLayout();
}

void TRxDBGridEx::SetShowTitles(bool show)
{
    horizontalHeader()->setHidden(!show);
    UpdateLayout();
}

void TRxDBGridEx::UpdateLayout()
{
    // A hidden header keeps its height; SetShowTitles calls this after showing it, so the height
    // then applies.
    if (ShowTitles())
        horizontalHeader()->setFixedHeight(m_titleHeight);
}

void TRxDBGridEx::SetColumnTitle(int column, const QString &caption)
{
    // A caption set here takes precedence over the model's header text in ColumnTitle.
    m_titles.insert(column, caption);
    horizontalHeader()->viewport()->update();
}

QString TRxDBGridEx::ColumnTitle(int column) const
{
    if (auto it = m_titles.constFind(column); it != m_titles.constEnd())
        return *it;
    return model() ? model()->headerData(column, Qt::Horizontal).toString() : QString();
}

void TRxDBGridEx::SetColumnTitleColor(int column, const QColor &color)
{
    m_titleColors.insert(column, color);
    horizontalHeader()->viewport()->update();
}

QColor TRxDBGridEx::ColumnTitleColor(int column) const
{
    return m_titleColors.value(column);
}

void TRxDBGridEx::SetColumnTitleAlignment(int column, Qt::Alignment alignment)
{
    // Only the horizontal bits are kept, because paintSection adds AlignVCenter itself.
    m_titleAlignments.insert(column, alignment & Qt::AlignHorizontal_Mask);
    horizontalHeader()->viewport()->update();
}

Qt::Alignment TRxDBGridEx::ColumnTitleAlignment(int column) const
{
    return m_titleAlignments.value(column, Qt::AlignLeft);
}

int TRxDBGridEx::ColumnTitleWidth(int column) const
{
    return static_cast<const TRxDBGridTitle *>(horizontalHeader())->TitleWidth(column);
}

QString TRxDBGridEx::ShownColumnTitle(int column) const
{
    return static_cast<const TRxDBGridTitle *>(horizontalHeader())->ShownTitle(column);
}

bool TRxDBGridEx::ColumnTitleNormal(int column) const
{
    const QColor c = ColumnTitleColor(column);
    // A colour never set, or one equal to the window text colour, counts as normal; MayShowMarker
    // relies on this.
    return !c.isValid() || c == QApplication::palette().color(QPalette::WindowText);
}

void TRxDBGridEx::SetRowSelect(bool on)
{
    setSelectionBehavior(on ? SelectRows : SelectItems);
    // The current row is selected again, so the new selection behaviour applies to it at once.
    FollowDataSet();
    viewport()->update();
}

void TRxDBGridEx::SetRowLines(bool on)
{
    m_rowLines = on;
    viewport()->update();
}

void TRxDBGridEx::SetColumnLines(bool on)
{
    m_columnLines = on;
    viewport()->update();
}

void TRxDBGridEx::SetMultiSelect(bool on)
{
    setSelectionMode(on ? ExtendedSelection : SingleSelection);
}

QString TRxDBGridEx::FieldName(int column) const
{
    if (DataSet *ds = dataSet())
        return column >= 0 && column < ds->fieldCount() ? ds->fieldName(column) : QString();
    return model() ? model()->headerData(column, Qt::Horizontal).toString() : QString();
}

bool TRxDBGridEx::IsBooleanColumn(int column) const
{
    DataSet *ds = dataSet();
    return ds && column >= 0 && column < ds->fieldCount() && ds->isCheckBoxField(column);
}

QPair<int, int> TRxDBGridEx::CellAt(const QPoint &viewportPos) const
{
    const QModelIndex index = indexAt(viewportPos);
    if (!index.isValid())
        return {-1, -1};
    // The pair is (column, row), and (-1, -1) is returned outside any cell.
    return {index.column(), index.row()};
}

bool TRxDBGridEx::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event)
{
    // Boolean columns never open an editor; their values change only through the owner's
    // callbacks.
    if (index.isValid() && IsBooleanColumn(index.column()))
        return false;
    return QTableView::edit(index, trigger, event);
}

void TRxDBGridEx::mousePressEvent(QMouseEvent *event)
{
    // The base handling runs before the callbacks.
    QTableView::mousePressEvent(event);
    const QPoint pos = event->position().toPoint();
    if (OnMouseDown)
        OnMouseDown(this, event);
    if (OnClickCheckBox) {
        QString field;
        if (GridCheckBoxHit(this, pos.x(), pos.y(), &field))
            OnClickCheckBox(this, field);
    }
}

void TRxDBGridEx::keyPressEvent(QKeyEvent *event)
{
    const QModelIndex current = currentIndex();
    if (event->key() == Qt::Key_Space && event->modifiers() == Qt::NoModifier && OnCheckBoxKey
        && current.isValid() && IsBooleanColumn(current.column())) {
        event->accept();
        if (!event->isAutoRepeat()) // a held key switches once
            OnCheckBoxKey(this, FieldName(current.column()));
        return;
    }
    QTableView::keyPressEvent(event);
}

void TRxDBGridEx::mouseDoubleClickEvent(QMouseEvent *event)
{
    QTableView::mouseDoubleClickEvent(event);
    emit DblClick();
}

void TRxDBGridEx::contextMenuEvent(QContextMenuEvent *event)
{
    if (!m_popupMenu) {
        // Without a popup menu of its own, the grid leaves the request to the base handling.
        QTableView::contextMenuEvent(event);
        return;
    }
    ShowPopupMenu(event->globalPos());
    event->accept();
}

void TRxDBGridEx::ShowPopupMenu(const QPoint &globalPos)
{
    if (!m_popupMenu)
        return;
    PopupMenuPopup(m_popupMenu, this);
    m_popupMenu->popup(globalPos);
}

// ---- TRxDBGridTitle ------------------------------------------------------------------

namespace {
// TitleMargin is applied on each side; MarkerWidth is the room kept at the right for the sort
// triangle.
constexpr int TitleMargin = 3; // on either side of a title's text
constexpr int MarkerWidth = 10;
} // namespace

TRxDBGridTitle::TRxDBGridTitle(TRxDBGridEx *grid) : QHeaderView(Qt::Horizontal, grid), m_grid(grid)
{
}

// The font starts as the header's font, the background as invalid (no fill), and the marker as
// None; OnGetBtnParams may change any of them.
SortMarker TRxDBGridTitle::Params(int column, QFont *font, QColor *background) const
{
    *font = this->font();
    SortMarker marker = SortMarker::None;
    if (m_grid->OnGetBtnParams)
        m_grid->OnGetBtnParams(m_grid, column, *font, *background, marker);
    return marker;
}

SortMarker TRxDBGridTitle::Marker(int column) const
{
    QFont font;
    QColor background;
    return Params(column, &font, &background);
}

bool TRxDBGridTitle::Wraps(int height, const QFont &font)
{
    // A title wraps only when there is room for two lines: with a font 13 pixels high, the height
    // must be at least 26.
    return height >= 2 * QFontMetrics(font).height();
}

bool TRxDBGridTitle::MayShowMarker(int column) const
{
    // A title that sorts keeps the marker's room whether or not it shows one now, so that a
    // click never makes the marker cover its text.
    return (m_grid->OnTitleBtnClick && m_grid->ColumnTitleNormal(column)) || Marker(column) != SortMarker::None;
}

// The width is the title's text, or its widest word when it wraps, plus 6 pixels of margins, plus
// 10 when the column may show a marker. "Date returned" that wraps takes the width of "returned".
int TRxDBGridTitle::TitleWidth(int column) const
{
    QFont font;
    QColor background;
    Params(column, &font, &background);
    // Whole pixels up: a text a fraction wider than its room would be cut.
    const QFontMetricsF metrics(font);
    const QString title = m_grid->ColumnTitle(column);
    const QStringList words = Wraps(m_grid->TitleHeight(), font)
        ? title.split(u' ', Qt::SkipEmptyParts) : QStringList{title};
    int text = 0;
    for (const QString &word : words)
        text = qMax(text, qCeil(metrics.horizontalAdvance(word)));
    return text + 2 * TitleMargin + (MayShowMarker(column) ? MarkerWidth : 0);
}

QString TRxDBGridTitle::ShownTitle(int column) const
{
    QFont font;
    QColor background;
    const SortMarker marker = Params(column, &font, &background);
    const QString title = m_grid->ColumnTitle(column);
    // A wrapping title is returned whole; drawText word-wraps it within the section.
    if (Wraps(height(), font))
        return title;
    // A title wider than its column (one narrowed by hand) ends in "…" before the marker.
    const int room = sectionSize(column) - 2 * TitleMargin - (marker == SortMarker::None ? 0 : MarkerWidth);
    return QFontMetricsF(font).elidedText(title, Qt::ElideRight, room);
}

QSize TRxDBGridTitle::sectionSizeFromContents(int logicalIndex) const
{
    // A grid sized to its contents shows every title whole, an empty one too.
    const QSize size = QHeaderView::sectionSizeFromContents(logicalIndex);
    // The larger of the style's size and the title width is taken, so no title is cut when sized
    // to contents.
    return {qMax(size.width(), TitleWidth(logicalIndex)), size.height()};
}

void TRxDBGridTitle::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const
{
    if (!rect.isValid())
        return;
    QFont font;
    QColor background;
    const SortMarker marker = Params(logicalIndex, &font, &background);

    painter->save();
    QStyleOptionHeader opt;
    initStyleOption(&opt);
    opt.rect = rect;
    opt.section = logicalIndex;
    style()->drawControl(QStyle::CE_HeaderSection, &opt, painter, this);
    if (background.isValid())
        painter->fillRect(rect.adjusted(1, 1, -1, -1), background);

    const int markerWidth = marker == SortMarker::None ? 0 : MarkerWidth;
    const QColor color = m_grid->ColumnTitleColor(logicalIndex);
    painter->setPen(color.isValid() ? color : palette().color(QPalette::ButtonText));
    painter->setFont(font);
    // Clipping keeps a long title from painting into the next section.
    painter->setClipRect(rect);
    const QRect textRect = rect.adjusted(TitleMargin, 0, -TitleMargin - markerWidth, 0);
    const bool twoLines = Wraps(textRect.height(), font);
    painter->drawText(textRect,
                      m_grid->ColumnTitleAlignment(logicalIndex) | Qt::AlignVCenter
                          | (twoLines ? Qt::TextWordWrap : Qt::TextSingleLine),
                      ShownTitle(logicalIndex));
    if (marker != SortMarker::None) {
        // A small triangle at the right: its point down or up.
        const qreal cx = rect.right() - 7;
        const qreal cy = rect.center().y() + 0.5;
        QPainterPath path;
        if (marker == SortMarker::Down) {
            path.moveTo(cx - 4, cy - 2);
            path.lineTo(cx + 4, cy - 2);
            path.lineTo(cx, cy + 2);
        } else {
            path.moveTo(cx - 4, cy + 2);
            path.lineTo(cx + 4, cy + 2);
            path.lineTo(cx, cy - 2);
        }
        path.closeSubpath();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->fillPath(path, palette().color(QPalette::ButtonText));
    }
    painter->restore();
}

// ---- TRxDBGridDelegate ----------------------------------------------------------------

TRxDBGridDelegate::TRxDBGridDelegate(TRxDBGridEx *grid) : QStyledItemDelegate(grid), m_grid(grid)
{
}

void TRxDBGridDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const
{
    QStyleOptionViewItem opt(option);
    initStyleOption(&opt, index);
    // With whole-row selection no cell shows a focus rectangle.
    if (m_grid->RowSelect())
        opt.state &= ~QStyle::State_HasFocus;

    const bool highlight = opt.state & QStyle::State_Selected;
    if (m_grid->OnGetCellParams) {
        QFont font = opt.font;
        // The callback receives the colours the cell would use anyway, so it may change only those
        // it cares about.
        QColor fontColor = opt.palette.color(highlight ? QPalette::HighlightedText : QPalette::Text);
        QColor background = highlight ? opt.palette.color(QPalette::Highlight)
            : (opt.backgroundBrush.style() != Qt::NoBrush ? opt.backgroundBrush.color()
                                                           : opt.palette.color(QPalette::Base));
        m_grid->OnGetCellParams(m_grid, index, highlight, font, fontColor, background);
        opt.font = font;
        // Selected cells are recoloured through the Highlight roles, because the style paints the
        // selection with them.
        if (highlight) {
            opt.palette.setColor(QPalette::Highlight, background);
            opt.palette.setColor(QPalette::HighlightedText, fontColor);
        } else {
            opt.backgroundBrush = background;
            opt.palette.setColor(QPalette::Text, fontColor);
        }
    }

    QStyle *style = opt.widget ? opt.widget->style() : QApplication::style();
    if (m_grid->IsBooleanColumn(index.column())) {
        // The cell without its text, then the box in its square; a null value
        // leaves the cell empty.
        opt.text.clear();
        // The style's own check indicator is turned off, so only the box drawn below appears.
        opt.features &= ~QStyleOptionViewItem::HasCheckIndicator;
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);
        // A null value draws no box at all, which shows apart from a false value.
        const QVariant value = index.data(Qt::EditRole);
        if (!value.isNull()) {
            QStyleOptionButton box;
            box.rect = CheckBoxSquare(opt.rect);
            box.state = QStyle::State_Enabled | (value.toBool() ? QStyle::State_On : QStyle::State_Off);
            box.palette = opt.palette;
            style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, painter, opt.widget);
        }
    } else {
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);
    }

    if (m_grid->RowLines() || m_grid->ColumnLines()) {
        painter->save();
        // The line colour is the style's grid-line colour, so the lines match an ordinary table's
        // grid.
        painter->setPen(QColor(static_cast<QRgb>(
            m_grid->style()->styleHint(QStyle::SH_Table_GridLineColor, &opt, m_grid))));
        const QRect r = opt.rect;
        // Each cell draws only its bottom and right edges, so the line between two neighbours is
        // drawn once.
        if (m_grid->RowLines())
            painter->drawLine(r.bottomLeft(), r.bottomRight());
        if (m_grid->ColumnLines())
            painter->drawLine(r.topRight(), r.bottomRight());
        painter->restore();
    }

    // Whole rows show no current cell; the check-box cell that Space would switch shows it
    // while the grid has the keys.
    if (m_grid->RowSelect() && m_grid->hasFocus() && index == m_grid->currentIndex()
        && m_grid->IsBooleanColumn(index.column())) {
        painter->save();
        QPen pen(opt.palette.color(highlight ? QPalette::HighlightedText : QPalette::Text), 2);
        pen.setJoinStyle(Qt::MiterJoin);
        painter->setPen(pen);
        painter->setBrush(Qt::NoBrush);
        // A 2-pixel pen on a rectangle inset by 1 keeps the frame inside the cell, where
        // neighbouring cells will not paint over it.
        painter->drawRect(QRectF(opt.rect).adjusted(1, 1, -1, -1));
        painter->restore();
    }
}

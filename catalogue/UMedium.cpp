/*
 * Builds the media code book as a TFormCodeBook from the MediaBook description. The base makes the
 * query and grid; the constructor adds field kinds, formats and labels and wires the grid's check
 * box press and Space key to ToggleDubbing. Add and edit go through TFormMediumNew and
 * TFormMediumEdit via the base's AddThrough and EditThrough. FormMedium points at the live window.
 */
#include "catalogue/UMedium.h"

#include "catalogue/CodeBookStore.h"
#include "catalogue/UMediumEdit.h"
#include "core/Grids.h"
#include "core/RunReported.h"
#include "core/controls/RxDBGridEx.h"
#include "core/database/BrowseQuery.h"
#include "core/database/Lookups.h"

#include <QKeyEvent>
#include <QMouseEvent>

TFormMedium *FormMedium = nullptr;

namespace {

const QString Name = QStringLiteral("NOSIC");
const QString Dubbing = QStringLiteral("DABING");
// Fixed order: 0 rental fee, 1 late fee, 2 deposit; the constructor's titles and CurrentValues use
// the same indices.
const QString Fees[] = {QStringLiteral("PUJCOVNE"), QStringLiteral("VRATNE"), QStringLiteral("ZALOHA")};

TFormCodeBook::Book MediaBook()
{
    // Each column pairs a field with its width.
    return {.objectName = QStringLiteral("FormMedium"),
            .caption = QStringLiteral(" Nosiče a ceny"),
            .groupCaption = QStringLiteral("Nosiče, půjčovné, vratné a zálohy"),
            .noun = QStringLiteral("Nosič"),
            .queryName = QStringLiteral("ADOQueryMedium"),
            .gridName = QStringLiteral("RxDBGridEx"),
            .table = QStringLiteral("tab_nosic"),
            .keyField = QStringLiteral("ID_NOSIC"),
            .nameField = Name,
            .nameLength = MediumNameLength,
            .sql = MediumQuerySql(),
            .columns = {{Name, 76}, {Dubbing, 44}, {Fees[0], 100}, {Fees[1], 100}, {Fees[2], 90}},
            .defaultId = GetDefaultMediumId,
            .defaultName = GetDefaultMedium,
            .remove = DeleteMedium,
            .setDefault = SetDefaultMedium};
}

} // namespace

TFormMedium::TFormMedium(QWidget *parent) : TFormCodeBook(MediaBook(), parent)
{
    // The base built the query and grid from the names in MediaBook; these members alias them.
    ADOQueryMedium = m_query;
    RxDBGridEx = m_grid;
    // DABING is treated as Boolean; the fees are Money, shown with the ",0.00" format.
    ADOQueryMedium->setFieldKind(Dubbing, FieldKind::Boolean);
    const QString titles[] = {QStringLiteral("Půjčovné [Kč/den]"), QStringLiteral("Vratné [Kč/den]"),
                              QStringLiteral("Záloha [Kč]")};
    for (int i = 0; i < 3; ++i) {
        ADOQueryMedium->setFieldKind(Fees[i], FieldKind::Money);
        ADOQueryMedium->setDisplayFormat(Fees[i], QStringLiteral(",0.00"));
        ADOQueryMedium->setDisplayLabel(Fees[i], titles[i]);
    }
    ADOQueryMedium->setDisplayLabel(Dubbing, QStringLiteral("Dab."));
    RxDBGridEx->SetRowSelect(true);
    RxDBGridEx->OnMouseDown = [this](TRxDBGridEx *grid, QMouseEvent *event) {
        RunReported([&] { RxDBGridMouseDown(grid, event); });
    };
    // Space on the "Dab." cell switches it as a press in its box does.
    RxDBGridEx->OnCheckBoxKey = [this](TRxDBGridEx *, const QString &field) {
        RunReported([&] { ToggleDubbing(field); });
    };
    resize(610, 300);
    FormMedium = this;
}

TFormMedium::~TFormMedium()
{
    // A window closed after a newer one took the pointer leaves the newer one's pointer in place.
    if (FormMedium == this)
        FormMedium = nullptr;
}

void TFormMedium::ButtonAddClick()
{
    TFormMediumNew form(this);
    AddThrough(form, [&] { return InsertMedium(form.Values()); });
}

MediumValues TFormMedium::CurrentValues() const
{
    MediumValues values;
    values.name = ADOQueryMedium->value(Name).toString();
    values.dubbing = ADOQueryMedium->value(Dubbing).toBool();
    values.rentalFee = ADOQueryMedium->value(Fees[0]).value<Money>();
    values.lateFee = ADOQueryMedium->value(Fees[1]).value<Money>();
    values.deposit = ADOQueryMedium->value(Fees[2]).value<Money>();
    return values;
}

void TFormMedium::ButtonEditClick()
{
    TFormMediumEdit form(CurrentId(), CurrentValues(), this);
    // The update gets both the values the dialog read and those typed. The second lambda refills
    // the form from the list's current row through ShowStored.
    EditThrough(
        form, [&](int id) { UpdateMedium(id, form.ReadValues(), form.Values()); },
        [&] { form.ShowStored(CurrentValues()); });
}

void TFormMedium::RxDBGridMouseDown(TRxDBGridEx *grid, QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint pos = event->position().toPoint();
    QString field;
    // Only a left press that GridCheckBoxHit places in a check box toggles; the hit also names the
    // field.
    if (GridCheckBoxHit(grid, pos.x(), pos.y(), &field))
        ToggleDubbing(field);
}

void TFormMedium::ToggleDubbing(const QString &field)
{
    // Compared in upper case, so "Dabing" matches DABING; any other check box column is ignored.
    if (field.toUpper() != Dubbing)
        return;
    const int id = CurrentId();
    // The list is requeried on the same id only when RunChange reports that the change went
    // through.
    if (RunChange([id] { ToggleMediumDubbing(id); }))
        RequeryOn(id);
}

void TFormMedium::keyPressEvent(QKeyEvent *event)
{
    // Only "Storno" and the close box leave this window without Ok.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        return;
    }
    TFormCodeBook::keyPressEvent(event);
}

QDialog *CreateFormMedium()
{
    return CreateCodeBookForm<TFormMedium>();
}

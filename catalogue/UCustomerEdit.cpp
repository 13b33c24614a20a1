/*
 * Edits one customer in a dialog built on TFormCustomer. The constructor locks the number, adds
 * the history box and the tab order, and routes every change in the identity fields, the text, the
 * restriction buttons and the history box to EditsChange. FormActivate applies the clerk's rights.
 * Open must come first: it fills the fields and keeps the record as read in m_read. Changed
 * compares the fields against m_read, and ShowStored merges the stored row into the fields and
 * makes that row the new m_read.
 */
#include "catalogue/UCustomerEdit.h"

#include "catalogue/CustomerRules.h"
#include "core/NamedWidget.h"
#include "core/RunGlobals.h"
#include "core/RunReported.h"
#include "core/controls/Int64Edit.h"
#include "core/database/Database.h"
#include "core/database/Lookups.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

TFormCustomerEdit::TFormCustomerEdit(QWidget *parent)
    : TFormCustomer(QStringLiteral("FormCustomerEdit"), QStringLiteral(" Editace zákazníka"), parent)
{
    Int64EditCustomer->setReadOnly(true);
    CheckBoxHistory = Named<QCheckBox>(this, "CheckBoxHistory", QStringLiteral("Vymazat historii"));
    AddSideCheckBox(CheckBoxHistory);
    Image->setPixmap(style()->standardIcon(QStyle::SP_FileDialogDetailedView).pixmap(32, 32));
    ButtonOk->setEnabled(false);

    QList<QWidget *> chain{Int64EditCustomer, EditName,  EditAddress1, EditAddress2,
                           EditBirth,         EditPhone, EditIdentity};
    for (QAbstractButton *radio : LimitButtons())
        chain << radio;
    chain << EditText << CheckBoxHistory << ButtonOk << ButtonCancel;
    SetTabOrder(chain);

    // Every line edit inside the identity group is found at run time, so fields placed there by
    // TFormCustomer are followed too.
    for (QLineEdit *edit : GroupBoxIdentity->findChildren<QLineEdit *>())
        connect(edit, &QLineEdit::textChanged, this, [this] { EditsChange(); });
    connect(EditText, &QLineEdit::textChanged, this, [this] { EditsChange(); });
    connect(m_limits, &QButtonGroup::buttonClicked, this, [this] { EditsChange(); });
    connect(CheckBoxHistory, &QCheckBox::clicked, this, [this] { EditsChange(); });
    // The number cannot change: start in the name.
    EditName->setFocus();
    // Fixed only after the history box and the chain are in place, so the size includes them and
    // the dialog cannot be resized.
    setFixedSize(sizeHint());
}

void TFormCustomerEdit::FormActivate()
{
    RunReported([this] {
        const qint64 customer = Int64EditCustomer->Value();
        // The identity group opens when IdentityEditable allows it, given the editing right,
        // whether the customer has something out, and the special right.
        const bool editable = IdentityEditable(GetUserRight(UserName(), QStringLiteral("ZAKAZNIK_EDITACE")),
                                               CustomerHasLent(customer),
                                               GetUserRight(UserName(), QStringLiteral("SPECIAL")));
        GroupBoxIdentity->setEnabled(editable);
        if (!editable) { // the name is closed: start in the restriction
            QAbstractButton *limit = m_limits->checkedButton();
            (limit ? limit : LimitButtons().constFirst())->setFocus();
        }
        CheckBoxHistory->setEnabled(GetUserRight(UserName(), QStringLiteral("ZAKAZNIK_HISTORIE")));
    });
    // Disabled after the rights are applied; a dialog reopened with the clerk's change then runs
    // EditsChange again, which can enable Ok at once.
    ButtonOk->setEnabled(false);
    if (Changed()) // opened again after another desk's change: the clerk's change still stands
        EditsChange();
}

void TFormCustomerEdit::Open(const CustomerRecord &read)
{
    Fill(read);
    // The base is read back from the filled fields, not taken from `read`, so Changed compares
    // like with like.
    m_read = Record();
}

void TFormCustomerEdit::ShowStored(const CustomerRecord &now)
{
    const CustomerRecord typed = Record();
    CustomerRecord shown = now;
    // For each text field, reached through its member pointer, FieldShownAgain chooses between the
    // read, typed and stored values; the restriction is handled the same way.
    for (const CustomerTextField &text : CustomerTextFields)
        shown.*text.field = FieldShownAgain(m_read.*text.field, typed.*text.field, now.*text.field);
    shown.limit = FieldShownAgain(m_read.limit, typed.limit, now.limit);
    Fill(shown);
    // Later writes and Changed work against the stored row, not the first reading.
    m_read = now;
}

bool TFormCustomerEdit::Changed()
{
    const CustomerRecord typed = Record();
    // Ticking the history box counts as a change even when every field still matches what was
    // read.
    if (CheckBoxHistory->isChecked() || FieldChanged(m_read.limit, typed.limit))
        return true;
    for (const CustomerTextField &text : CustomerTextFields)
        if (FieldChanged(m_read.*text.field, typed.*text.field))
            return true;
    return false;
}

void TFormCustomerEdit::EditsChange()
{
    ShowWarnings(CheckEditedCustomer);
}

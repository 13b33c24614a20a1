#pragma once
#include "catalogue/CustomerForm.h"

// " Editace zákazníka": the current customer's data. His number cannot be changed; his
// identity data only with the editing right while he has nothing out, or with the special
// right; "Vymazat historii" only with the history right. Ok is enabled by the first change
// that leaves no birth-number or identity-card warning (his own ones do not count), and at
// once when the dialog opens again holding the clerk's change.
class TFormCustomerEdit : public TFormCustomer {
    Q_OBJECT
public:
    explicit TFormCustomerEdit(QWidget *parent = nullptr);

    QCheckBox *CheckBoxHistory = nullptr;

    // Fills the fields with the customer as read; the change is written against him.
    void Open(const CustomerRecord &read);
    const CustomerRecord &ReadRecord() const { return m_read; }
    // After another desk changed the customer meanwhile: the fields show him as he is now,
    // except those the clerk changed and no other desk did, which keep what he typed; the
    // change is then written against him as he is now.
    void ShowStored(const CustomerRecord &now);
    // Whether the dialog holds a change: a field that differs from what was read, or
    // "Vymazat historii" ticked.
    bool Changed();

    void EditsChange() override;

protected:
    // The rights, then Ok disabled until something changes.
    void FormActivate() override;

private:
    CustomerRecord m_read;
};

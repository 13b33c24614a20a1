/*
 * Builds the new and edit dialogs of a medium on TFormCodeBookItem: the base's name row, then the
 * three fee rows and the dubbing box. Every field change calls EditsChange. The edit dialog keeps
 * the values it read in m_read. Changed compares those with the typed ones, and ShowStored merges
 * in a newer stored state, after which m_read holds that state.
 */
#include "catalogue/UMediumEdit.h"

#include "catalogue/CatalogueRules.h"
#include "catalogue/CatalogueStore.h"
#include "catalogue/CodeBookStore.h"
#include "core/controls/CurrencyEdit.h"
#include "core/database/Lookups.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TFormMediumValues::TFormMediumValues(const QString &objectName, const QString &caption, int id,
                                     QWidget *parent)
    : TFormCodeBookItem(objectName, caption, QStringLiteral("EditMedium"), QStringLiteral("Nosič:"),
                        MediumNameLength, id, MediumExistsOther, parent)
{
    EditMedium = m_name;
    CurrencyEditLend = addFee(QStringLiteral("CurrencyEditLend"), QStringLiteral("Půjčovné:"));
    CurrencyEditBack = addFee(QStringLiteral("CurrencyEditBack"), QStringLiteral("Vratné:"));
    CurrencyEditAdvance = addFee(QStringLiteral("CurrencyEditAdvance"), QStringLiteral("Záloha:"));
    CheckBoxDubing = new QCheckBox(QStringLiteral("Dabing"), FieldsWidget());
    CheckBoxDubing->setObjectName(QStringLiteral("CheckBoxDubing"));
    AddRow(nullptr, CheckBoxDubing);
    connect(CheckBoxDubing, &QCheckBox::clicked, this, &TFormMediumValues::EditsChange);
}

TCurrencyEdit *TFormMediumValues::addFee(const QString &objectName, const QString &caption)
{
    auto *label = new QLabel(caption, FieldsWidget());
    // The 12-character prefix "CurrencyEdit" is dropped: "CurrencyEditLend" gives the label
    // "LabelLend".
    label->setObjectName(QStringLiteral("Label") + objectName.mid(12));
    auto *edit = new TCurrencyEdit(FieldsWidget());
    edit->setObjectName(objectName);
    label->setBuddy(edit);
    AddRow(label, edit, new QLabel(QStringLiteral("Kč"), FieldsWidget()));
    connect(edit, &TCurrencyEdit::valueChanged, this, &TFormMediumValues::EditsChange);
    return edit;
}

MediumValues TFormMediumValues::Values() const
{
    MediumValues values;
    values.name = EditMedium->text();
    values.dubbing = CheckBoxDubing->isChecked();
    values.rentalFee = CurrencyEditLend->Value();
    values.lateFee = CurrencyEditBack->Value();
    values.deposit = CurrencyEditAdvance->Value();
    return values;
}

TFormMediumNew::TFormMediumNew(QWidget *parent)
    : TFormMediumValues(QStringLiteral("FormMediumNew"), QStringLiteral(" Nový nosič"), 0, parent)
{
    CheckBoxDubing->setChecked(true);
}

TFormMediumEdit::TFormMediumEdit(int id, const MediumValues &values, QWidget *parent)
    : TFormMediumValues(QStringLiteral("FormMediumEdit"), QStringLiteral(" Editace nosiče"), id, parent),
      m_read(values)
{
    Fill(values);
}

void TFormMediumEdit::Fill(const MediumValues &values)
{
    EditMedium->setText(values.name);
    CheckBoxDubing->setChecked(values.dubbing);
    CurrencyEditLend->SetValue(values.rentalFee);
    CurrencyEditBack->SetValue(values.lateFee);
    CurrencyEditAdvance->SetValue(values.deposit);
}

void TFormMediumEdit::ShowStored(const MediumValues &now)
{
    const MediumValues typed = Values();
    const MediumValues &read = m_read;
    MediumValues shown;
    // Each field merges read, typed and stored values. Example: name read "DVD", typed "DVD-R" and
    // now "DVD" keeps "DVD-R", while a fee left as read but changed elsewhere takes the stored
    // value.
    shown.name = FieldShownAgain(read.name, typed.name, now.name);
    shown.dubbing = FieldShownAgain(read.dubbing, typed.dubbing, now.dubbing);
    shown.rentalFee = FieldShownAgain(read.rentalFee, typed.rentalFee, now.rentalFee);
    shown.lateFee = FieldShownAgain(read.lateFee, typed.lateFee, now.lateFee);
    shown.deposit = FieldShownAgain(read.deposit, typed.deposit, now.deposit);
    Fill(shown);
    // The stored values become the new base, so Changed and the next update compare against them,
    // not against the first read.
    m_read = now;
}

bool TFormMediumEdit::Changed() const
{
    return !MediumChanges(m_read, Values()).isEmpty();
}

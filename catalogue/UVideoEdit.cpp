/*
 * Builds the video edit dialog on TFormVideo with a cost edit, a "Vymazat historii" box, and Ok
 * and Cancel. Open fills the fields and records the base the changes are measured against.
 * ShowStored merges a newer stored state into the fields, and FormActivate sets the rights and Ok
 * on each activation. Ok follows edits through EditsChange and, on activation, Changed.
 */
#include "catalogue/UVideoEdit.h"

#include "catalogue/CatalogueRules.h"
#include "catalogue/CatalogueStore.h"
#include "catalogue/VideoStore.h"
#include "core/DialogButton.h"
#include "core/NamedWidget.h"
#include "core/RunGlobals.h"
#include "core/RunReported.h"
#include "core/controls/CurrencyEdit.h"
#include "core/controls/Int64Edit.h"
#include "core/database/Database.h"
#include "core/database/Lookups.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

TFormVideoEdit::TFormVideoEdit(QWidget *parent)
    : TFormVideo(QStringLiteral("FormVideoEdit"), QStringLiteral(" Editace videa"), "CurrencyEditCost", parent)
{
    // The price edit the base built under the name "CurrencyEditCost".
    CurrencyEditCost = PriceEdit();
    Int64EditVideo->setReadOnly(true);
    Int64EditVideo->setEnabled(false);
    CheckBoxHistory = Named<QCheckBox>(this, "CheckBoxHistory", QStringLiteral("Vymazat historii"));
    CheckBoxHistory->setStyleSheet(QStringLiteral("color: red;"));
    MainLayout()->addWidget(CheckBoxHistory);
    AddDialogButtons(this, MainLayout(), true);
    // AddDialogButtons made Ok and Cancel; they are found by their object names.
    ButtonOk = findChild<QPushButton *>(QStringLiteral("ButtonOk"));
    ButtonCancel = findChild<QPushButton *>(QStringLiteral("ButtonCancel"));
    ButtonOk->setEnabled(false);
    Image->setPixmap(style()->standardIcon(QStyle::SP_FileDialogDetailedView).pixmap(32, 32));
    const QList<QWidget *> chain{Int64EditVideo,       EditTitle,        ComboBoxMedium,  SpeedButtonMedium,
                                 ComboBoxDirection,    SpeedButtonDirection, CurrencyEditCost, CheckBoxHistory,
                                 ButtonOk,             ButtonCancel};
    // Each widget is chained to the next, so Tab runs from the number through to Cancel.
    for (int i = 1; i < chain.size(); ++i)
        setTabOrder(chain[i - 1], chain[i]);
    connect(EditTitle, &QLineEdit::textChanged, this, [this] { EditsChange(); });
    for (QComboBox *box : {ComboBoxMedium, ComboBoxDirection})
        connect(box, &QComboBox::currentIndexChanged, this, [this] { EditsChange(); });
    connect(CurrencyEditCost, &TCurrencyEdit::valueChanged, this, [this] { EditsChange(); });
    connect(CheckBoxHistory, &QCheckBox::clicked, this, [this] { EditsChange(); });
    EditTitle->setFocus();
    setFixedSize(sizeHint());
}

void TFormVideoEdit::FormActivate()
{
    RunReported([this] {
        // IdentityEditable combines the VIDEO_EDITACE right, whether the video is lent and the
        // SPECIAL right.
        const bool editable = IdentityEditable(GetUserRight(UserName(), QStringLiteral("VIDEO_EDITACE")),
                                               VideoIsLent(Int64EditVideo->Value()),
                                               GetUserRight(UserName(), QStringLiteral("SPECIAL")));
        // The controls inside follow the group; the number stays read-only.
        GroupBoxIdentity->setEnabled(editable);
        Int64EditVideo->setEnabled(editable);
        CheckBoxHistory->setEnabled(GetUserRight(UserName(), QStringLiteral("VIDEO_HISTORIE")));
    });
    // If Changed fails inside RunReported, Ok stays disabled.
    ButtonOk->setEnabled(false);
    // Opened again after another desk's change: the clerk's change still stands.
    RunReported([this] { ButtonOk->setEnabled(Changed()); });
}

void TFormVideoEdit::Open(const VideoRecord &read, const QString &medium, const QString &direction)
{
    Int64EditVideo->SetValue(read.number);
    EditTitle->setText(read.title);
    FillPickLists(medium, direction);
    SetPrice(read.price);
    // The base is read back from the controls, so Changed compares values as the controls hold
    // them, not as they were passed.
    m_read = Record();
}

void TFormVideoEdit::ShowStored(const StoredVideo &now)
{
    const VideoRecord typed = Record();
    EditTitle->setText(FieldShownAgain(m_read.title, typed.title, now.video.title));
    // When the merge keeps the typed choice, the combo keeps its current text; otherwise it is
    // refilled on the stored name.
    const bool keepMedium = FieldShownAgain(m_read.medium, typed.medium, now.video.medium) == typed.medium;
    const bool keepDirection = FieldShownAgain(m_read.direction, typed.direction, now.video.direction) == typed.direction;
    FillPickLists(keepMedium ? ComboBoxMedium->currentText() : now.medium,
                  keepDirection ? ComboBoxDirection->currentText() : now.direction);
    SetPrice(FieldShownAgain(m_read.price, typed.price, now.video.price));
    m_read = now.video;
}

bool TFormVideoEdit::Changed() const
{
    // A ticked "Vymazat historii" counts as a change even when every field is as read.
    return CheckBoxHistory->isChecked() || !VideoChanges(m_read, Record()).isEmpty();
}

void TFormVideoEdit::EditsChange()
{
    // Any edit enables Ok without asking Changed.
    ButtonOk->setEnabled(true);
}

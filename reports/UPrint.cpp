/*
 * Builds the print dialog. It has a printer row, a page group that offers all pages or a From/To
 * range, a copy-count group and the standard dialog buttons. The constructor assembles these
 * through the create helpers and then fixes the dialog's size. A click in any of the three spin
 * boxes selects their whole number, because eventFilter watches their inner line edits. Once the
 * dialog has been shown, any change to From or To checks the range radio button; before that first
 * show, the caller can preset both numbers without changing the page choice.
 */
#include "reports/UPrint.h"

#include "core/DialogButton.h"
#include "core/controls/PrinterComboBox.h"
#include "core/controls/RadioGroup.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

TFormPrint::TFormPrint(QWidget *owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("FormPrint"));
    setWindowTitle(QStringLiteral("  Tisk"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto *layout = new QVBoxLayout(this);
    createPrinterRow(layout);
    auto *groups = new QHBoxLayout;
    createPageGroup(groups);
    createCopyGroup(groups);
    layout->addLayout(groups);
    AddDialogButtons(this, layout, true);
    // Both buttons are found by the objectName AddDialogButtons gives them; findChild yields null
    // if no child carries that name.
    ButtonOk = findChild<QPushButton *>(QStringLiteral("ButtonOk"));
    ButtonCancel = findChild<QPushButton *>(QStringLiteral("ButtonCancel"));
    // The width is at least 370 and the height follows the layout, and the size is then fixed; a
    // size hint 320 wide gives a dialog 370 wide.
    setFixedSize(qMax(370, sizeHint().width()), sizeHint().height());
}

void TFormPrint::createPrinterRow(QVBoxLayout *layout)
{
    auto *row = new QHBoxLayout;
    LabelPrinter = new QLabel(QStringLiteral("Tiskárna:"), this);
    LabelPrinter->setObjectName(QStringLiteral("LabelPrinter"));
    PrinterComboBox = new TPrinterComboBox(this);
    PrinterComboBox->setObjectName(QStringLiteral("PrinterComboBox"));
    LabelPrinter->setBuddy(PrinterComboBox);
    row->addWidget(LabelPrinter);
    // Stretch 1 gives the combo all width the label does not need.
    row->addWidget(PrinterComboBox, 1);
    layout->addLayout(row);
}

QSpinBox *TFormPrint::createSpinEdit(const QString &name, QWidget *parent)
{
    auto *spin = new QSpinBox(parent);
    spin->setObjectName(name);
    // Every spin box, copies included, accepts 1 to 9999 and starts at 1.
    spin->setRange(1, 9999);
    spin->setValue(1);
    spin->setAlignment(Qt::AlignRight);
    spin->setFixedWidth(64);
    // A click selects the whole number for overtyping.
    spin->findChild<QLineEdit *>()->installEventFilter(this);
    return spin;
}

void TFormPrint::createPageGroup(QHBoxLayout *row)
{
    GroupBoxPage = new QGroupBox(QStringLiteral("Stránky"), this);
    GroupBoxPage->setObjectName(QStringLiteral("GroupBoxPage"));
    auto *grid = new QGridLayout(GroupBoxPage);
    RadioButtonAllPages = new QRadioButton(QStringLiteral("Všechny stránky"), GroupBoxPage);
    RadioButtonAllPages->setObjectName(QStringLiteral("RadioButtonAllPages"));
    RadioButtonAllPages->setChecked(true);
    RadioButtonPages = new QRadioButton(QStringLiteral("Stránky"), GroupBoxPage);
    RadioButtonPages->setObjectName(QStringLiteral("RadioButtonPages"));
    UseRadioGroupKeys({RadioButtonAllPages, RadioButtonPages});
    LabelFrom = new QLabel(QStringLiteral("Od:"), GroupBoxPage);
    LabelFrom->setObjectName(QStringLiteral("LabelFrom"));
    RxSpinEditFrom = createSpinEdit(QStringLiteral("RxSpinEditFrom"), GroupBoxPage);
    LabelTo = new QLabel(QStringLiteral("Do:"), GroupBoxPage);
    LabelTo->setObjectName(QStringLiteral("LabelTo"));
    RxSpinEditTo = createSpinEdit(QStringLiteral("RxSpinEditTo"), GroupBoxPage);
    // The "all pages" button spans four columns of row 0, above the range controls of row 1.
    grid->addWidget(RadioButtonAllPages, 0, 0, 1, 4);
    grid->addWidget(RadioButtonPages, 1, 0);
    grid->addWidget(LabelFrom, 1, 1);
    grid->addWidget(RxSpinEditFrom, 1, 2);
    grid->addWidget(LabelTo, 1, 3);
    grid->addWidget(RxSpinEditTo, 1, 4);
    row->addWidget(GroupBoxPage, 1);
}

void TFormPrint::createCopyGroup(QHBoxLayout *row)
{
    GroupBoxCopy = new QGroupBox(QStringLiteral("Kopie"), this);
    GroupBoxCopy->setObjectName(QStringLiteral("GroupBoxCopy"));
    auto *box = new QHBoxLayout(GroupBoxCopy);
    LabelCopy = new QLabel(QStringLiteral("Počet kopií:"), GroupBoxCopy);
    LabelCopy->setObjectName(QStringLiteral("LabelCopy"));
    RxSpinEditCopy = createSpinEdit(QStringLiteral("RxSpinEditCopy"), GroupBoxCopy);
    // Only the copy edit is limited to four typed characters, which matches the 9999 maximum.
    RxSpinEditCopy->findChild<QLineEdit *>()->setMaxLength(4);
    box->addWidget(LabelCopy);
    box->addWidget(RxSpinEditCopy);
    row->addWidget(GroupBoxCopy);
}

void TFormPrint::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // This runs on every show, so FormShow's own flag keeps its work to the first one.
    FormShow();
}

void TFormPrint::FormShow()
{
    // Attached only now, so that the numbers the caller set do not choose "Stránky".
    if (m_changeAttached)
        return;
    // The flag is set first, so later shows add no duplicate connections.
    m_changeAttached = true;
    for (QSpinBox *spin : {RxSpinEditFrom, RxSpinEditTo})
        connect(spin, &QSpinBox::valueChanged, this, &TFormPrint::RxSpinEditFromToChange);
}

void TFormPrint::RxSpinEditFromToClick(QSpinBox *spinEdit)
{
    spinEdit->selectAll();
}

void TFormPrint::RxSpinEditFromToChange()
{
    // Any value change, by typing or by the arrows, selects the range.
    RadioButtonPages->setChecked(true);
}

void TFormPrint::RxSpinEditCopyClick()
{
    RxSpinEditCopy->selectAll();
}

bool TFormPrint::eventFilter(QObject *watched, QEvent *event)
{
    // Selecting on release lets the line edit handle the press first.
    if (event->type() == QEvent::MouseButtonRelease) {
        for (QSpinBox *spin : {RxSpinEditFrom, RxSpinEditTo})
            if (watched == spin->findChild<QLineEdit *>())
                RxSpinEditFromToClick(spin);
        if (watched == RxSpinEditCopy->findChild<QLineEdit *>())
            RxSpinEditCopyClick();
    }
    // The event is always passed on, so the line edit keeps its normal mouse handling.
    return QDialog::eventFilter(watched, event);
}

/*
 * Drives the main window FormValmedo as a clerk would, through keys and the window's own controls.
 * Each *ByKeys helper first adds, in order, the answers for the dialogs its keys will open, and
 * only then activates the desk and presses the keys. The answers must be queued before the keys,
 * because the dialogs open while the key presses run. The answer lambdas copy what they need,
 * since they run later, when their dialog appears.
 */
#include "support/Clerk.h"

#include "catalogue/UCustomerEdit.h"
#include "catalogue/UCustomerNew.h"
#include "catalogue/UCustomerPage.h"
#include "catalogue/UVideoEdit.h"
#include "catalogue/UVideoNew.h"
#include "catalogue/UVideoPage.h"
#include "core/Log.h"
#include "core/UValmedo.h"
#include "core/controls/CurrencyEdit.h"
#include "core/controls/Int64Edit.h"
#include "rental/UBack.h"
#include "rental/UBackPage.h"
#include "rental/ULend.h"
#include "rental/ULendPage.h"
#include "rental/URecapitulationBack.h"
#include "rental/URecapitulationLend.h"
#include "support/DeskAnswers.h"
#include "support/ModalAnswers.h"
#include "support/PageDesk.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

void ActivateDesk()
{
    FormValmedo->activateWindow();
    QApplication::setActiveWindow(FormValmedo);
    // Best effort: the offscreen platform activates a window when it can.
    static_cast<void>(QTest::qWaitForWindowActive(FormValmedo));
}

void TypeOver(QWidget *box, const QString &text)
{
    box->setFocus();
    auto *edit = qobject_cast<QLineEdit *>(box);
    // Any box that is not a QLineEdit is taken to be a QComboBox with a line edit.
    if (!edit)
        edit = static_cast<QComboBox *>(box)->lineEdit();
    // Selecting everything first makes the typed keys replace the old content.
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

void KeyToDesk(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    // An open popup takes the key before the focused control does.
    QWidget *target = QApplication::activePopupWidget();
    if (!target)
        target = QApplication::focusWidget();
    // With no focus anywhere the key goes to FormValmedo itself.
    QTest::keyClick(target ? target : FormValmedo, key, modifiers);
}

QStringList TabWalk(QWidget *from, int presses, bool back)
{
    from->setFocus();
    QStringList walk;
    for (int i = 0; i < presses; ++i) {
        KeyToDesk(Qt::Key_Tab, back ? Qt::ShiftModifier : Qt::NoModifier);
        QWidget *focused = QApplication::focusWidget();
        // Each press adds one entry, and an empty name means no control has the focus; three
        // presses give a list of three.
        walk << (focused ? focused->objectName() : QString());
    }
    return walk;
}

void AddCustomerByKeys(ModalAnswers &answers, const CustomerRecord &customer)
{
    answers.add(On<TFormCustomerNew>([customer](TFormCustomerNew *form) {
        // The check runs inside the dialog, so a proposed number that differs from customer.number
        // fails the test.
        QCOMPARE_EQ(form->Int64EditCustomer->Value(), customer.number);
        form->Fill(customer);
        form->ButtonOk->click();
    }));
    ActivateDesk();
    // F5 goes to the customer page and F2 opens the new-customer dialog that the queued answer
    // fills.
    KeyToDesk(Qt::Key_F5);
    KeyToDesk(Qt::Key_F2);
}

void AddVideoByKeys(ModalAnswers &answers, const VideoEntry &video)
{
    answers.add(On<TFormVideoNew>([video](TFormVideoNew *form) {
        QCOMPARE_EQ(form->Int64EditVideo->Value(), video.number);
        form->EditTitle->setText(video.title);
        form->ComboBoxMedium->setCurrentText(video.medium);
        form->ComboBoxDirection->setCurrentText(video.direction);
        // The price is typed by keys so that the currency edit handles input such as "499,90" as
        // it would from a person.
        form->CurrencyEditPrice->setFocus();
        form->CurrencyEditPrice->selectAll();
        QTest::keyClicks(form->CurrencyEditPrice, video.price);
        form->ButtonOk->click();
    }));
    ActivateDesk();
    KeyToDesk(Qt::Key_F6);
    KeyToDesk(Qt::Key_F3);
}

namespace {

// The edit dialog of `Form` opened by Enter on the number typed into the page's find box.
template <class Form>
void EditByKeys(ModalAnswers &answers, Qt::Key page, TInt64Edit *findBox, qint64 number, const QString &box,
                const QString &text)
{
    answers.add(On<Form>([box, text](Form *form) {
        // `template` is needed because `form` depends on the template parameter Form.
        auto *edit = form->template findChild<QLineEdit *>(box);
        QVERIFY(edit);
        TypeOverText(edit, text);
        form->ButtonOk->click();
    }));
    ActivateDesk();
    KeyToDesk(page);
    // The number goes into the page's find box, and Return opens the edit dialog for that row.
    TypeOver(findBox, QString::number(number));
    KeyToDesk(Qt::Key_Return);
}

} // namespace

void EditCustomerByKeys(ModalAnswers &answers, qint64 customer, const QString &box, const QString &text)
{
    EditByKeys<TFormCustomerEdit>(answers, Qt::Key_F5, FormValmedo->customerPage()->Int64EditCustomerCustomer,
                                  customer, box, text);
}

void EditVideoByKeys(ModalAnswers &answers, qint64 video, const QString &box, const QString &text)
{
    EditByKeys<TFormVideoEdit>(answers, Qt::Key_F6, FormValmedo->videoPage()->Int64EditVideoVideo, video, box, text);
}

void LendByKeys(ModalAnswers &answers, qint64 customer, const QList<LentVideo> &videos, bool print,
                QString *amount, const QList<Answer> &then)
{
    answers.add(LendDialog([videos](TFormLend *form) {
        for (const LentVideo &lent : videos) {
            Scan(form, QByteArray::number(lent.video).constData());
            // One Return per day, so a video with days 3 gets three Returns after its scan.
            for (int day = 0; day < lent.days; ++day)
                KeyTo(form, Qt::Key_Return);
        }
        // Keypad plus ends the basket and leads to the recapitulation answered next.
        KeyTo(form, Qt::Key_Plus, Qt::KeypadModifier);
    }));
    answers.add(On<TFormRecapitulationLend>([print, amount](TFormRecapitulationLend *form) {
        // The amount is read before the confirm button closes the recapitulation.
        if (amount)
            *amount = form->LabelRecapitulation->text();
        form->CheckBoxOriginal->setChecked(print);
        form->BitBtnLend->click();
    }));
    // The extra answers go after the recapitulation's, in the order their windows appear.
    for (const Answer &answer : then)
        answers.add(answer);
    ActivateDesk();
    KeyToDesk(Qt::Key_F7);
    TypeOver(FormValmedo->lendPage()->Int64EditLendCustomer, QString::number(customer));
    KeyToDesk(Qt::Key_Return);
}

void ReturnByKeys(ModalAnswers &answers, qint64 video, bool all, bool print, QString *amount,
                  const QList<Answer> &then)
{
    QList<KeyPress> keys;
    if (all)
        keys << KeyPress{Qt::Key_Space, Qt::NoModifier};
    keys << KeyPress{Qt::Key_Plus, Qt::KeypadModifier};
    answers.add(BackDialog({}, keys));
    answers.add(On<TFormRecapitulationBack>([print, amount](TFormRecapitulationBack *form) {
        if (amount)
            *amount = form->LabelRecapitulation->text();
        form->CheckBoxOriginal->setChecked(print);
        form->BitBtnBack->click();
    }));
    for (const Answer &answer : then)
        answers.add(answer);
    ActivateDesk();
    KeyToDesk(Qt::Key_F8);
    TypeOver(FormValmedo->backPage()->Int64EditBackVideo, QString::number(video));
    KeyToDesk(Qt::Key_Return);
}

void RefreshDesk()
{
    FormValmedo->findChild<QToolButton *>(QStringLiteral("SpeedButtonRefresh"))->click();
}

QStringList DeskLogTexts()
{
    QStringList texts;
    for (const QString &line : FormValmedo->log()->Lines())
        texts << line.section(QLatin1Char(' '), 2);
    return texts;
}

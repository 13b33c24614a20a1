/*
 * Builds the dialog for receipt printing settings: four multi-line fields (address, header, info,
 * addendum), each capped at its own line count, plus tick boxes and radio choices for what to
 * print, whether and how receipts print, and the paper format. The widget properties listed in the
 * constructor are handed to the stored-dialog base, and RestoreStoredValues and the buttons'
 * restore callback reload them. The line caps are enforced on two paths. Key presses reach
 * eventFilter, which asks MemoKeyDown and MemoKeyPress whether to swallow a key. Every text change
 * runs MemoChange, which cuts off lines past the cap, so text arriving another way, such as a
 * paste, is trimmed too.
 */
#include "core/USetupPrint.h"

#include "core/NamedWidget.h"
#include "core/Texts.h"
#include "core/controls/RadioGroup.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextBlock>
#include <QVBoxLayout>

// Set when start-up creates the dialog and set back to null when start-up frees its windows, so it
// is null outside that span.
TFormSetupPrint *FormSetupPrint = nullptr;

namespace {

QGroupBox *Group(QWidget *parent, const char *name, const QString &caption)
{
    auto *group = Named<QGroupBox>(parent, name);
    group->setTitle(caption);
    return group;
}

// A memo in a group of its own, with a label before it and its line limit in "Tag".
QPlainTextEdit *MemoGroup(QWidget *parent, QBoxLayout *layout, const char *groupName,
                          const QString &caption, const QString &label, const char *name, int limit)
{
    QGroupBox *group = Group(parent, groupName, caption);
    auto *row = new QHBoxLayout(group);
    auto *text = new QLabel(label, group);
    text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    text->setMinimumWidth(60);
    row->addWidget(text);
    auto *memo = Named<QPlainTextEdit>(group, name);
    memo->setLineWrapMode(QPlainTextEdit::NoWrap); // a line is a paragraph
    memo->setTabChangesFocus(true);
    // MemoLineLimit reads the cap from here. A memo without this property would read a limit of 0,
    // since an invalid QVariant converts to 0.
    memo->setProperty("Tag", limit);
    memo->setMinimumWidth(300);
    // Sizes the box to show exactly `limit` lines. For example, a line spacing of 16 with a limit
    // of 6 gives 16 * 6 + 12 = 108 pixels.
    memo->setFixedHeight(memo->fontMetrics().lineSpacing() * limit + 12);
    row->addWidget(memo, 1);
    layout->addWidget(group);
    return memo;
}

} // namespace

// The stored keys name widgets by the object names given below, so renaming a widget means
// renaming its key here as well.
TFormSetupPrint::TFormSetupPrint(QWidget *parent)
    : TStoredDialog(QStringLiteral("SetupPrint"),
                    {QStringLiteral("MemoAddress.Lines"),
                     QStringLiteral("MemoTitle.Lines"),
                     QStringLiteral("MemoInfo.Lines"),
                     QStringLiteral("MemoAddition.Lines"),
                     QStringLiteral("CheckBoxVoucher.Checked"),
                     QStringLiteral("CheckBoxDate.Checked"),
                     QStringLiteral("CheckBoxDateTax.Checked"),
                     QStringLiteral("CheckBoxOriginal.Checked"),
                     QStringLiteral("CheckBoxCopy.Checked"),
                     QStringLiteral("RadioButtonManual.Checked"),
                     QStringLiteral("RadioButtonAuto.Checked"),
                     QStringLiteral("CheckBoxExtra.Checked"),
                     QStringLiteral("RadioButtonA4.Checked"),
                     QStringLiteral("RadioButtonA5.Checked")},
                    false, parent)
{
    setObjectName(QStringLiteral("FormSetupPrint"));
    setWindowTitle(QStringLiteral(" Nastavení tisku dokladů"));
    auto *layout = new QVBoxLayout(this);
    auto *columns = new QHBoxLayout;
    layout->addLayout(columns);

    auto *texts = new QVBoxLayout;
    columns->addLayout(texts, 1);
    MemoAddress = MemoGroup(this, texts, "GroupBoxAddress", QStringLiteral("Adresa na dokladu:"),
                            QStringLiteral("Adresa:"), "MemoAddress", 6);
    MemoTitle = MemoGroup(this, texts, "GroupBoxTitle", QStringLiteral("Záhlaví prodejního dokladu"),
                          QStringLiteral("Záhlaví:"), "MemoTitle", 4);
    {
        QFont font = MemoTitle->font();
        font.setBold(true);
        font.setPointSizeF(font.pointSizeF() * 1.5);
        MemoTitle->setFont(font);
        // The title font is 1.5 times larger than the font MemoGroup measured, so the height must
        // be worked out again from the new font. The 4 repeats the limit given to MemoGroup.
        MemoTitle->setFixedHeight(QFontMetrics(font).lineSpacing() * 4 + 12);
        QTextOption option = MemoTitle->document()->defaultTextOption();
        option.setAlignment(Qt::AlignHCenter);
        MemoTitle->document()->setDefaultTextOption(option);
    }
    MemoInfo = MemoGroup(this, texts, "GroupBoxInfo", QStringLiteral("Info na dokladu:"),
                         QStringLiteral("Info:"), "MemoInfo", 6);
    MemoAddition = MemoGroup(this, texts, "GroupBoxAddition", QStringLiteral("Dodatek k prodejnímu dokladu"),
                             QStringLiteral("Dodatek:"), "MemoAddition", 4);

    auto *choices = new QVBoxLayout;
    columns->addLayout(choices);
    {
        QGroupBox *group = Group(this, "GroupBoxPrint", QStringLiteral("Tisknout"));
        auto *column = new QVBoxLayout(group);
        CheckBoxVoucher = Named<QCheckBox>(group, "CheckBoxVoucher", QStringLiteral("Číslo dokladu"));
        CheckBoxDate = Named<QCheckBox>(group, "CheckBoxDate", QStringLiteral("Datum vystavení dokladu"));
        CheckBoxDateTax = Named<QCheckBox>(group, "CheckBoxDateTax", QStringLiteral("Datum zdanitelného plnění"));
        for (QCheckBox *box : {CheckBoxVoucher, CheckBoxDate, CheckBoxDateTax}) {
            box->setChecked(true);
            column->addWidget(box);
        }
        choices->addWidget(group);
    }
    {
        QGroupBox *group = Group(this, "GroupBoxReceipts", QStringLiteral("Tisk dokladů"));
        auto *column = new QVBoxLayout(group);
        CheckBoxOriginal = Named<QCheckBox>(group, "CheckBoxOriginal", QStringLiteral("Tisknout doklad"));
        CheckBoxCopy = Named<QCheckBox>(group, "CheckBoxCopy", QStringLiteral("Včetně kopie"));
        // Starts disabled. CheckBoxOriginalClick enables it once the original box is ticked,
        // whether by a click, a restore or FormActivate.
        CheckBoxCopy->setEnabled(false);
        RadioButtonManual = Named<QRadioButton>(group, "RadioButtonManual", QStringLiteral("Manuální tisk dokladů"));
        RadioButtonAuto = Named<QRadioButton>(group, "RadioButtonAuto", QStringLiteral("Automatický tisk"));
        // These are defaults only; a restore of stored values overrides them.
        RadioButtonManual->setChecked(true);
        UseRadioGroupKeys({RadioButtonManual, RadioButtonAuto});
        CheckBoxExtra = Named<QCheckBox>(group, "CheckBoxExtra",
                                         QStringLiteral("Není-li doplatek, netisknout doklad o vrácení"));
        for (QWidget *w : std::initializer_list<QWidget *>{CheckBoxOriginal, CheckBoxCopy, RadioButtonManual,
                                                           RadioButtonAuto, CheckBoxExtra})
            column->addWidget(w);
        choices->addWidget(group);
    }
    {
        QGroupBox *group = Group(this, "GroupBoxFormat", QStringLiteral("Formáty prodejních dokladů"));
        auto *column = new QVBoxLayout(group);
        RadioButtonA4 = Named<QRadioButton>(group, "RadioButtonA4", QStringLiteral("Formát A4"));
        RadioButtonA5 = Named<QRadioButton>(group, "RadioButtonA5",
                                            QStringLiteral("Automatická volba (do 10 položek A5, jinak A4)"));
        RadioButtonA5->setChecked(true);
        UseRadioGroupKeys({RadioButtonA4, RadioButtonA5});
        column->addWidget(RadioButtonA4);
        column->addWidget(RadioButtonA5);
        choices->addWidget(group);
    }
    choices->addStretch(1);

    // The callback reloads the stored values into the widgets.
    AddButtons(layout, true, [this] { FormStorage.Restore(); });

    // toggled, so that the copy box also follows a tick set by a restore.
    connect(CheckBoxOriginal, &QCheckBox::toggled, this, &TFormSetupPrint::CheckBoxOriginalClick);
    connect(CheckBoxVoucher, &QCheckBox::toggled, this, &TFormSetupPrint::CheckBoxOriginalClick);
    for (QPlainTextEdit *memo : {MemoAddress, MemoTitle, MemoInfo, MemoAddition}) {
        // Each lambda captures its own memo, so MemoChange reads that memo's own limit.
        connect(memo, &QPlainTextEdit::textChanged, this, [this, memo] { MemoChange(memo); });
        // The filter lets the dialog see each key press before the memo handles it.
        memo->installEventFilter(this);
    }
}

// Start-up calls this right after constructing the dialog, so stored settings replace the defaults
// set in the constructor.
void TFormSetupPrint::RestoreStoredValues()
{
    FormStorage.Restore();
}

bool TFormSetupPrint::eventFilter(QObject *watched, QEvent *event)
{
    auto *memo = qobject_cast<QPlainTextEdit *>(watched);
    // Only key presses on the memos are examined; all other events go to the base handler
    // unchanged.
    if (!memo || event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    auto *keyEvent = static_cast<QKeyEvent *>(event);
    int key = keyEvent->key();
    MemoKeyDown(memo, key);
    // MemoKeyDown set the key to 0 to block it. Returning true consumes the event, so the memo
    // never moves the caret.
    if (key == 0)
        return true;
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // A carriage return passed by reference. MemoKeyPress nulls it when the memo is already
        // full, and the Enter is then dropped.
        QChar character(13);
        MemoKeyPress(memo, character);
        if (character.isNull())
            return true;
        // Every Enter starts a new line, also Shift+Enter (which would otherwise break
        // the line inside one paragraph, out of the limit's sight).
        QTextCursor cursor = memo->textCursor();
        // The removal and the new block form one edit, so a single undo takes back the whole
        // Enter.
        cursor.beginEditBlock();
        // An Enter typed over a selection replaces that selection, as ordinary typing would.
        cursor.removeSelectedText();
        cursor.insertBlock();
        cursor.endEditBlock();
        memo->setTextCursor(cursor);
        memo->ensureCursorVisible();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

int TFormSetupPrint::MemoLineCount(const QPlainTextEdit *memo)
{
    return int(MemoLines(memo->toPlainText()).size());
}

int TFormSetupPrint::MemoLineLimit(const QPlainTextEdit *memo)
{
    return memo->property("Tag").toInt();
}

void TFormSetupPrint::FormActivate()
{
    // Brings the copy box back in line with the original box whenever the dialog is activated.
    CheckBoxOriginalClick();
}

void TFormSetupPrint::CheckBoxOriginalClick()
{
    CheckBoxCopy->setEnabled(CheckBoxOriginal->isChecked());
    // The copy's tick follows the original's, so unticking the original also clears and locks the
    // copy.
    CheckBoxCopy->setChecked(CheckBoxOriginal->isChecked());
}

void TFormSetupPrint::MemoChange(QPlainTextEdit *memo)
{
    // Runs after every change, including its own removal below. Once the text is within the limit,
    // the early return ends the chain.
    const int limit = MemoLineLimit(memo);
    if (MemoLineCount(memo) <= limit)
        return;
    // Every line from index `limit` on goes in one edit: the line break after the last
    // allowed line stays, as it would after deleting those lines one by one.
    QTextCursor cursor(memo->document());
    // Block numbers start at 0, so block `limit` is the first line too many. With a limit of 4 and
    // 6 lines, blocks 4 and 5 are cut.
    cursor.setPosition(memo->document()->findBlockByNumber(limit).position());
    cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
}

void TFormSetupPrint::MemoKeyDown(QPlainTextEdit *memo, int &key)
{
    // Block numbers start at 0, so with a limit of 6 the last allowed block is 5.
    const int lastLine = MemoLineLimit(memo) - 1;
    const QTextCursor cursor = memo->textCursor();
    switch (key) {
    // Page Down is always blocked, because it could carry the caret past the visible, limited
    // lines.
    case Qt::Key_PageDown:
        key = 0;
        break;
    case Qt::Key_Down:
        // The check uses >= so that Down is also blocked on any block past the limit, not only on
        // the last allowed one.
        if (cursor.blockNumber() >= lastLine)
            key = 0;
        break;
    case Qt::Key_Right:
        // A block's length counts its trailing separator, so length - 1 is the position after the
        // last character. Right there would step into the block after the limit.
        if (cursor.blockNumber() == lastLine && cursor.positionInBlock() == cursor.block().length() - 1)
            key = 0;
        break;
    default:
        break;
    }
}

void TFormSetupPrint::MemoKeyPress(QPlainTextEdit *memo, QChar &key)
{
    // The check uses >= because Enter adds one line. With a limit of 4 and 4 lines already
    // present, it would make 5, so the character is nulled.
    if (key == QChar(13) && MemoLineCount(memo) >= MemoLineLimit(memo))
        key = QChar();
}

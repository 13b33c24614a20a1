/*
 * Edits, applies, loads and saves a free-text SQL filter over a browse query. When the program
 * shows the dialog, the memo is filled from the query's current WHERE part. Apply turns the memo
 * text into a WHERE part, applies it, then runs the optional count refresh. Open and Save move the
 * text to and from .txt files through two file dialogs made once in the constructor. Apply, Open
 * and Save run inside RunReported, while Clear only empties the memo and leaves the query as it
 * is.
 */
#include "catalogue/UFilter.h"

#include "catalogue/FilterRules.h"
#include "catalogue/FilterStore.h"
#include "core/DialogButton.h"
#include "core/FileDialog.h"
#include "core/Messages.h"
#include "core/Modal.h"
#include "core/RunGlobals.h"
#include "core/RunReported.h"
#include "core/database/BrowseQuery.h"
#include "core/database/DataSetRoutines.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {

// The button is parented to `parent`, so it outlives the layout it is first added to.
QPushButton *addButton(QWidget *parent, QBoxLayout *layout, const QString &name, const QString &caption)
{
    auto *button = new TDialogButton(caption, parent);
    button->setObjectName(name);
    layout->addWidget(button);
    return button;
}

TFileDialog *filterFileDialog(QWidget *parent, const QString &name, const QString &title,
                              QFileDialog::AcceptMode mode)
{
    auto *dialog = new TFileDialog(parent, name, title, mode);
    dialog->setNameFilter(QStringLiteral("Filtr (*.txt)"));
    dialog->setDefaultSuffix(QStringLiteral("txt"));
    // Captures the mode by value and tells FilterFileRefusal whether the path is for saving.
    dialog->setRefusal([mode](const QString &path) { return FilterFileRefusal(path, mode == QFileDialog::AcceptSave); });
    return dialog;
}

} // namespace

TFormFilter::TFormFilter(BrowseQuery &filterQuery, std::function<void()> refreshCounts, QWidget *parent)
    : QDialog(parent), m_query(filterQuery), m_refreshCounts(std::move(refreshCounts))
{
    setObjectName(QStringLiteral("FormFilter"));
    setWindowTitle(QStringLiteral(" Filtr"));
    auto *layout = new QHBoxLayout(this);
    createMemo();
    layout->addWidget(SQLMemo, 1);
    createButtons();
    auto *buttons = new QVBoxLayout;
    for (QPushButton *button : {ButtonApply, ButtonClear, ButtonOpen, ButtonSave})
        buttons->addWidget(button);
    buttons->addStretch(1);
    buttons->addWidget(ButtonClose);
    layout->addLayout(buttons);
    createFileDialogs();
    resize(560, 280);
}

void TFormFilter::createMemo()
{
    SQLMemo = new QPlainTextEdit(this);
    SQLMemo->setObjectName(QStringLiteral("SQLMemo"));
    // Lines as typed, scrolled sideways rather than wrapped.
    SQLMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
    SQLMemo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    SQLMemo->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // Tab goes on to the buttons, as in the desk's other dialogs.
    SQLMemo->setTabChangesFocus(true);
}

void TFormFilter::createButtons()
{
    // Deleting a layout leaves its widgets alone, so the buttons survive the delete below, still
    // owned by the dialog.
    auto *column = new QVBoxLayout; // only to make the buttons; the constructor places them
    ButtonApply = addButton(this, column, QStringLiteral("ButtonApply"), QStringLiteral("Použít"));
    ButtonClear = addButton(this, column, QStringLiteral("ButtonClear"), QStringLiteral("Vymazat"));
    ButtonOpen = addButton(this, column, QStringLiteral("ButtonOpen"), QStringLiteral("Otevřít..."));
    ButtonSave = addButton(this, column, QStringLiteral("ButtonSave"), QStringLiteral("Uložit..."));
    ButtonClose = addButton(this, column, QStringLiteral("ButtonClose"), QStringLiteral("Zavřít"));
    delete column;
    // Clear is the only action not wrapped in RunReported, since it only empties the memo.
    connect(ButtonApply, &QPushButton::clicked, this, [this] { RunReported([this] { ButtonApplyClick(); }); });
    connect(ButtonClear, &QPushButton::clicked, this, [this] { ButtonClearClick(); });
    connect(ButtonOpen, &QPushButton::clicked, this, [this] { RunReported([this] { ButtonOpenClick(); }); });
    connect(ButtonSave, &QPushButton::clicked, this, [this] { RunReported([this] { ButtonSaveClick(); }); });
    connect(ButtonClose, &QPushButton::clicked, this, &QDialog::reject); // Esc too
}

void TFormFilter::createFileDialogs()
{
    OpenDialog = filterFileDialog(this, QStringLiteral("OpenDialog"), QStringLiteral("Otevřít Filtr"),
                                  QFileDialog::AcceptOpen);
    SaveDialog = filterFileDialog(this, QStringLiteral("SaveDialog"), QStringLiteral("Uložit Filtr"),
                                  QFileDialog::AcceptSave);
}

void TFormFilter::showEvent(QShowEvent *event)
{
    // A spontaneous show, such as a restore from the window system, keeps the text being edited
    // instead of reloading it from the query.
    if (!event->spontaneous())
        FormShow();
    QDialog::showEvent(event);
}

void TFormFilter::FormShow()
{
    SQLMemo->setPlainText(m_query.wherePart());
    SQLMemo->setFocus();
}

void TFormFilter::ButtonApplyClick()
{
    FreeFilterOutcome outcome;
    {
        // Scoped so the hourglass ends before any warning is shown.
        HourGlass hourGlass;
        outcome = ApplyFreeFilter(m_query, FilterWherePart(SQLMemo->toPlainText()));
    }
    // A failed filter warns with the detail, but the count refresh below still runs.
    if (!outcome.applied)
        ShowWarning(false, QStringLiteral("Chyba při filtrování databáze..."), outcome.detail);
    if (m_refreshCounts) {
        HourGlass hourGlass;
        m_refreshCounts();
    }
}

void TFormFilter::ButtonClearClick()
{
    SQLMemo->clear();
}

void TFormFilter::ButtonOpenClick()
{
    const QString path = ChooseFile(*OpenDialog, ProgramDir(), {}, QStringLiteral("Soubor filtru nelze otevřít..."));
    // An empty path ends with the memo unchanged.
    if (path.isEmpty())
        return;
    const FilterFileRead read = ReadFilterFile(path);
    // A non-empty refusal means nothing was read, and the memo keeps its current text.
    if (!read.refusal.isEmpty()) {
        ShowWarning(false, QStringLiteral("Soubor filtru nelze otevřít..."), read.refusal);
        return;
    }
    SQLMemo->setPlainText(read.text);
}

void TFormFilter::ButtonSaveClick()
{
    const QString path = ChooseFile(*SaveDialog, ProgramDir(), QStringLiteral("*.txt"),
                                    QStringLiteral("Soubor filtru nelze uložit..."));
    if (path.isEmpty())
        return;
    // An empty refusal means the file was written.
    const QString refusal = WriteFilterFile(path, SQLMemo->toPlainText());
    if (!refusal.isEmpty())
        ShowWarning(false, QStringLiteral("Soubor filtru nelze uložit..."), refusal);
}

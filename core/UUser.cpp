/*
 * The users window keeps a BrowseQuery over tab_uzivatel, sorted by the current server dialect's
 * text order of UZIVATEL, and shows it in a TRxDBGridEx whose right columns are Boolean fields.
 * Add, Edit and Delete open modal forms and then run INSERT, UPDATE or DELETE through runStatement
 * under the frame's savepoint. After a statement succeeds, the list is requeried and relocated on
 * the touched key, or on the prior row after a delete. A left press inside a right's check box, or
 * Space on its cell, goes to ToggleRight, which flips that column in the database. RefuseLastAdmin
 * blocks both removing and un-righting the last ADMIN holder.
 */
#include "core/UUser.h"

#include "core/database/BrowseQuery.h"
#include "core/database/Commands.h"
#include "core/database/DataSetRoutines.h"
#include "core/database/Database.h"
#include "core/DialogButton.h"
#include "core/database/Errors.h"
#include "core/Grids.h"
#include "core/Messages.h"
#include "core/Modal.h"
#include "core/RunGlobals.h"
#include "core/Texts.h"
#include "core/database/SqlDialect.h"
#include "core/database/SqlServer.h"
#include "core/UUserEdit.h"
#include "core/UUserNew.h"
#include "core/RunReported.h"
#include "core/TransactionFrame.h"
#include "core/controls/RxDBGridEx.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>

// Set at the end of the constructor; the destructor clears it only while it still points at that
// window.
TFormUser *FormUser = nullptr;

namespace {

// The grid's columns are the query's fields: the key stands at the indicator's place and
// the password has no visible column, so the hit test finds the field of a column.
const int ColumnKey = 0;
const int ColumnUser = 1;
const int ColumnPassword = 2;
// Right i of UserRightColumns() sits in grid column 3 + i, after the key, the user and the
// password.
const int FirstRightColumn = 3;

// Indexed in step with UserRightColumns(), so both lists must keep the same order, and that list
// may hold no more entries than these nine titles.
const char *const RightTitles[] = {
    "Zákazník Editace", "Zákazník Historie", "Zákazník Odebrat", "Video Editace",
    "Video Historie", "Video Odebrat", "Nastavení", "Special", "Admin",
};

// Compared with upper-cased field names, so a right that is clicked or keyed matches it whatever
// case the grid reports.
const QString AdminRight = QStringLiteral("ADMIN");

// The button is parented, so Qt owns it.
QPushButton *addButton(QWidget *parent, const QString &name, const QString &caption)
{
    auto *button = new TDialogButton(caption, parent);
    button->setObjectName(name);
    return button;
}

// The statements of the window run under the frame's savepoint; a failure is dropped
// (the list is then not re-read) and false returned.
bool runStatement(const std::function<void()> &statement)
{
    // Only EDatabaseError is caught; any other exception reaches the caller's RunReported.
    try {
        FrameStatement(statement);
        return true;
    } catch (const EDatabaseError &) {
        return false;
    }
}

} // namespace

TFormUser::TFormUser(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FormUser"));
    setWindowTitle(QStringLiteral(" Uživatelé a hesla"));

    // Parented to the dialog; the destructor closes it explicitly.
    ADOQueryUser = new BrowseQuery(this);
    ADOQueryUser->setObjectName(QStringLiteral("ADOQueryUser"));
    ADOQueryUser->setSql({QStringLiteral("SELECT * FROM tab_uzivatel"),
                          QStringLiteral("ORDER BY ")
                              + CurrentServer()->dialect().textOrder(QStringLiteral("UZIVATEL"))});
    // Boolean fields are what the header's check boxes stand on.
    for (const QString &right : UserRightColumns())
        ADOQueryUser->setFieldKind(right, FieldKind::Boolean);
    ADOQueryUser->setDisplayLabel(QStringLiteral("UZIVATEL"), QStringLiteral("Uživatel"));
    for (int i = 0; i < UserRightColumns().size(); ++i)
        ADOQueryUser->setDisplayLabel(UserRightColumns().at(i), QString::fromUtf8(RightTitles[i]));

    auto *layout = new QVBoxLayout(this);
    GroupBoxUser = new QGroupBox(QStringLiteral("Uživatelé a jejich práva"), this);
    GroupBoxUser->setObjectName(QStringLiteral("GroupBoxUser"));
    auto *groupLayout = new QVBoxLayout(GroupBoxUser);

    RxDBGridEx = new TRxDBGridEx(GroupBoxUser);
    RxDBGridEx->setObjectName(QStringLiteral("RxDBGridEx"));
    RxDBGridEx->SetTitleHeight(32);
    RxDBGridEx->SetRowSelect(true);
    RxDBGridEx->setModel(ADOQueryUser);
    // Only the right columns get centred titles.
    for (int i = 0; i < UserRightColumns().size(); ++i)
        RxDBGridEx->SetColumnTitleAlignment(FirstRightColumn + i, Qt::AlignHCenter);
    groupLayout->addWidget(RxDBGridEx);

    auto *buttons = new QHBoxLayout;
    ButtonAdd = addButton(GroupBoxUser, QStringLiteral("ButtonAdd"), QStringLiteral("Přidat"));
    // Enter in the window presses Add.
    ButtonAdd->setDefault(true);
    ButtonEdit = addButton(GroupBoxUser, QStringLiteral("ButtonEdit"), QStringLiteral("Editovat"));
    ButtonDelete = addButton(GroupBoxUser, QStringLiteral("ButtonDelete"), QStringLiteral("Odebrat"));
    buttons->addWidget(ButtonAdd);
    buttons->addWidget(ButtonEdit);
    buttons->addWidget(ButtonDelete);
    buttons->addStretch(1);
    groupLayout->addLayout(buttons);
    layout->addWidget(GroupBoxUser);

    auto *closing = new QHBoxLayout;
    closing->addStretch(1);
    ButtonOk = addButton(this, QStringLiteral("ButtonOk"), QStringLiteral("Ok"));
    ButtonClose = addButton(this, QStringLiteral("ButtonClose"), QStringLiteral("Storno"));
    closing->addWidget(ButtonOk);
    closing->addWidget(ButtonClose);
    layout->addLayout(closing);

    // Each handler runs inside RunReported, so a thrown error is reported instead of escaping the
    // slot.
    connect(ButtonAdd, &QPushButton::clicked, this, [this] { RunReported([this] { ButtonAddClick(); }); });
    connect(ButtonEdit, &QPushButton::clicked, this, [this] { RunReported([this] { ButtonEditClick(); }); });
    connect(ButtonDelete, &QPushButton::clicked, this,
            [this] { RunReported([this] { ButtonDeleteClick(); }); });
    connect(ButtonOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(ButtonClose, &QPushButton::clicked, this, &QDialog::reject);
    // The grid calls this after making the pressed row current, so ToggleRight acts on the row
    // that was clicked.
    RxDBGridEx->OnMouseDown = [this](TRxDBGridEx *grid, QMouseEvent *event) {
        RunReported([&] { RxDBGridPlusMouseDown(grid, event); });
    };
    // Space on a right's cell switches it as a press in its box does.
    RxDBGridEx->OnCheckBoxKey = [this](TRxDBGridEx *, const QString &field) {
        // Upper-cased to match UserRightColumns() and AdminRight.
        RunReported([&] { ToggleRight(field.toUpper()); });
    };
    auto dataChange = [this] { RunReported([this] { DataSourceUserDataChange(); }); };
    // Both a row change and a full reset re-evaluate the buttons.
    connect(ADOQueryUser, &DataSet::currentRowChanged, this, dataChange);
    connect(ADOQueryUser, &QAbstractItemModel::modelReset, this, dataChange);

    resize(680, 300);
    FormUser = this;
}

TFormUser::~TFormUser()
{
    // The query is closed while the dialog and its grid still exist.
    ADOQueryUser->close();
    // A newer window that has already registered itself keeps its pointer.
    if (FormUser == this)
        FormUser = nullptr;
}

// The logged-in user as the login statement bound the typed name (without trailing
// blanks), so that it matches the user's row.
QString TFormUser::LoggedInUser()
{
    return TrimmedRight(UserName());
}

void TFormUser::OpenOn(const QString &user)
{
    ADOQueryUser->open();
    // The columns exist once the fields are known.
    RxDBGridEx->setColumnHidden(ColumnKey, true);
    RxDBGridEx->setColumnHidden(ColumnPassword, true);
    RxDBGridEx->setColumnWidth(ColumnUser, 126);
    // 49 pixels, or wider where a title's word would not fit in the desk's font.
    for (int i = 0; i < UserRightColumns().size(); ++i)
        RxDBGridEx->setColumnWidth(FirstRightColumn + i,
                                   qMax(49, RxDBGridEx->ColumnTitleWidth(FirstRightColumn + i)));
    // When no row matches, the current row stays where open() left it.
    ADOQueryUser->locate(QStringLiteral("UZIVATEL"), user);
    // Called directly, so the buttons are right even if opening sent no signal.
    DataSourceUserDataChange();
}

void TFormUser::DataSourceUserDataChange()
{
    // The check asks the table itself, within the running transaction, not the query's loaded
    // rows.
    const bool rows = TableHasRecords(QStringLiteral("tab_uzivatel"));
    ButtonEdit->setEnabled(rows);
    ButtonDelete->setEnabled(rows);
}

void TFormUser::ButtonAddClick()
{
    TFormUserNew form(this);
    // Cancel runs no statement and leaves the list as it is.
    if (ExecModal(&form) != QDialog::Accepted)
        return;
    QVariant id;
    const bool done = runStatement([&] {
        // RETURNING hands back the new key, so the list can land on the new row.
        SetCommand(QStringLiteral("INSERT INTO tab_uzivatel (UZIVATEL,HESLO) VALUES (:UZIVATEL,:HESLO) "
                                  "RETURNING ID_UZIVATEL"));
        SetCommandParam(QStringLiteral("UZIVATEL"), form.EditUser->text());
        SetCommandParam(QStringLiteral("HESLO"), form.EditPass->text());
        id = ExecCommandValue();
    });
    // On failure the savepoint has undone the insert and the list is not reread.
    if (done)
        RequeryLocate(*ADOQueryUser, id.toInt());
}

void TFormUser::ButtonEditClick()
{
    const QString user = ADOQueryUser->value(QStringLiteral("UZIVATEL")).toString();
    // An exact, case-sensitive match on "sa"; the form never opens for it.
    if (user == QLatin1String("sa")) {
        ShowInformation(QStringLiteral("Tohoto uživatele nelze editovat..."),
                        QStringLiteral("Uživatele [sa] nelze editovat..."), true, RxDBGridEx);
        return;
    }
    const int key = ADOQueryUser->value(QStringLiteral("ID_UZIVATEL")).toInt();
    // The form receives the key and the current name.
    TFormUserEdit form(key, user, this);
    if (ExecModal(&form) != QDialog::Accepted)
        return;
    const bool done = runStatement([&] {
        SetCommand(QStringLiteral("UPDATE tab_uzivatel SET UZIVATEL=:UZIVATEL,HESLO=:HESLO "
                                  "WHERE ID_UZIVATEL=:ID_UZIVATEL"));
        SetCommandParam(QStringLiteral("ID_UZIVATEL"), key);
        SetCommandParam(QStringLiteral("UZIVATEL"), form.EditUser->text());
        SetCommandParam(QStringLiteral("HESLO"), form.EditPass->text());
        ExecCommand();
    });
    if (done)
        RequeryLocate(*ADOQueryUser, key);
}

void TFormUser::ButtonDeleteClick()
{
    const QString user = ADOQueryUser->value(QStringLiteral("UZIVATEL")).toString();
    // LoggedInUser() is trimmed on the right, so it compares equal to the stored name.
    if (user == QLatin1String("sa") || user == LoggedInUser()) {
        ShowInformation(QStringLiteral("Tohoto uživatele nelze odebrat..."),
                        QStringLiteral("Uživatele [sa] a právě přihlášeného uživatele nelze odebrat..."),
                        true, RxDBGridEx);
        return;
    }
    // This only refuses when the current row holds ADMIN and no other user does.
    if (RefuseLastAdmin(QStringLiteral("Tohoto uživatele nelze odebrat...")))
        return;
    // Taken before the row is deleted, so the list has somewhere to land afterwards.
    const QVariant prior = GetPriorKey(*ADOQueryUser);
    const int key = ADOQueryUser->value(QStringLiteral("ID_UZIVATEL")).toInt();
    const bool done = runStatement([&] {
        SetCommand(QStringLiteral("DELETE FROM tab_uzivatel WHERE ID_UZIVATEL=:ID_UZIVATEL"));
        SetCommandParam(QStringLiteral("ID_UZIVATEL"), key);
        ExecCommand();
    });
    // Any database failure of the delete is reported with the "in use" message.
    if (!done) {
        ShowInformation(QStringLiteral("Uživatele nelze odebrat..."),
                        QStringLiteral("Uživatel je používán v databázi půjčky..."), true, RxDBGridEx);
        return;
    }
    RequeryLocate(*ADOQueryUser, prior);
}

void TFormUser::RxDBGridPlusMouseDown(TRxDBGridEx *grid, QMouseEvent *event)
{
    // Only the left button switches rights.
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint pos = event->position().toPoint();
    QString field;
    // On a hit, field receives the column's field name; presses outside a check box are ignored.
    if (!GridCheckBoxHit(grid, pos.x(), pos.y(), &field))
        return;
    ToggleRight(field.toUpper());
}

void TFormUser::ToggleRight(const QString &field)
{
    // The name is pasted into the statement: only the nine right columns pass.
    if (!UserRightColumns().contains(field) || ADOQueryUser->currentRow() < 0)
        return;
    // Only taking ADMIN away consults RefuseLastAdmin; granting it is never refused.
    if (field == AdminRight && ADOQueryUser->value(AdminRight).toBool()
        && RefuseLastAdmin(QStringLiteral("Toto právo nelze odebrat...")))
        return;
    const int key = ADOQueryUser->value(QStringLiteral("ID_UZIVATEL")).toInt();
    // 1-F, never a bitwise not: ~1 is -2 on both engines. A null right becomes granted.
    const bool done = runStatement([&] {
        // Worked values: 1 becomes 0, 0 becomes 1, and NULL becomes 1 - 0 = 1. The column name is
        // the whitelisted field.
        SetCommand(QStringLiteral("UPDATE tab_uzivatel SET %1=1-COALESCE(%1,0) "
                                  "WHERE ID_UZIVATEL=:ID_UZIVATEL").arg(field));
        SetCommandParam(QStringLiteral("ID_UZIVATEL"), key);
        ExecCommand();
    });
    // The list is reread on the same user, so the new value shows at once.
    if (done)
        RequeryLocate(*ADOQueryUser, key);
}

bool TFormUser::RefuseLastAdmin(const QString &text)
{
    // Users without ADMIN are never refused.
    if (!ADOQueryUser->value(AdminRight).toBool())
        return false;
    int holders = 0;
    // FrameStatement is called directly, so a failed count propagates to the caller instead of
    // being dropped.
    FrameStatement([&holders] {
        SetCommand(QStringLiteral("SELECT COUNT(*) FROM tab_uzivatel WHERE ADMIN=1"));
        holders = ExecCommandValue().toInt();
    });
    // The count includes the current row's user; with 2 holders the action is allowed, while with
    // 1 only this user holds the right.
    if (holders > 1)
        return false;
    // Nobody could manage the users any more.
    ShowInformation(text, QStringLiteral("Uživatel je posledním uživatelem s právem [Admin]..."),
                    true, RxDBGridEx);
    return true;
}

QDialog *CreateFormUser()
{
    // If OpenOn throws, the unique_ptr deletes the form; release() hands ownership to the caller.
    auto form = std::make_unique<TFormUser>();
    form->OpenOn(TFormUser::LoggedInUser());
    return form.release();
}

/*
 * Gives the main window's pages one shared desk. On construction it builds the grid pop-up menu
 * and connects its own Changed signal to answer, so each announce reaches the followers through
 * that signal. Followers are kept sorted by subject. A change runs those whose subject it names
 * and whose context still exists. The free functions reach the desk through FormValmedo and yield
 * null while there is none.
 */
#include "core/Desk.h"

#include "core/DeskLists.h"
#include "core/UValmedo.h"
#include "core/controls/RxDBGridEx.h"
#include "core/database/BrowseQuery.h"

#include <QMenu>
#include <QScopeGuard>
#include <algorithm>

TDesk::TDesk(QWidget *dialogParent)
    : QObject(dialogParent), m_dialogParent(dialogParent)
{
    createPopupMenu();
    // Without this connection announce would only emit Changed and no follower's answer would run.
    connect(this, &TDesk::Changed, this, &TDesk::answer);
}

void TDesk::createPopupMenu()
{
    PopupMenuRxDBGrid = new QMenu(m_dialogParent);
    PopupMenuRxDBGrid->setObjectName(QStringLiteral("PopupMenuRxDBGrid"));
    QMenu *columns = PopupMenuRxDBGrid->addMenu(QStringLiteral("Zobrazit sloupce"));
    columns->setObjectName(QStringLiteral("PopupItemColumns"));
    QAction *space = PopupMenuRxDBGrid->addSeparator();
    space->setObjectName(QStringLiteral("PopupItemSpaceOne"));
    const QList<std::pair<QString, QString>> options = {
        {QStringLiteral("PopupItemRowSelect"), QStringLiteral("Výběr reprezentuje celý řádek")},
        {QStringLiteral("PopupItemRowLines"), QStringLiteral("Zobrazit oddělovací čáry mezi řádky")},
        {QStringLiteral("PopupItemColumnLines"), QStringLiteral("Zobrazit oddělovací čáry mezi sloupci")},
        {QStringLiteral("PopupItemMultiSelect"), QStringLiteral("Vícenásobný výběr")},
    };
    // Each option is a checkable action named by its object name, which is how code elsewhere can
    // find it in the menu.
    for (const auto &[name, text] : options) {
        QAction *a = PopupMenuRxDBGrid->addAction(text);
        a->setObjectName(name);
        a->setCheckable(true);
    }
}

void TDesk::usePopupMenu(std::initializer_list<TRxDBGridEx *> grids) const
{
    for (TRxDBGridEx *grid : grids)
        grid->SetPopupMenu(PopupMenuRxDBGrid);
}

void TDesk::keepBasketsWhile(const std::function<void()> &reread)
{
    const BrowseQuery *list = m_customers ? m_customers->list() : nullptr;
    // Column 0 of the customer list's current row is taken as the customer id; with no list or no
    // current row the kept value is 0, not empty.
    m_keptBasketsOf = list && list->currentRow() >= 0 ? list->value(0).toLongLong() : 0;
    // The guard clears the kept customer even when reread throws, so keepsBasketOf is false again
    // afterwards.
    const auto release = qScopeGuard([this] { m_keptBasketsOf.reset(); });
    reread();
}

void TDesk::announce(DeskSubjects subjects, const QVariant &key)
{
    emit Changed(subjects, key);
}

void TDesk::follow(DeskSubject subject, QObject *context, std::function<void(const QVariant &)> answer)
{
    // Kept in the order of the subjects, each subject's answers in the order given.
    const auto after = std::upper_bound(m_answers.begin(), m_answers.end(), subject,
                                        [](DeskSubject s, const Answer &a) { return int(s) < int(a.subject); });
    m_answers.insert(after, Answer{subject, context, std::move(answer)});
}

void TDesk::answer(DeskSubjects subjects, const QVariant &key)
{
    const QList<Answer> answers = m_answers; // an answer may add or drop followers
    for (const Answer &a : answers)
        if (subjects.testFlag(a.subject) && a.context)
            a.run(key);
}

TDesk *MainDesk()
{
    // Null before the main window exists, so each caller below checks it.
    return FormValmedo ? FormValmedo->desk() : nullptr;
}

TCustomerList *MainCustomers()
{
    const TDesk *desk = MainDesk();
    return desk ? desk->customers() : nullptr;
}

TVideoList *MainVideos()
{
    const TDesk *desk = MainDesk();
    return desk ? desk->videos() : nullptr;
}

void UseDeskPopupMenu(std::initializer_list<TRxDBGridEx *> grids)
{
    if (const TDesk *desk = MainDesk())
        desk->usePopupMenu(grids);
}

/*
 * Implements the frame's side of a notebook page, plus helpers that reach the one main window
 * through the global FormValmedo and yield null while it does not exist. A page keeps its caption,
 * the name of its number field and its list query. It requeries that list on desk changes, makes
 * the hidden "Filtr..." label and links main-window actions to handlers.
 */
#include "core/ValmedoPage.h"

#include "core/Grids.h"
#include "core/RunReported.h"
#include "core/UValmedo.h"
#include "core/database/BrowseQuery.h"
#include "core/database/DataSetRoutines.h"

#include <QAction>
#include <QLabel>
#include <QStackedWidget>

QAction *WindowAction(ValmedoAction action)
{
    return FormValmedo ? FormValmedo->action(action) : nullptr;
}

void SelectAllInMainWindow()
{
    ActiveControlSelectAll(nullptr, FormValmedo);
}

QWidget *MainWindowFocus()
{
    return FormValmedo ? FormValmedo->focusWidget() : nullptr;
}

TValmedoPage::TValmedoPage(const QString &caption, const QString &objectName,
                           const QString &numberFieldName, QWidget *parent)
    : QWidget(parent), m_caption(caption), m_numberFieldName(numberFieldName)
{
    setObjectName(objectName);
}

QWidget *TValmedoPage::numberField() const
{
    // Searched by object name among all descendants on every call, so it stays null until a child
    // with that name exists.
    return findChild<QWidget *>(m_numberFieldName);
}

QString TValmedoPage::filterQueryText() const
{
    return m_listQuery ? m_listQuery->wherePart() : QString();
}

void TValmedoPage::requeryList()
{
    // Without a list query this does nothing.
    if (m_listQuery)
        RequeryLocate(*m_listQuery, QVariant());
}

void TValmedoPage::followDesk(DeskSubject subject, std::function<void(const QVariant &)> answer)
{
    TDesk *desk = MainDesk();
    // With no desk the subscription is skipped silently.
    if (!desk)
        return;
    if (!answer)
        answer = [this](const QVariant &) { requeryList(); };
    desk->follow(subject, this, std::move(answer));
}

void TValmedoPage::setFilterLabel(const QString &objectName)
{
    m_filterLabel = new QLabel(QStringLiteral("Filtr..."), this);
    m_filterLabel->setObjectName(objectName);
    m_filterLabel->setAutoFillBackground(true);
    m_filterLabel->setStyleSheet(QStringLiteral("color: white; background-color: #404040;"));
    // The label is created hidden.
    m_filterLabel->hide();
}

void TValmedoPage::connectActions(std::initializer_list<std::pair<ValmedoAction, std::function<void()>>> actions)
{
    for (const auto &[windowAction, handler] : actions) {
        // Actions are skipped while the main window does not exist. Each handler runs through
        // RunReported, so its errors are reported rather than leaving the signal.
        if (QAction *action = WindowAction(windowAction))
            connect(action, &QAction::triggered, this, [handler] { RunReported(handler); });
    }
}

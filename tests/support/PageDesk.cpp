/*
 * Gives tests a logged-in main window shown on one page, plus the keyboard, log, user and grid
 * helpers the page tests share. PageDesk keeps only the page's index. list, listed, current and
 * moveTo each look up that index in the notebook again and read the page's list query, so the
 * widget at that index must be a TValmedoPage. The free functions send keys the way a clerk would
 * (TypeText, PressOn, EnterIn), match the log's last line against a transaction pattern, add a
 * user through the command routines, and report which grid titles show cut.
 */
#include "support/PageDesk.h"

#include "core/Log.h"
#include "core/UValmedo.h"
#include "core/controls/RxDBGridEx.h"
#include "core/database/BrowseQuery.h"
#include "core/database/Commands.h"
#include "core/database/Database.h"
#include "support/TestCommands.h"

#include <QAction>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QLineEdit>
#include <QTest>

PageDesk::PageDesk(TestDatabase &db, int pageIndex, const QString &user)
    : LoggedInDesk(db, user, QStringLiteral("x")), m_page(pageIndex)
{
    // When the login failed, the page is neither chosen nor activated, so callers check isReady
    // before using the list methods.
    if (!isReady())
        return;
    // The page is chosen before the window is activated, so the active window already shows the
    // page that the typing is meant for.
    window()->setPageIndex(pageIndex);
    window()->activateWindow();
    // Best effort: the offscreen platform activates a window when it can.
    static_cast<void>(QTest::qWaitForWindowActive(window()));
}

BrowseQuery *PageDesk::list() const
{
    // The cast is not checked: m_page must index a page whose widget is a TValmedoPage.
    return static_cast<TValmedoPage *>(window()->notebook()->widget(m_page))->listQuery();
}

QList<qint64> PageDesk::listed() const
{
    return ListedNumbers(*list());
}

qint64 PageDesk::current() const
{
    // The number is the first field of the list's current record, and toLongLong gives 0 for a
    // value that is not a number.
    return list()->value(0).toLongLong();
}

bool PageDesk::moveTo(qint64 number) const
{
    // It locates by the first field's own name, the same column that listed() reads, so numbers
    // taken from listed() can be passed back here.
    return list()->locate(list()->fieldName(0), number);
}

QStringList ShownOnRows(PageDesk &desk, const char *action, const QList<qint64> &rows,
                        const QList<Answer> &answers)
{
    QStringList shown;
    // The answerer lives through the whole loop, so it collects every window that any row's
    // trigger opens. Its texts are appended only after the loop: for rows {5, 9} where 9 is not
    // listed, "no row 9" comes before all the window texts.
    ModalAnswers answering(answers);
    for (qint64 row : rows) {
        // A failed move skips the trigger, so the action never runs on whatever row happened to be
        // current.
        if (!desk.moveTo(row))
            shown << QStringLiteral("no row %1").arg(row);
        else
            desk.action(action)->trigger();
    }
    for (const ShownWindow &w : answering.shown())
        shown << w.text + QStringLiteral(" / ") + w.detail + (w.modal ? QStringLiteral(" (modal)") : QString());
    return shown;
}

void AddUser(const QString &user, const QString &password, const QStringList &rights)
{
    QStringList sets;
    // Every right column gets a value, 1 when it is named and 0 otherwise: columns A and B with
    // rights {"A"} give "A=1,B=0".
    for (const QString &right : UserRightColumns())
        sets << QStringLiteral("%1=%2").arg(right).arg(rights.contains(right) ? 1 : 0);
    SetCommand(QStringLiteral("INSERT INTO tab_uzivatel (UZIVATEL,HESLO) VALUES (:UZIVATEL,:HESLO)"));
    SetCommandParam(QStringLiteral("UZIVATEL"), user);
    SetCommandParam(QStringLiteral("HESLO"), password);
    ExecCommand();
    // Column names go into the statement text because parameters bind only values; the insert has
    // already set the name and password.
    SetCommand(QStringLiteral("UPDATE tab_uzivatel SET %1 WHERE UZIVATEL=:UZIVATEL").arg(sets.join(QLatin1Char(','))));
    SetCommandParam(QStringLiteral("UZIVATEL"), user);
    ExecCommand();
}

QString LastLogLine(const LoggedInDesk &desk)
{
    // The log must hold at least one line, since constLast on an empty list is undefined.
    return desk.window()->log()->Lines().constLast();
}

bool LoggedTransaction(const LoggedInDesk &desk, const QString &name, qint64 number, const QString &result)
{
    // The pattern is anchored at the line's end and any millisecond count matches. The name is
    // escaped and the number is zero-padded to 13 digits, so 42 becomes 0000000000042.
    const QRegularExpression line(QStringLiteral(" Transakce \\[%1\\] \\[\\d+ ms\\] \\[%2\\] \\[%3\\]$")
                                      .arg(QRegularExpression::escape(name))
                                      .arg(number, 13, 10, QChar('0'))
                                      .arg(result));
    return line.match(LastLogLine(desk)).hasMatch();
}

void EnterIn(QWidget *control, const char *enterAction)
{
    // The action's shortcuts are removed only for this one Return click and then restored as they
    // were.
    QAction *edit = NamedAction(FormValmedo, QLatin1String(enterAction));
    const QList<QKeySequence> keys = edit->shortcuts();
    edit->setShortcuts({});
    QTest::keyClick(control, Qt::Key_Return);
    edit->setShortcuts(keys);
}

void PressOn(QWidget *widget, Qt::Key key)
{
    // Focus is set first so that widgets which act only while focused take the key.
    widget->setFocus();
    QTest::keyClick(widget, key);
}

void TypeText(QWidget *widget, const QString &text)
{
    for (const QChar c : text) {
        // Digits and ASCII letters map to their Qt key codes; Qt's code for 'a' is the one for
        // 'A'. Any other character, a Czech letter for one, goes as Key_unknown carrying its text,
        // so an edit still inserts it.
        const Qt::Key key = c.isDigit() ? Qt::Key(Qt::Key_0 + c.digitValue())
                                        : (c.unicode() < 128 && c.isLetter() ? Qt::Key(c.toUpper().unicode())
                                                                             : Qt::Key_unknown);
        QTest::sendKeyEvent(QTest::Click, widget, key, QString(c), Qt::NoModifier);
    }
}

void TypeOverText(QLineEdit *edit, const QString &text)
{
    edit->setFocus();
    // With all the text selected, the first typed character replaces the old text.
    edit->selectAll();
    TypeText(edit, text);
}

QStringList CutTitles(const TRxDBGridEx *grid)
{
    QStringList cut;
    // Hidden and zero-width columns are skipped. A shown column counts as cut when it is narrower
    // than its title needs or when the title it shows differs from its full title.
    for (int column = 0; column < grid->model()->columnCount(); ++column)
        if (!grid->isColumnHidden(column) && grid->columnWidth(column) > 0
            && (grid->columnWidth(column) < grid->ColumnTitleWidth(column)
                || grid->ShownColumnTitle(column) != grid->ColumnTitle(column)))
            cut << grid->ColumnTitle(column);
    return cut;
}

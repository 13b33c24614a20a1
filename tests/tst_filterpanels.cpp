// The filter panels of the customer, video and journal pages by keys alone, on both engines:
// the filter key opens the page's panel with the focus in its first control, Tab and
// Shift+Tab walk round its controls ("Filtr..." and "Vypnout filtr" included), a filter of
// the panel set by keys (the journal's period moved to an earlier week), a condition
// applied through "Filtr...", the filter switched off by "Vypnout filtr", and Esc closing
// the panel with the focus back where it was.
#include "catalogue/UCustomerPage.h"
#include "catalogue/UFilter.h"
#include "core/RunGlobals.h"
#include "core/UValmedo.h"
#include "core/controls/DateTimePicker.h"
#include "core/controls/FilterPanel.h"
#include "core/controls/RxDBGridEx.h"
#include "core/database/BrowseQuery.h"
#include "support/JournalShop.h"
#include "support/LoggedInDesk.h"
#include "support/ModalAnswers.h"
#include "support/PageDesk.h"
#include "support/TestDatabase.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>

namespace {

// One page with a filter panel: what the clerk types there and what its list then shows.
struct PanelPage {
    int page; // TFormValmedo::Page
    const char *list;  // the list query
    const char *grid;  // the list, where the focus stands before the key
    const char *firstStop, *filterButton, *resetButton;
    const char *enterAction; // what Enter runs on the page
    // From the first control: keys ("<Tab>", "<Space>", "<Down>") and texts typed, that set a
    // filter of the panel, and the numbers the list then shows.
    QStringList filterKeys;
    QList<qint64> filtered;
    // The condition typed into "Filtr..." and the numbers it lets through.
    QString condition;
    QList<qint64> conditioned;
    // Every number, once the filter is off.
    QList<qint64> all;
};

// The journal (JournalShop, run date Thursday 10 December 2026, and document 7 of Sunday 29
// November): last week, 30 November to 6 December, holds document 4 alone. The period goes
// from "dnešní den" down to "jiné období", and each date is typed as its digits (a date box
// goes on to the next part once a part is whole).
const PanelPage Journal{TFormValmedo::PageLends,
                        "ADOQueryLends",
                        "RxDBGridLends",
                        "RadioButtonOperationAll",
                        "ButtonLendsFilter",
                        "ButtonLendsReset",
                        "ActionLendsPrint",
                        {"<Tab>", "<Down>", "<Down>", "<Down>", "<Down>", "<Tab>", "30112026", "<Tab>",
                         "6122026"},
                        {4},
                        "WHERE tab_pujcky.DOKLAD=2",
                        {2},
                        {1, 2, 3, 4, 5, 6, 7}};
const PanelPage Customers{TFormValmedo::PageCustomer,
                          "ADOQueryCustomer",
                          "RxDBGridCustomer",
                          "CheckBoxCustomerCustomer",
                          "ButtonCustomerFilter",
                          "ButtonCustomerReset",
                          "ActionCustomerEdit",
                          {"<Tab>", "<Space>", "<Tab>", "Zá"},
                          {2},
                          "WHERE tab_zakaznik.ZAKAZNIK=3",
                          {3},
                          {1, 2, 3}};
const PanelPage Videos{TFormValmedo::PageVideo,
                       "ADOQueryVideo",
                       "RxDBGridVideo",
                       "CheckBoxVideoVideo",
                       "ButtonVideoFilter",
                       "ButtonVideoReset",
                       "ActionVideoEdit",
                       {"<Space>", "<Tab>", "4", "<Tab>", "6"},
                       {4, 5, 6},
                       "WHERE tab_video.VIDEO=9",
                       {9},
                       {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}};

// A logged-in desk on the prepared journal, on the page, its window active.
class PanelDesk : public LoggedInDesk {
public:
    PanelDesk(TestDatabase &db, const PanelPage &page) : LoggedInDesk(db, QStringLiteral("sa"), QStringLiteral("x"))
    {
        if (isReady())
            window()->setPageIndex(page.page);
    }
    // The offscreen platform may leave no window active after a window or the wait
    // window of a filter; the window's keys need it active.
    void activate() const
    {
        if (QApplication::activeWindow() == window())
            return;
        window()->activateWindow();
        static_cast<void>(QTest::qWaitForWindowActive(window()));
    }
    QWidget *focus() const { return window()->focusWidget(); }
    QString focusName() const { return focus() ? focus()->objectName() : QString(); }
    // A key as the keyboard sends it: to the window's focused control.
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) const
    {
        activate();
        QTest::keyClick(focus(), key, modifiers);
    }
    // The steps of a PanelPage: keys in angle brackets, texts typed letter by letter.
    void steps(const QStringList &steps) const
    {
        for (const QString &step : steps) {
            if (step == QLatin1String("<Tab>"))
                key(Qt::Key_Tab);
            else if (step == QLatin1String("<Space>"))
                key(Qt::Key_Space);
            else if (step == QLatin1String("<Down>"))
                key(Qt::Key_Down);
            else
                for (const QChar c : step) {
                    activate();
                    TypeText(focus(), QString(c));
                }
        }
    }
    QList<qint64> listed(const char *list) const
    {
        auto *query = window()->findChild<BrowseQuery *>(QLatin1String(list));
        QList<qint64> numbers;
        for (int row = 0; row < query->recordCount(); ++row)
            numbers << query->valueAt(row, 0).toLongLong();
        std::sort(numbers.begin(), numbers.end());
        return numbers;
    }
};

} // namespace

Q_DECLARE_METATYPE(const PanelPage *)

class TestFilterPanels : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_work.isValid());
        QDir::setCurrent(m_work.path());
        SetRunDate(JournalToday);
    }
    void init() { QFile::remove(QStringLiteral("Valmedo4.ini")); }

    void byKeys_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<const PanelPage *>("page");
        for (const auto &[engineName, engine] : {std::pair("sqlite", Engine::SQLite),
                                                 std::pair("postgres", Engine::PostgreSQL)})
            for (const auto &[pageName, page] : {std::pair("customers", &Customers), std::pair("videos", &Videos),
                                                 std::pair("journal", &Journal)})
                QTest::addRow("%s-%s", engineName, pageName) << engine << page;
    }
    void byKeys()
    {
        QFETCH(const PanelPage *, page);
        OPEN_TEST_DATABASE(db);
        AddJournal();
        AddDocument(7, true, QDateTime(QDate(2026, 11, 29), QTime(18, 0)), 1, 1);
        PanelDesk desk(db, *page);
        QVERIFY2(desk.isReady(), qPrintable(desk.error()));
        auto *valmedoPage = static_cast<TValmedoPage *>(desk.window()->notebook()->currentWidget());
        TFilterPanel *panel = valmedoPage->filterPanel();
        QVERIFY(panel);
        auto *grid = desk.window()->findChild<QWidget *>(QLatin1String(page->grid));
        grid->setFocus();
        desk.activate();
        QCOMPARE(desk.focus(), grid);

        // The key opens the panel on its first control.
        desk.key(Qt::Key_L, Qt::ControlModifier);
        QVERIFY(panel->IsOpen());
        QCOMPARE(panel->Panel()->width(), 200);
        QCOMPARE(desk.focusName(), QLatin1String(page->firstStop));
        // ... drawn as focused: the style frames a box that has the keys only after a change
        // of focus by the keyboard.
        QVERIFY(desk.window()->testAttribute(Qt::WA_KeyboardFocusChange));

        // Tab goes round the panel's controls, the two buttons last; Shift+Tab back.
        QStringList walk;
        for (int i = 0; i < 30 && (walk.isEmpty() || walk.last() != QLatin1String(page->firstStop)); ++i) {
            desk.key(Qt::Key_Tab);
            QVERIFY2(panel->Panel()->isAncestorOf(desk.focus()), qPrintable(desk.focusName()));
            walk << desk.focusName();
        }
        QCOMPARE(walk.last(), QLatin1String(page->firstStop));
        QCOMPARE(walk.mid(walk.size() - 3, 2), QStringList({page->filterButton, page->resetButton}));
        desk.key(Qt::Key_Tab, Qt::ShiftModifier);
        QCOMPARE(desk.focusName(), QLatin1String(page->resetButton));
        desk.key(Qt::Key_Tab);
        QCOMPARE(desk.focusName(), QLatin1String(page->firstStop));

        // A filter of the panel set by keys.
        desk.steps(page->filterKeys);
        if (page == &Journal) {
            const auto date = [&desk](const char *picker) {
                return desk.window()->findChild<TDateTimePicker *>(QLatin1String(picker))->Date();
            };
            QCOMPARE(date("DateTimePickerLendsFirst"), QDate(2026, 11, 30));
            QCOMPARE(date("DateTimePickerLendsSecond"), QDate(2026, 12, 6));
        }
        QCOMPARE(desk.listed(page->list), page->filtered);
        QVERIFY(panel->IsOpen());

        // "Filtr..." reached by Tab and pressed by Space; the condition typed and applied
        // by Enter on "Použít".
        for (int i = 0; i < 30 && desk.focusName() != QLatin1String(page->filterButton); ++i)
            desk.key(Qt::Key_Tab);
        QCOMPARE(desk.focusName(), QLatin1String(page->filterButton));
        ModalAnswers answers({On<TFormFilter>([page](TFormFilter *filter) {
            filter->SQLMemo->setFocus();
            QTest::keyClick(filter->SQLMemo, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(filter->SQLMemo, page->condition);
            QTest::keyClick(filter->SQLMemo, Qt::Key_Tab);
            QCOMPARE(filter->focusWidget(), filter->ButtonApply);
            EnterIn(filter->ButtonApply, page->enterAction);
            QTest::keyClick(filter->focusWidget(), Qt::Key_Escape);
        })});
        desk.key(Qt::Key_Space);
        QCOMPARE(answers.pending(), 0);
        QCOMPARE(desk.listed(page->list), page->conditioned);

        // "Vypnout filtr" by Tab and Space.
        QCOMPARE(desk.focusName(), QLatin1String(page->filterButton));
        desk.key(Qt::Key_Tab);
        QCOMPARE(desk.focusName(), QLatin1String(page->resetButton));
        desk.key(Qt::Key_Space);
        QCOMPARE(desk.listed(page->list), page->all);

        // Esc closes the panel and gives the focus back to the list.
        desk.key(Qt::Key_Escape);
        QVERIFY(!panel->IsOpen());
        QCOMPARE(panel->Strip()->width(), 32);
        QCOMPARE(desk.focus(), grid);
    }

    // A window coming or going under the resting mouse (the wait window of a filter) sends
    // the list an enter at the mouse's place: the panel the key opened stays open. The mouse
    // moving on over the list closes it, the focus in the page's number box.
    void restingMouse()
    {
        OPEN_TEST_DATABASE_ON(db, Engine::SQLite);
        AddJournal();
        PanelDesk desk(db, Customers);
        QVERIFY2(desk.isReady(), qPrintable(desk.error()));
        TFilterPanel *panel = desk.window()->customerPage()->FilterPanel;
        QWidget *rows = desk.window()->customerPage()->RxDBGridCustomer->viewport();
        const auto mouseAt = [rows](QEvent::Type type, QPoint at) {
            const QPointF local(at);
            const QPointF global = rows->mapToGlobal(local);
            if (type == QEvent::Enter) {
                QEnterEvent enter(local, local, global);
                QApplication::sendEvent(rows, &enter);
            } else {
                QMouseEvent move(type, local, global, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
                QApplication::sendEvent(rows, &move);
            }
        };
        mouseAt(QEvent::MouseMove, QPoint(20, 20));
        desk.key(Qt::Key_L, Qt::ControlModifier);
        QVERIFY(panel->IsOpen());
        mouseAt(QEvent::Enter, QPoint(20, 20));
        mouseAt(QEvent::MouseMove, QPoint(20, 20));
        QVERIFY(panel->IsOpen());
        QCOMPARE(desk.focusName(), QStringLiteral("CheckBoxCustomerCustomer"));
        mouseAt(QEvent::MouseMove, QPoint(24, 20));
        QVERIFY(!panel->IsOpen());
        QCOMPARE(desk.focusName(), QStringLiteral("Int64EditCustomerCustomer"));
    }

private:
    QTemporaryDir m_work;
};

QTEST_MAIN(TestFilterPanels)
#include "tst_filterpanels.moc"

// The customer page on a logged-in desk: its list and history, the filter panel with its
// reset, count and label, the name box, the hand-over of the current customer, the row
// colours and the log-in that needs the page's tables. The free filter, the keys and the
// number box, as the video page has them, are tested in tst_cataloguepages.
#include "catalogue/UCustomerPage.h"
#include "core/Grids.h"
#include "core/RunGlobals.h"
#include "core/USetupVideo.h"
#include "core/UValmedo.h"
#include "core/controls/DateTimePicker.h"
#include "core/controls/FilterPanel.h"
#include "core/controls/FindBoxes.h"
#include "core/controls/Int64Edit.h"
#include "core/controls/RxDBGridEx.h"
#include "core/database/BrowseQuery.h"
#include "core/database/SqlServer.h"
#include "support/CustomerDesk.h"
#include "support/ModalAnswers.h"
#include "support/OtherDesk.h"
#include "support/ShopRows.h"
#include "support/TestCommands.h"
#include "support/TestDatabase.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>

namespace {

const QDate Today(2026, 12, 10);

// Five customers with something out (2 overdue), a returned line and one without a
// birth number (4).
void AddShop()
{
    AddCustomer({1, "Čapek Karel", "7801011229", "111", 2});
    AddCustomer({2, "čermák", "7901011234", "222", 0});
    AddCustomer({3, "O'Neil", "6001011234", "", 3});
    AddCustomer({4, "Novák", "", "", QVariant()});
    AddCustomer({5, "Nováček", "8001011234", "", 1});
    for (int v = 1; v <= 3; ++v)
        AddVideo(v, QStringLiteral("Titul %1").arg(v));
    AddLine({1, 1, 1, Today, true, true, true, true});
    AddLine({2, 2, 2, Today.addDays(-1)});
    AddLine({3, 3, 1, Today.addDays(-9), false});
}

// Names with Czech letters and "ch" in both letter cases, without birth numbers.
const QStringList FoldedNames{QStringLiteral("Čapek Karel"), QStringLiteral("čermák"), QStringLiteral("Cibulka"),
                              QStringLiteral("Chalupa"),     QStringLiteral("CHROMÝ"), QStringLiteral("Hrubý"),
                              QStringLiteral("Řezník"),      QStringLiteral("rybář"),  QStringLiteral("Ryšavý"),
                              QStringLiteral("Šimek"),       QStringLiteral("sádlo"),  QStringLiteral("Žák"),
                              QStringLiteral("zelený")};

// The names a find box proposes, in its order, without their " / birth number".
QStringList ProposedNames(const TFindComboBox *box)
{
    QStringList names;
    for (int i = 0; i < box->count(); ++i)
        names << box->itemText(i).section(QStringLiteral(" / "), 0, 0);
    return names;
}

// Types one key into `typing` as the clerk does: "<bs>" is Backspace, "<all>" before a
// character selects the whole text first (the character then replaces it).
void TypeKey(QWidget *typing, QString key)
{
    if (key == QLatin1String("<bs>")) {
        QTest::keyClick(typing, Qt::Key_Backspace);
        return;
    }
    if (key.startsWith(QLatin1String("<all>"))) {
        QTest::keyClick(typing, Qt::Key_A, Qt::ControlModifier);
        key.remove(0, 5);
    }
    TypeText(typing, key);
}

QStringList Column(BrowseQuery *query, const QString &field)
{
    QStringList texts;
    for (int row = 0; row < query->recordCount(); ++row)
        texts << query->displayText(row, query->fieldIndex(field));
    return texts;
}

QStringList Sorted(QStringList texts)
{
    texts.sort();
    return texts;
}

// The font and background a grid gives a cell of `row`, not highlighted.
std::pair<QColor, QColor> CellColors(TRxDBGridEx *grid, int row)
{
    QFont font;
    QColor text = Qt::black;
    QColor background = Qt::white;
    grid->OnGetCellParams(grid, grid->model()->index(row, 1), false, font, text, background);
    return {text, background};
}

} // namespace

class TestCustomerPage : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_work.isValid());
        QDir::setCurrent(m_work.path());
        SetRunDate(Today);
    }

    // The list and its columns, the history following the current customer, and the
    // hand-over of each new current customer.
    void listAndHistory_data() { AddEngineRows(); }
    void listAndHistory()
    {
        OPEN_TEST_DATABASE(db);
        AddShop();
        CustomerDesk desk(db);
        QVERIFY2(desk.isReady(), qPrintable(desk.error()));
        TCustomerPage *page = desk.page();
        QCOMPARE(desk.listed(), QList<qint64>({1, 2, 3, 4, 5}));
        QCOMPARE(page->StatusText(), QString(" Zákazníků: 5"));
        QVERIFY(!page->ADOQueryCustomer->sqlText().contains("WHERE"));

        TRxDBGridEx *grid = page->RxDBGridCustomer;
        QStringList titles;
        QList<int> widths;
        for (int c = 0; c < grid->model()->columnCount(); ++c) {
            titles << grid->ColumnTitle(c);
            widths << grid->columnWidth(c);
        }
        QCOMPARE(titles, QStringList({"Kód - zákazník", "Jméno", "Telefon", "Adresa", "Adresa", "RČ", "OP",
                                      "Registrace", "Om.", ">>", "Text"}));
        // The table's widths, but the number and the registration widened to show 13 digits
        // and a date with its time whole, and a title narrower than its text with the room of
        // its sort marker widened to it, at the cost of the name: the grid keeps its width.
        const QFontMetrics metrics(grid->font());
        QVERIFY(widths[0] >= metrics.horizontalAdvance("0000000000000") + 6);
        QVERIFY(widths[7] >= metrics.horizontalAdvance("28.12.2000 20:28") + 6);
        const QList<int> table = {82, 234, 0, 258, 0, 74, 68, 90, 36, 30, 0};
        QList<int> expected = table;
        expected[0] = widths[0];
        expected[7] = widths[7];
        for (int c : {3, 5, 6, 8, 9})
            expected[c] = qMax(table[c], grid->ColumnTitleWidth(c));
        int gained = 0;
        for (int c = 0; c < table.size(); ++c)
            gained += c == 1 ? 0 : expected[c] - table[c];
        QVERIFY(gained > 0);
        expected[1] = table[1] - gained;
        QCOMPARE(widths, expected);
        QCOMPARE(CutTitles(grid), QStringList());
        QCOMPARE(Column(page->ADOQueryCustomer, "ZAKAZNIK").first(), QString("0000000000001"));
        QCOMPARE(Column(page->ADOQueryCustomer, "OMEZENI"), QStringList({"-", "!", "+", "", "$"}));
        // A hidden column comes back from the popup with its own width.
        QMenu *popup = desk.window()->popupMenuRxDBGrid();
        PopupMenuPopup(popup, grid);
        const QList<QAction *> items = popup->findChild<QMenu *>("PopupItemColumns")->actions();
        QCOMPARE(items.size(), 11);
        QVERIFY(!items[2]->isChecked());
        items[2]->trigger();
        QCOMPARE(grid->columnWidth(2), 60);

        page->RxDBGridCustomer->setFocus(); // the boxes show each current customer
        QSignalSpy handed(page, &TCustomerPage::CurrentCustomerChanged);
        QCOMPARE(Sorted(Column(page->ADOQueryCustomerVideo, "VIDEO")), QStringList({"0000000000001", "0000000000003"}));
        QCOMPARE(Sorted(Column(page->ADOQueryCustomerVideo, "ZDARMA")), QStringList({"$", "-"}));
        QVERIFY(page->RxDBGridCustomerVideo->isColumnHidden(page->ADOQueryCustomerVideo->fieldIndex("PUJCENA")));
        QVERIFY(desk.moveTo(2));
        QCOMPARE(Column(page->ADOQueryCustomerVideo, "TITUL"), QStringList({"Titul 2"}));
        QCOMPARE(Column(page->ADOQueryCustomerVideo, "ZDARMA"), QStringList({"-"}));
        QCOMPARE(handed.size(), 1);
        QCOMPARE(handed[0][0].toLongLong(), qint64(2));
        QCOMPARE(handed[0][1].toString(), QString("čermák"));
        QCOMPARE(page->Int64EditCustomerCustomer->text(), QString("2"));
        QCOMPARE(page->ComboBoxCustomerName->currentText(), QString("čermák"));
        QVERIFY(desk.moveTo(3));
        QCOMPARE(page->ADOQueryCustomerVideo->recordCount(), 0);
    }

    // Lent rows in the lent colour, overdue ones (any line overdue) in the overdue colour,
    // from the cache of lent lines and only while the setting is on.
    void rowColours_data() { AddEngineRows(); }
    void rowColours()
    {
        OPEN_TEST_DATABASE(db);
        AddShop();
        AddLine({4, 3, 1, Today.addDays(-1)}); // customer 1 now also has an overdue line
        CustomerDesk desk(db);
        QVERIFY2(desk.isReady(), qPrintable(desk.error()));
        TCustomerPage *page = desk.page();
        const GridColors colours = CurrentGridColors();
        FormSetupVideo->CheckBoxColor->setChecked(true);
        QCOMPARE(CellColors(page->RxDBGridCustomer, 0).first, colours.delayed);
        QCOMPARE(CellColors(page->RxDBGridCustomer, 1).first, colours.delayed);
        QCOMPARE(CellColors(page->RxDBGridCustomer, 2).first, QColor(Qt::black));
        desk.moveTo(1);
        // History: the line due today is lent, the overdue one overdue.
        TRxDBGridEx *history = page->RxDBGridCustomerVideo;
        QStringList states;
        for (int row = 0; row < page->ADOQueryCustomerVideo->recordCount(); ++row) {
            const QColor text = CellColors(history, row).first;
            states << (text == colours.delayed ? "overdue" : text == colours.lent ? "lent" : "-");
        }
        QCOMPARE(Sorted(states), QStringList({"-", "lent", "overdue"}));
        FormSetupVideo->CheckBoxColor->setChecked(false);
        QCOMPARE(CellColors(page->RxDBGridCustomer, 1).first, QColor(Qt::black));
    }

    // Each box of the panel through its control, the count and the blinking label; the
    // reset leaves the overdue box in force.
    void filterPanel_data() { AddEngineRows(); }
    void filterPanel()
    {
        OPEN_TEST_DATABASE(db);
        AddShop();
        CustomerDesk desk(db);
        QVERIFY2(desk.isReady(), qPrintable(desk.error()));
        TCustomerPage *page = desk.page();
        desk.window()->findChild<QTimer *>("Timer")->stop();
        auto blinks = [&] { return FilterLabelBlinks(desk.window(), page); };
        QCOMPARE(page->DateTimePickerCustomerRegistrationFirst->Date(), Today);
        QVERIFY(!page->EditCustomerName->isEnabled());
        QVERIFY(!blinks());

        page->FilterPanel->Open();
        desk.moveTo(2);
        QTest::mouseClick(page->CheckBoxCustomerName, Qt::LeftButton);
        QVERIFY(page->EditCustomerName->isEnabled());
        QCOMPARE(desk.listed(), QList<qint64>({1, 2, 3, 4, 5})); // an empty name: every name
        page->EditCustomerName->setFocus();
        TypeText(page->EditCustomerName, "č");
        QCOMPARE(desk.listed(), QList<qint64>({1, 2}));
        QCOMPARE(desk.current(), qint64(2)); // still selected: still current
        QCOMPARE(page->StatusText(), QString(" Zákazníků: 2"));
        QVERIFY(blinks());

        QTest::mouseClick(page->CheckBoxCustomerLater, Qt::LeftButton);
        QCOMPARE(desk.listed(), QList<qint64>({2}));
        QTest::mouseClick(page->CheckBoxCustomerLimit, Qt::LeftButton); // no restriction chosen
        QCOMPARE(desk.listed(), QList<qint64>({2}));
        page->ButtonCustomerReset->click();
        QVERIFY(!page->CheckBoxCustomerName->isChecked());
        QVERIFY(!page->CheckBoxCustomerLimit->isChecked());
        QVERIFY(page->CheckBoxCustomerLater->isChecked());
        QCOMPARE(desk.listed(), QList<qint64>({2}));
        QCOMPARE(page->StatusText(), QString(" Zákazníků: 1"));
        QVERIFY(blinks());

        QTest::mouseClick(page->CheckBoxCustomerLater, Qt::LeftButton);
        QTest::mouseClick(page->CheckBoxCustomerCustomer, Qt::LeftButton);
        page->Int64EditCustomerCustomerSecond->setFocus();
        page->Int64EditCustomerCustomerSecond->selectAll();
        QTest::keyClicks(page->Int64EditCustomerCustomerSecond, "3");
        QCOMPARE(desk.listed(), QList<qint64>({1, 2, 3}));
        QTest::keyClick(page->Int64EditCustomerCustomerSecond, Qt::Key_Backspace); // no upper bound
        QCOMPARE(desk.listed(), QList<qint64>({1, 2, 3, 4, 5}));
        QVERIFY(blinks()); // "WHERE tab_zakaznik.ZAKAZNIK>=0"
        page->ButtonCustomerReset->click();
        QCOMPARE(page->StatusText(), QString(" Zákazníků: 5"));
        QVERIFY(!blinks());

        // Moving over the list folds the panel away.
        page->FilterPanel->Open();
        QTest::mouseMove(page->RxDBGridCustomer->viewport(), QPoint(20, 20));
        QMouseEvent move(QEvent::MouseMove, QPointF(30, 30), QPointF(30, 30), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(page->RxDBGridCustomer->viewport(), &move);
        QVERIFY(!page->FilterPanel->IsOpen());
        QCOMPARE(page->FilterPanel->Strip()->width(), 32);
    }

    // The name box completes from the whole table in either letter case, the completed
    // rest selected, and finds the customer behind the proposal (also one without a birth
    // number); Backspace empties it; a customer the filter hides empties the number box.
    void nameBox_data() { AddEngineRows(); }
    void nameBox()
    {
        OPEN_TEST_DATABASE(db);
        AddShop();
        CustomerDesk desk(db);
        QVERIFY2(desk.isReady(), qPrintable(desk.error()));
        TCustomerPage *page = desk.page();
        TFindComboBox *box = page->ComboBoxCustomerName;
        box->setFocus();
        QWidget *typing = QApplication::focusWidget();
        QVERIFY(typing == box || box->isAncestorOf(typing));
        box->lineEdit()->selectAll(); // as the main window leaves it after an action
        TypeText(typing, "Č");
        QStringList items;
        for (int i = 0; i < box->count(); ++i)
            items << box->itemText(i);
        QCOMPARE(items, QStringList({"Čapek Karel / 7801011229", "čermák / 7901011234"}));
        QCOMPARE(box->currentText(), QString("Čapek Karel / 7801011229"));
        QCOMPARE(box->lineEdit()->selectedText(), QString("apek Karel / 7801011229"));
        QCOMPARE(desk.current(), qint64(1));
        QCOMPARE(page->Int64EditCustomerCustomer->text(), QString("1"));
        TypeText(typing, "E");
        QCOMPARE(box->currentText(), QString("čermák / 7901011234"));
        QCOMPARE(box->lineEdit()->selectedText(), QString("rmák / 7901011234"));
        QCOMPARE(desk.current(), qint64(2));

        QTest::keyClick(typing, Qt::Key_Backspace);
        QCOMPARE(box->currentText(), QString());
        QCOMPARE(box->count(), 0);
        QCOMPARE(desk.current(), qint64(2));

        TypeText(typing, "NOVÁK");
        QCOMPARE(box->currentText(), QString("Novák / "));
        QCOMPARE(desk.current(), qint64(4));
        ModalAnswers answers;
        QTest::keyClick(typing, Qt::Key_Delete);
        TypeText(typing, "x");
        QCOMPARE(box->currentText(), QString());
        QCOMPARE(page->Int64EditCustomerCustomer->text(), QString());
        QTest::keyClick(typing, Qt::Key_Return);
        QCOMPARE(answers.shown().size(), 1);
        QCOMPARE(answers.shown()[0].text, QString("Hledané jméno zákazníka nenalezeno..."));
        QCOMPARE(answers.shown()[0].detail, QString("Hledané jméno: []"));

        page->CheckBoxCustomerName->click(); // only "Č..."
        page->EditCustomerName->setText("č");
        page->CustomerFilter();
        box->setFocus();
        TypeText(QApplication::focusWidget(), "o'");
        QCOMPARE(box->currentText(), QString("O'Neil / 6001011234"));
        QCOMPARE(page->Int64EditCustomerCustomer->text(), QString());
        QCOMPARE(desk.current(), qint64(1));
    }

    // A database without the page's tables fails the log-in.
    void logInNeedsTables_data() { AddEngineRows(); }
    void logInNeedsTables()
    {
        OPEN_TEST_DATABASE(db);
        CustomerDesk desk(db);
        QVERIFY2(desk.isReady(), qPrintable(desk.error()));
        QVERIFY(desk.reopen());
        QVERIFY(QSqlQuery(CurrentConnection()).exec("DROP TABLE tab_pujckydetail"));
        QVERIFY(!desk.reopen());
    }

    // The proposals after each key, fetched at the first and narrowed in memory while the
    // text goes on: letter case and the Czech letters folded, "c" not "č", "ch" after "h",
    // as the server would give them for the whole text; a text typed over with a shorter
    // one is narrowed again from what was fetched; Backspace empties the box, and the next
    // key is a first one.
    void nameBoxNarrowsAsTyped_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QList<QStringList>>("proposed");
        const QStringList capek{"Čapek Karel", "čermák"}, c{"Cibulka", "Chalupa", "CHROMÝ"}, r{"rybář", "Ryšavý"};
        const struct {
            const char *tag;
            QStringList keys;
            QList<QStringList> proposed;
        } sessions[] = {
            {"č in either case", {"č", "E", "R"}, {capek, {"čermák"}, {"čermák"}}},
            {"c and ch", {"c", "H", "r"}, {c, {"Chalupa", "CHROMÝ"}, {"CHROMÝ"}}},
            {"ř, r and š", {"ř", "<all>r", "Y", "š"}, {{"Řezník"}, r, r, {"Ryšavý"}}},
            {"s, š, z and ž", {"S", "<all>š", "<all>z", "<all>Ž", "á"},
             {{"sádlo"}, {"Šimek"}, {"zelený"}, {"Žák"}, {"Žák"}}},
            {"typed over shorter", {"č", "e", "<all>Č", "a"}, {capek, {"čermák"}, capek, {"Čapek Karel"}}},
            {"backspace", {"c", "h", "<bs>", "C", "i"}, {c, {"Chalupa", "CHROMÝ"}, {}, c, {"Cibulka"}}},
            {"nothing found", {"x", "č"}, {{}, capek}},
        };
        for (const auto &[name, engine] : {std::pair{"sqlite", Engine::SQLite}, std::pair{"postgres", Engine::PostgreSQL}})
            for (const auto &session : sessions)
                QTest::addRow("%s-%s", name, session.tag) << engine << session.keys << session.proposed;
    }
    void nameBoxNarrowsAsTyped()
    {
        QFETCH(Engine, engine);
        QFETCH(QStringList, keys);
        QFETCH(QList<QStringList>, proposed);
        // The rows only read: one desk per engine serves them all.
        if (!m_desk || m_db->engine() != engine) {
            m_desk.reset();
            m_db.reset();
            m_db = std::make_unique<TestDatabase>(engine);
            QVERIFY2(m_db->isReady(), qPrintable(m_db->error()));
            for (qsizetype i = 0; i < FoldedNames.size(); ++i)
                AddCustomer({i + 1, FoldedNames[i]});
            m_desk = std::make_unique<CustomerDesk>(*m_db);
            QVERIFY2(m_desk->isReady(), qPrintable(m_desk->error()));
        }
        TFindComboBox *box = m_desk->page()->ComboBoxCustomerName;
        box->ClearBox();
        box->setFocus();
        QWidget *typing = QApplication::focusWidget();
        for (qsizetype k = 0; k < keys.size(); ++k) {
            TypeKey(typing, keys[k]);
            QCOMPARE(ProposedNames(box), proposed[k]);
            // The text is the first proposal, or nothing.
            QCOMPARE(box->currentText().section(QStringLiteral(" / "), 0, 0), proposed[k].value(0));
        }
    }

    // A name that another desk adds while the clerk types is not proposed until the box asks
    // the server again: after Backspace, or once the clerk has left the box and comes back.
    void nameBoxAsksAgainForOtherDesks_data() { AddEngineRows(); }
    void nameBoxAsksAgainForOtherDesks()
    {
        OPEN_TEST_DATABASE(db);
        AddCustomer({1, "Dědek"});
        AddCustomer({7, "Desk 7"});
        CustomerDesk desk(db);
        QVERIFY2(desk.isReady(), qPrintable(desk.error()));
        OtherDesk other(db);
        QVERIFY2(other.isReady(), qPrintable(other.error()));
        TCustomerPage *page = desk.page();
        TFindComboBox *box = page->ComboBoxCustomerName;
        box->setFocus();
        QWidget *typing = QApplication::focusWidget();

        TypeKey(typing, "<all>D"); // over the current customer's name
        QCOMPARE(ProposedNames(box), QStringList({"Dědek", "Desk 7"}));
        QCOMPARE(other.ask("insert 20"), QString("ok"));
        TypeText(typing, "e");
        QCOMPARE(ProposedNames(box), QStringList({"Desk 7"}));
        QTest::keyClick(typing, Qt::Key_Backspace);
        TypeText(typing, "De");
        QCOMPARE(ProposedNames(box), QStringList({"Desk 20", "Desk 7"}));

        QCOMPARE(other.ask("insert 21"), QString("ok"));
        TypeText(typing, "s");
        QCOMPARE(ProposedNames(box), QStringList({"Desk 20", "Desk 7"}));
        page->RxDBGridCustomer->setFocus();
        box->setFocus();
        TypeKey(QApplication::focusWidget(), "<all>D");
        QCOMPARE(ProposedNames(box), QStringList({"Dědek", "Desk 20", "Desk 21", "Desk 7"}));
    }

    void cleanupTestCase()
    {
        m_desk.reset();
        m_db.reset();
    }

private:
    QTemporaryDir m_work;
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<CustomerDesk> m_desk;
};

QTEST_MAIN(TestCustomerPage)
#include "tst_customerpage.moc"

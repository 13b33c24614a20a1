/*
 * Qt Test cases for the grid helpers and the TRxDBGridEx control. The first group checks pure
 * functions: the ORDER BY rewriting of a query text, the basket sort text, the sort marker each
 * one yields, cell colours and the check-box square. The later group builds a shown grid over a
 * MemoryTable basket (through BasketGrid) or over a BrowseQuery on a test database. It drives the
 * grid with simulated clicks, keys and context-menu events, then compares the data set's rows, the
 * header markers and grabbed pixels. The colours provider that some cases install is global, so
 * cleanup clears it after each test function.
 */
#include "core/database/BrowseQuery.h"
#include "core/database/Commands.h"
#include "core/database/DataSetRoutines.h"
#include "core/Grids.h"
#include "core/database/Errors.h"
#include "core/database/MemoryTable.h"
#include "core/controls/FocusRing.h"
#include "core/controls/RxDBGridEx.h"
#include "support/ModalAnswers.h"
#include "support/TestDatabase.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QFontMetrics>
#include <QTest>
#include <QtMath>
#include <QVBoxLayout>

namespace {

// A press or a click on a column title of a shown grid.
void clickTitle(TRxDBGridEx &grid, int column)
{
    QHeaderView *header = grid.horizontalHeader();
    // The point is the middle of the section in the header viewport's coordinates, which keeps the
    // click away from the section edges whatever the header's scroll position.
    const QPoint p(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                   header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, p);
}

// Reads one field of every record as text in the data set's current order, so a sort can be
// checked as a whole list.
QStringList columnValues(const DataSet &ds, int field)
{
    QStringList values;
    for (int r = 0; r < ds.recordCount(); ++r)
        values << ds.valueAt(r, field).toString();
    return values;
}

// Runs one parameterised INSERT per pair through the shared command routines; PUJCKY is fixed at 0
// for every row.
void insertCustomers(const QList<QPair<qint64, QString>> &rows)
{
    for (const auto &[number, name] : rows) {
        // The text is set again for each row before its parameters are bound and the command runs,
        // so each pair gets its own execution.
        SetCommand("INSERT INTO tab_zakaznik (ZAKAZNIK,JMENO,PUJCKY) VALUES (:ZAKAZNIK,:JMENO,0)");
        SetCommandParam("ZAKAZNIK", number);
        SetCommandParam("JMENO", name);
        ExecCommand();
    }
}

// The base text ends in a line break, so a WHERE line or an ORDER BY line can be appended to it
// and later compared against query.sqlText().
const QString CustomerBase = "SELECT tab_zakaznik.ZAKAZNIK,tab_zakaznik.JMENO,tab_zakaznik.TELEFON\n"
                             "FROM tab_zakaznik\n";

void showGrid(TRxDBGridEx &grid)
{
    // A fixed size leaves room for the title row and every basket row, which the pixel grabs and
    // point checks below rely on.
    grid.resize(500, 300);
    grid.show();
    // Waiting for exposure makes sure the grid is painted and laid out before any click,
    // visualRect or grab.
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
}

// The basket of the tests: a key, a title, a grey computed column, a Boolean.
void fillBasket(MemoryTable &table)
{
    // The field order fixes the column numbers the tests use: 0 VIDEO, 1 TITUL, 2 PUJCOVNE_CELKEM,
    // 3 ZDARMA.
    table.addField("VIDEO", FieldKind::Int64);
    table.addField("TITUL", FieldKind::Text);
    table.addField("PUJCOVNE_CELKEM", FieldKind::Money);
    table.addField("ZDARMA", FieldKind::Boolean);
    table.open();
    table.append({{"VIDEO", 1}, {"TITUL", "Hora"}, {"ZDARMA", true}});
    table.append({{"VIDEO", 2}, {"TITUL", "Chata"}, {"ZDARMA", false}});
    // The third row leaves ZDARMA unset, and checkBoxDrawing relies on it being the null row; no
    // row sets PUJCOVNE_CELKEM, so column 2 shows no text.
    table.append({{"VIDEO", 3}, {"TITUL", "cesta"}});
}

// A grid on the test basket.
struct BasketGrid {
    // The table is declared before the grid, so it is built first and destroyed last, and the grid
    // never outlives the model it shows.
    MemoryTable table;
    TRxDBGridEx grid;
    BasketGrid()
    {
        fillBasket(table);
        grid.setModel(&table);
    }
};

} // namespace

class TestGrids : public QObject {
    Q_OBJECT
private slots:
    // Runs after every test function, so a provider set by one case cannot change the default
    // colours another case expects.
    void cleanup() { SetGridColorsProvider(nullptr); }

    // ---- query grids: the ORDER BY part -----------------------------------------

    void querySortCycle_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("next");
        // markerBefore is the marker for the text before the click; the rows show an ascending
        // ORDER BY giving the Down marker and a DESC one giving Up.
        QTest::addColumn<int>("markerBefore");
        // base ends in a line break; the rewritten texts append ORDER BY after it without a final
        // line break.
        const QString base = "SELECT * FROM tab_zakaznik\nWHERE JMENO<>''\n";
        const QString name = "tab_zakaznik.JMENO";
        QTest::newRow("unsorted to ascending")
            << base << name << base + "ORDER BY " + name << int(SortMarker::None);
        QTest::newRow("ascending to descending")
            << base + "ORDER BY " + name << name << base + "ORDER BY " + name + " DESC"
            << int(SortMarker::Down);
        QTest::newRow("descending to unsorted")
            << base + "ORDER BY " + name + " DESC" << name << base << int(SortMarker::Up);
        // A sort on another column is replaced by the clicked key, not extended with a second key.
        QTest::newRow("other column to ascending")
            << base + "ORDER BY tab_zakaznik.ZAKAZNIK\n" << name << base + "ORDER BY " + name
            << int(SortMarker::None);
        QTest::newRow("ascending by number to descending")
            << base + "ORDER BY tab_zakaznik.ZAKAZNIK\n" << "tab_zakaznik.ZAKAZNIK"
            << base + "ORDER BY tab_zakaznik.ZAKAZNIK DESC" << int(SortMarker::Down);
        // The key may carry its own COLLATE clause; DESC goes after the whole key.
        QTest::newRow("collated key")
            << base + "ORDER BY tab_zakaznik.JMENO COLLATE CZECH" << "tab_zakaznik.JMENO COLLATE CZECH"
            << base + "ORDER BY tab_zakaznik.JMENO COLLATE CZECH DESC" << int(SortMarker::Down);
        // A key that begins another key's name is not that key.
        QTest::newRow("prefix of another key, ascending")
            << base + "ORDER BY tab_video.TITUL2" << "tab_video.TITUL"
            << base + "ORDER BY tab_video.TITUL" << int(SortMarker::None);
        // TITUL2 DESC is a sort on another column, so clicking TITUL starts its own ascending sort
        // and the DESC goes with the old key.
        QTest::newRow("prefix of another key, descending")
            << base + "ORDER BY tab_video.TITUL2 DESC" << "tab_video.TITUL"
            << base + "ORDER BY tab_video.TITUL" << int(SortMarker::None);
        QTest::newRow("longer key than the sorted one")
            << base + "ORDER BY tab_video.TITUL DESC" << "tab_video.TITUL2"
            << base + "ORDER BY tab_video.TITUL2" << int(SortMarker::None);
        // A key with COLLATE and the same column without it count as different keys, so the marker
        // is None and the new sort starts ascending.
        QTest::newRow("uncollated sort is another column")
            << base + "ORDER BY tab_video.TITUL" << "tab_video.TITUL COLLATE CZECH"
            << base + "ORDER BY tab_video.TITUL COLLATE CZECH" << int(SortMarker::None);
        // When the text does not end in a line break, one is inserted before ORDER BY.
        QTest::newRow("text without final line break")
            << "SELECT * FROM tab_video" << "tab_video.VIDEO"
            << "SELECT * FROM tab_video\nORDER BY tab_video.VIDEO" << int(SortMarker::None);
        // A filter's WHERE part is left as it is.
        QTest::newRow("key in the WHERE part only")
            << "SELECT * FROM tab_video\nWHERE tab_video.TITUL DESC\n" << "tab_video.TITUL"
            << "SELECT * FROM tab_video\nWHERE tab_video.TITUL DESC\nORDER BY tab_video.TITUL"
            << int(SortMarker::None);
    }
    // Each row checks the marker read from the old text and the text one click produces.
    void querySortCycle()
    {
        QFETCH(QString, text);
        QFETCH(QString, key);
        QFETCH(QString, next);
        QFETCH(int, markerBefore);
        QCOMPARE(int(QuerySortMarker(text, key)), markerBefore);
        QCOMPARE(NextQuerySortText(text, key), next);
    }

    void wholeToken_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("position");
        // Position 9 is the length of "ORDER BY ", where a.X starts in the first four rows.
        QTest::newRow("at end") << "ORDER BY a.X" << 9;
        QTest::newRow("before comma") << "ORDER BY a.X,a.Y" << 9;
        QTest::newRow("before line break") << "ORDER BY a.X\n" << 9;
        QTest::newRow("longer name") << "ORDER BY a.XY" << -1;
        // The a.X inside "ba.X" is preceded by a name character, so it is rejected and, as there
        // is no other match, the result is -1.
        QTest::newRow("longer owner") << "ORDER BY ba.X" << -1;
        // "a.XY" at 0 is a longer name; after ", " the whole token a.X starts at 6.
        QTest::newRow("second occurrence") << "a.XY, a.X DESC" << 6;
    }
    void wholeToken()
    {
        QFETCH(QString, text);
        QFETCH(int, position);
        QCOMPARE(FindWholeToken(text, "a.X"), position);
    }

    // ---- baskets: the sort text --------------------------------------------------

    void basketSort_data()
    {
        QTest::addColumn<QString>("sortText");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("next");
        QTest::addColumn<int>("marker");
        // A leading underscore means ascending and a trailing one descending; an empty text is
        // unsorted.
        QTest::newRow("unsorted") << "" << "TITUL" << "_TITUL" << int(SortMarker::None);
        QTest::newRow("ascending") << "_TITUL" << "TITUL" << "TITUL_" << int(SortMarker::Up);
        // Unlike a query grid, a basket never returns to unsorted: descending goes back to
        // ascending.
        QTest::newRow("descending") << "TITUL_" << "TITUL" << "_TITUL" << int(SortMarker::Down);
        QTest::newRow("other field") << "_VIDEO" << "TITUL" << "_TITUL" << int(SortMarker::None);
        // Field names contain underscores, so "_PUJCOVNE_CELKEM" must not be read as an ascending
        // sort on PUJCOVNE.
        QTest::newRow("field inside another name")
            << "_PUJCOVNE_CELKEM" << "PUJCOVNE" << "_PUJCOVNE" << int(SortMarker::None);
        // "PUJCOVNE_" is a descending sort on PUJCOVNE, not on PUJCOVNE_CELKEM, so the longer
        // field starts ascending.
        QTest::newRow("longer field, descending")
            << "PUJCOVNE_" << "PUJCOVNE_CELKEM" << "_PUJCOVNE_CELKEM" << int(SortMarker::None);
    }
    void basketSort()
    {
        QFETCH(QString, sortText);
        QFETCH(QString, field);
        QFETCH(QString, next);
        QFETCH(int, marker);
        QCOMPARE(int(BasketSortMarker(sortText, field)), marker);
        QCOMPARE(NextBasketSortText(sortText, field), next);
        // The next text round-trips: its field can be read back, and it is descending exactly when
        // it lacks the leading underscore.
        QCOMPARE(BasketSortField(next), field);
        QCOMPARE(BasketSortDescending(next), !next.startsWith('_'));
    }

    void basketMarkerKeepsProposal()
    {
        // When the sort text names another field, the marker passed in as the third argument comes
        // back unchanged.
        QCOMPARE(BasketSortMarker("_VIDEO", "TITUL", SortMarker::Down), SortMarker::Down);
    }

    // ---- row colours ---------------------------------------------------------------

    void cellColors_data()
    {
        QTest::addColumn<bool>("overdue");
        QTest::addColumn<bool>("highlighted");
        QTest::addColumn<QColor>("font");
        QTest::addColumn<QColor>("background");
        // The provider supplies the lent and the overdue colour; the background starts yellow, so
        // an unchanged background shows as yellow.
        const QColor lent(10, 20, 30), delayed(200, 0, 0), grid(Qt::yellow);
        const QColor text = QApplication::palette().color(QPalette::WindowText);
        QTest::newRow("lent") << false << false << lent << grid;
        QTest::newRow("overdue") << true << false << delayed << grid;
        // For a selected row the state colour moves to the background and the font takes the
        // palette's window text colour.
        QTest::newRow("lent, selected row") << false << true << text << lent;
        QTest::newRow("overdue, selected row") << true << true << text << delayed;
    }
    void cellColors()
    {
        QFETCH(bool, overdue);
        QFETCH(bool, highlighted);
        QFETCH(QColor, font);
        QFETCH(QColor, background);
        // The provider is a callable that returns the pair of colours; cleanup removes it after
        // the test.
        SetGridColorsProvider([] { return GridColors{QColor(10, 20, 30), QColor(200, 0, 0)}; });
        QColor f(Qt::black), b(Qt::yellow);
        GridCellColor(overdue, highlighted, f, b);
        QCOMPARE(f, font);
        QCOMPARE(b, background);
    }

    void defaultColors()
    {
        // The font colour starts invalid; GridCellColor fills it from the default colours, since
        // cleanup has removed any provider.
        QColor f, b(Qt::yellow);
        GridCellColor(false, false, f, b);
        // Without a provider, the lent font colour is mid grey.
        QCOMPARE(f, QColor(128, 128, 128));
        GridCellColor(true, true, f, b);
        // Without a provider, the overdue colour of a selected row is pure red.
        QCOMPARE(b, QColor(255, 0, 0));
    }

    // ---- the check-box square ------------------------------------------------------

    void checkBoxSquare_data()
    {
        QTest::addColumn<QRect>("cell");
        QTest::addColumn<QRect>("square");
        // Shrunk: left 2, right 100 (exclusive), height 16; (2 + 100 - 16) / 2 = 43.
        QTest::newRow("wide cell") << QRect(1, 0, 100, 18) << QRect(43, 1, 16, 16);
        // Shrunk: left 1, right 16, height 15; (1 + 16 - 15) / 2 = 1.
        QTest::newRow("odd sum") << QRect(0, 10, 17, 17) << QRect(1, 11, 15, 15);
        // A cell 2 pixels high has no height left after shrinking, so the square is an empty
        // QRect.
        QTest::newRow("no height") << QRect(0, 0, 40, 2) << QRect();
    }
    void checkBoxSquare()
    {
        QFETCH(QRect, cell);
        QFETCH(QRect, square);
        QCOMPARE(CheckBoxSquare(cell), square);
    }

    // ---- dialog routines -------------------------------------------------------------

    void toggleDefaultButton()
    {
        QWidget box;
        auto *edit = new QLineEdit(&box);
        auto *first = new QPushButton("a", &box);
        auto *second = new QPushButton("b", &box);
        // The line edit comes first among the children, so the routine has to pass over it to
        // reach the buttons.
        Q_UNUSED(edit);
        ToggleDefaultButton(&box);
        // The first call makes the first push button the default and leaves the second one alone.
        QVERIFY(first->isDefault());
        QVERIFY(!second->isDefault());
        ToggleDefaultButton(&box);
        // A second call takes the default away from the first button again.
        QVERIFY(!first->isDefault());
        // A null widget is accepted without effect.
        ToggleDefaultButton(nullptr);
    }

    void activeControlSelectAll()
    {
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *edit = new QLineEdit("12345", &window);
        auto *combo = new QComboBox(&window);
        combo->setEditable(true);
        combo->setEditText("Čapek");
        auto *other = new QPushButton("x", &window);
        layout->addWidget(edit);
        layout->addWidget(combo);
        layout->addWidget(other);
        window.show();
        // The window has to be active so that setFocus below really moves the keyboard focus.
        QVERIFY(QTest::qWaitForWindowActive(&window));

        edit->setFocus();
        edit->deselect();
        // With a focused line edit and no control given, the focused edit's own text is selected.
        ActiveControlSelectAll(nullptr, &window);
        QCOMPARE(edit->selectedText(), QString("12345"));

        combo->setFocus();
        combo->lineEdit()->deselect();
        // An editable combo box that has the focus gets its line edit's text selected, and the
        // given control is passed over.
        ActiveControlSelectAll(edit, &window);
        QCOMPARE(combo->lineEdit()->selectedText(), QString("Čapek"));

        // A focused button: the given control takes the focus with its text selected.
        other->setFocus();
        edit->deselect();
        ActiveControlSelectAll(edit, &window);
        // QTRY_VERIFY waits, because the focus may reach the edit only after queued events are
        // processed.
        QTRY_VERIFY(edit->hasFocus());
        QCOMPARE(edit->selectedText(), QString("12345"));
    }

    // These cases need shown widgets or a test database and are defined below the class.
    void querySortThroughGrid_data();
    void querySortThroughGrid();
    void refusedSortRestoresList_data();
    void refusedSortRestoresList();
    void basketSortThroughGrid();
    void checkBoxPress();
    void checkBoxDrawing();
    void titleHeight();
    void titleAlignmentAndWrap_data();
    void titleAlignmentAndWrap();
    void titleRoomAndEllipsis_data();
    void titleRoomAndEllipsis();
    void cellColorsInGrid();
    void popupColumns();
    void popupOptions_data();
    void popupOptions();
    void mouseInData();
    void followsAfterThrowingSlot();
    void popupFromHeaders();
    void focusShown_data();
    void focusShown();
    void checkBoxKey();
};


void TestGrids::querySortThroughGrid_data()
{
    // The test runs once for each row that AddEngineRows adds.
    AddEngineRows();
}

// Three clicks on the name title: ascending, descending, unsorted, each time on the
// same customer; a filter set after sorting keeps the sort and the reverse.
void TestGrids::querySortThroughGrid()
{
    OPEN_TEST_DATABASE(db);
    insertCustomers({{1, "Novák"}, {2, "Chalupa"}, {3, "Čapek"}, {4, "Hrubý"}, {5, "Cyril"}});

    BrowseQuery query;
    query.setSqlText(CustomerBase);
    // The origin tables qualify the sort keys, so column 0 sorts on tab_zakaznik.ZAKAZNIK, the key
    // the base text at the end of the test uses.
    query.setOrigin("ZAKAZNIK", "tab_zakaznik");
    query.setOrigin("JMENO", "tab_zakaznik");
    query.open();
    TRxDBGridEx grid;
    grid.setModel(&query);
    // Binds title clicks to the ORDER BY cycle that querySortCycle checks without a grid.
    BindQueryGridSort(&grid);
    showGrid(grid);
    // The cast relies on the grid's horizontal header being a TRxDBGridTitle; Marker reads the
    // marker a column shows.
    auto *title = static_cast<TRxDBGridTitle *>(grid.horizontalHeader());
    // Customer 4 becomes current, so after each click the same record must still be current.
    QVERIFY(query.locate("ZAKAZNIK", 4));

    // Checks that the data set stays on customer 4 and that the grid's current row matches the
    // data set's current row.
    const auto onHruby = [&] {
        QCOMPARE(query.value("ZAKAZNIK").toLongLong(), 4);
        QCOMPARE(grid.currentIndex().row(), query.currentRow());
    };
    clickTitle(grid, 1);
    // The expected order is the engine's collation, not code-point order, which would put the name
    // with a háček last.
    QCOMPARE(columnValues(query, 1), QStringList({"Cyril", "Čapek", "Hrubý", "Chalupa", "Novák"}));
    // An ascending sort shows the Down marker on its column, and the other column shows none.
    QCOMPARE(title->Marker(1), SortMarker::Down);
    QCOMPARE(title->Marker(0), SortMarker::None);
    onHruby();
    clickTitle(grid, 1);
    // The second click turns the sort descending, and the marker flips to Up.
    QCOMPARE(columnValues(query, 1), QStringList({"Novák", "Chalupa", "Hrubý", "Čapek", "Cyril"}));
    QCOMPARE(title->Marker(1), SortMarker::Up);
    onHruby();

    // Replacing the WHERE part keeps the descending sort: the list is the previous one without
    // customer 1.
    SetQueryWhere(query, "WHERE tab_zakaznik.ZAKAZNIK>1\n");
    QCOMPARE(columnValues(query, 1), QStringList({"Chalupa", "Hrubý", "Čapek", "Cyril"}));
    clickTitle(grid, 1);
    // The third click removes the ORDER BY line and leaves the filter's WHERE line as it was.
    QCOMPARE(query.sqlText(), CustomerBase + "WHERE tab_zakaznik.ZAKAZNIK>1\n");
    QCOMPARE(title->Marker(1), SortMarker::None);
    QCOMPARE(query.recordCount(), 4);
    onHruby();

    // A list sorted by number in its base text turns descending at once.
    SetQueryWhere(query, "");
    query.close();
    query.setSqlText(CustomerBase + "ORDER BY tab_zakaznik.ZAKAZNIK\n");
    query.open();
    // The marker comes from the text itself: an ascending number sort shows Down before any click.
    QCOMPARE(title->Marker(0), SortMarker::Down);
    clickTitle(grid, 0);
    // So one click on the number title already gives the descending order.
    QCOMPARE(columnValues(query, 0), QStringList({"5", "4", "3", "2", "1"}));
    QCOMPARE(title->Marker(0), SortMarker::Up);
}

void TestGrids::refusedSortRestoresList_data()
{
    AddEngineRows();
}

// A computed column has no column of its name in its origin table: the engine
// refuses the sort, the list comes back open on its text and row, the error shows.
void TestGrids::refusedSortRestoresList()
{
    OPEN_TEST_DATABASE(db);
    insertCustomers({{1, "Novák"}, {2, "Adam"}});

    // POCET is a computed constant; giving it the origin tab_zakaznik makes its sort key a column
    // that table does not have.
    const QString text = "SELECT tab_zakaznik.ZAKAZNIK,tab_zakaznik.JMENO,1 AS POCET\n"
                         "FROM tab_zakaznik\nORDER BY tab_zakaznik.JMENO DESC\n";
    BrowseQuery query;
    query.setSqlText(text);
    query.setOrigin("POCET", "tab_zakaznik");
    query.open();
    TRxDBGridEx grid;
    grid.setModel(&query);
    BindQueryGridSort(&grid);
    showGrid(grid);
    QVERIFY(query.locate("ZAKAZNIK", 2));

    // The queued Accept answers the warning dialog, and shown() records each dialog with its class
    // name.
    ModalAnswers answers({Accept()});
    clickTitle(grid, 2);
    QCOMPARE(answers.shown().size(), 1);
    QCOMPARE(answers.shown().at(0).className, QString("TFormWarning"));
    // After the refusal the query is open again on its old text, DESC sort included, and still on
    // customer 2, with the grid's row in step.
    QVERIFY(query.isOpen());
    QCOMPARE(query.sqlText(), text);
    QCOMPARE(query.value("ZAKAZNIK").toLongLong(), 2);
    QCOMPARE(grid.currentIndex().row(), query.currentRow());

    // Direct callers get the error itself, after the list is back.
    QVERIFY_THROWS_EXCEPTION(EDatabaseError, RxDBGridTitleBtnClick(&grid, 2));
    // The direct call leaves the list in the same state as the click did before the exception
    // reaches the caller.
    QVERIFY(query.isOpen());
    QCOMPARE(query.sqlText(), text);
}

// The basket: a title in the normal colour alternates ascending and descending, with
// the up marker for ascending; a grey title does nothing.
void TestGrids::basketSortThroughGrid()
{
    BasketGrid fixture;
    MemoryTable &table = fixture.table;
    TRxDBGridEx &grid = fixture.grid;
    BindBasketGridSort(&grid);
    // The grey title colour marks column 2 as one whose title click leaves the sort alone.
    grid.SetColumnTitleColor(2, Qt::gray);
    showGrid(grid);
    auto *title = static_cast<TRxDBGridTitle *>(grid.horizontalHeader());
    // The same record has to stay current across the sorts below.
    QVERIFY(table.locate("TITUL", "Hora"));

    clickTitle(grid, 1);
    QCOMPARE(table.sortText(), QString("_TITUL"));
    // The expected ascending order puts the lower-case title first and Chata after Hora.
    QCOMPARE(columnValues(table, 1), QStringList({"cesta", "Hora", "Chata"}));
    // A basket marks ascending with Up, the reverse of the query grid's markers.
    QCOMPARE(title->Marker(1), SortMarker::Up);
    QCOMPARE(table.value("TITUL").toString(), QString("Hora"));
    QCOMPARE(grid.currentIndex().row(), table.currentRow());
    clickTitle(grid, 1);
    QCOMPARE(table.sortText(), QString("TITUL_"));
    QCOMPARE(columnValues(table, 1), QStringList({"Chata", "Hora", "cesta"}));
    QCOMPARE(title->Marker(1), SortMarker::Down);

    clickTitle(grid, 2);
    // The click on the grey title left both the sort text and that column's marker untouched.
    QCOMPARE(table.sortText(), QString("TITUL_"));
    QCOMPARE(title->Marker(2), SortMarker::None);
    clickTitle(grid, 0);
    // A click on another normal title starts an ascending sort there and clears the marker on
    // TITUL.
    QCOMPARE(table.sortText(), QString("_VIDEO"));
    QCOMPARE(title->Marker(1), SortMarker::None);
}

void TestGrids::checkBoxPress()
{
    BasketGrid fixture;
    MemoryTable &table = fixture.table;
    TRxDBGridEx &grid = fixture.grid;
    // A width of 80 leaves room beside the square inside the cell for the "beside" point.
    grid.setColumnWidth(3, 80);
    QStringList clicked;
    // The hook gets the grid and the field name, and the list records each call.
    grid.OnClickCheckBox = [&](TRxDBGridEx *, const QString &field) { clicked << field; };
    showGrid(grid);

    // Row 1 of the Boolean column; its square comes from the same routine the grid draws with.
    const QRect cell = grid.visualRect(table.index(1, 3));
    const QRect square = CheckBoxSquare(cell);
    QVERIFY(square.width() > 4);
    const QPoint inside = square.center();
    // Three pixels left of the square but still in the cell, on the square's middle row.
    const QPoint beside(square.left() - 3, square.center().y());
    // The cell's top row lies outside the square, which starts one pixel below the cell's top.
    const QPoint margin(square.center().x(), cell.top());

    QTest::mousePress(grid.viewport(), Qt::LeftButton, {}, beside);
    QTest::mouseRelease(grid.viewport(), Qt::LeftButton, {}, beside);
    QVERIFY(clicked.isEmpty());
    // A press beside the box is an ordinary press: it selects the row but calls no hook.
    QCOMPARE(table.currentRow(), 1); // the press still moved the row
    QTest::mousePress(grid.viewport(), Qt::LeftButton, {}, margin);
    QTest::mouseRelease(grid.viewport(), Qt::LeftButton, {}, margin);
    QVERIFY(clicked.isEmpty());
    QTest::mousePress(grid.viewport(), Qt::LeftButton, {}, inside);
    QTest::mouseRelease(grid.viewport(), Qt::LeftButton, {}, inside);
    // Only the press inside the square calls the hook, once, with the Boolean field's name.
    QCOMPARE(clicked, QStringList({"ZDARMA"}));

    // The title of the Boolean column and a text cell are no check boxes.
    clicked.clear();
    clickTitle(grid, 3);
    const QPoint text = grid.visualRect(table.index(0, 1)).center();
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, text);
    QVERIFY(clicked.isEmpty());

    QString field;
    // GridCheckBoxHit takes viewport coordinates and can report the field it hit.
    QVERIFY(GridCheckBoxHit(&grid, inside.x(), inside.y(), &field));
    QCOMPARE(field, QString("ZDARMA"));
    QVERIFY(!GridCheckBoxHit(&grid, margin.x(), margin.y()));
    QVERIFY(!GridCheckBoxHit(&grid, text.x(), text.y()));
    // A point in the empty area below the three rows hits no cell and so no box.
    QVERIFY(!GridCheckBoxHit(&grid, inside.x(), grid.viewport()->height() - 2));
}

// True and False draw different boxes; Null leaves the cell's square empty.
void TestGrids::checkBoxDrawing()
{
    BasketGrid fixture;
    MemoryTable &table = fixture.table;
    TRxDBGridEx &grid = fixture.grid;
    grid.setColumnWidth(3, 80);
    // With row selection on and the last row current, the null row is the selected one.
    grid.SetRowSelect(true);
    table.last();
    showGrid(grid);
    // One grab of the whole viewport; each square is cut from the same picture.
    const QImage image = grid.viewport()->grab().toImage();
    const auto squareImage = [&](int row) {
        return image.copy(CheckBoxSquare(grid.visualRect(table.index(row, 3))));
    };
    // Counts the distinct pixel colours, so more than one colour means something was drawn in the
    // square.
    const auto colours = [](const QImage &img) {
        QSet<QRgb> set;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                set.insert(img.pixel(x, y));
        return set.size();
    };
    QVERIFY(colours(squareImage(0)) > 1);
    QVERIFY(colours(squareImage(1)) > 1);
    // True and False draw different pictures, not merely non-empty ones.
    QVERIFY(squareImage(0) != squareImage(1));
    // The null row is the selected one: no box and, with row selection, no focus frame.
    QCOMPARE(colours(squareImage(2)), 1);
}

void TestGrids::titleHeight()
{
    TRxDBGridEx grid;
    // A new grid has a title height of 17, and its header has that height.
    QCOMPARE(grid.TitleHeight(), 17);
    QCOMPARE(grid.horizontalHeader()->height(), 17);
    grid.SetTitleHeight(32);
    QCOMPARE(grid.horizontalHeader()->height(), 32);
    grid.SetShowTitles(false);
    grid.SetTitleHeight(40);
    QCOMPARE(grid.TitleHeight(), 40);
    // While titles are hidden, the stored height changes but the header keeps its last height of
    // 32.
    QCOMPARE(grid.horizontalHeader()->height(), 32);
}

// A title of the users grid, 49 pixels wide: left or centred, on one line in a title row
// of 17 pixels, on two in one of 32. The ink is what the title adds to an empty title.
void TestGrids::titleAlignmentAndWrap_data()
{
    QTest::addColumn<bool>("centred");
    QTest::addColumn<int>("height");
    QTest::newRow("left, one line") << false << 17;
    QTest::newRow("left, two lines") << false << 32;
    QTest::newRow("centred, one line") << true << 17;
    QTest::newRow("centred, two lines") << true << 32;
}

void TestGrids::titleAlignmentAndWrap()
{
    QFETCH(bool, centred);
    QFETCH(int, height);
    // A one-cell model gives the header a single section to measure.
    QStandardItemModel model(1, 1);
    TRxDBGridEx grid;
    grid.setModel(&model);
    grid.SetTitleHeight(height);
    grid.setColumnWidth(0, 49);
    // A new title is left-aligned unless set otherwise.
    QCOMPARE(grid.ColumnTitleAlignment(0), Qt::AlignLeft);
    if (centred)
        grid.SetColumnTitleAlignment(0, Qt::AlignHCenter);
    showGrid(grid);
    QHeaderView *header = grid.horizontalHeader();
    // The section in the header viewport's coordinates, the same rectangle for both grabs.
    const QRect section(header->sectionViewportPosition(0), 0, header->sectionSize(0), header->height());
    grid.SetColumnTitle(0, QString());
    const QImage empty = header->viewport()->grab().toImage().copy(section);
    grid.SetColumnTitle(0, QStringLiteral("Zákazník Editace"));
    // The pixels that differ between the empty and the titled grab are the title's ink; their
    // bounding rectangle grows one pixel at a time.
    const QImage titled = header->viewport()->grab().toImage().copy(section);
    QRect ink;
    for (int y = 0; y < titled.height(); ++y)
        for (int x = 0; x < titled.width(); ++x)
            if (titled.pixel(x, y) != empty.pixel(x, y))
                ink |= QRect(x, y, 1, 1);
    QVERIFY(!ink.isEmpty());
    const int lineHeight = QFontMetrics(header->font()).height();
    // At 32 pixels the ink is taller than one text line, so the title wrapped onto two lines.
    if (height == 32) {
        QVERIFY2(ink.height() > lineHeight, qPrintable(QString::number(ink.height())));
        QVERIFY(ink.right() < section.width() - 3); // wrapped, not cut at the edge
    } else {
        QVERIFY2(ink.height() <= lineHeight, qPrintable(QString::number(ink.height())));
    }
    const int leftMargin = ink.left();
    // For example, with ink from x 10 to x 38 in the 49-pixel section, both margins are 10 (49 - 1
    // - 38).
    const int rightMargin = section.width() - 1 - ink.right();
    if (centred)
        QVERIFY2(qAbs(leftMargin - rightMargin) <= 2, qPrintable(QString("%1 %2").arg(leftMargin).arg(rightMargin)));
    else
        QVERIFY2(leftMargin <= 4, qPrintable(QString::number(leftMargin)));
}

// A title that sorts keeps the room of its marker whether it shows one or not; an empty grid
// sized to its contents shows every title whole, and one narrowed by hand ends in "…".
void TestGrids::titleRoomAndEllipsis_data()
{
    QTest::addColumn<bool>("sorts");
    QTest::addColumn<bool>("marked");
    QTest::newRow("no sort") << false << false;
    QTest::newRow("sorts, unmarked") << true << false;
    QTest::newRow("sorts, marked") << true << true;
}

void TestGrids::titleRoomAndEllipsis()
{
    QFETCH(bool, sorts);
    QFETCH(bool, marked);
    // The model has no rows, so resizing to contents depends on the titles alone.
    QStandardItemModel model(0, 2);
    model.setHorizontalHeaderLabels({QStringLiteral("VIDEO"), QStringLiteral("Půjčovné / Vratné [Kč]")});
    TRxDBGridEx grid;
    grid.setModel(&model);
    if (sorts)
        grid.OnTitleBtnClick = [](TRxDBGridEx *, int) {};
    if (marked)
        grid.OnGetBtnParams = [](TRxDBGridEx *, int, QFont &, QColor &, SortMarker &marker) {
            marker = SortMarker::Down;
        };
    showGrid(grid);
    for (int column = 0; column < 2; ++column) {
        const QString title = grid.ColumnTitle(column);
        const int text = qCeil(QFontMetricsF(grid.horizontalHeader()->font()).horizontalAdvance(title));
        // For example, a text advance of 40.2 rounds up to 41, giving 41 + 6 = 47, or 57 when the
        // column sorts.
        QCOMPARE(grid.ColumnTitleWidth(column), text + 6 + (sorts ? 10 : 0));
    }
    grid.resizeColumnsToContents();
    for (int column = 0; column < 2; ++column) {
        // After resizing to contents each column is at least as wide as its title, and the title
        // is shown whole.
        QVERIFY(grid.columnWidth(column) >= grid.ColumnTitleWidth(column));
        QCOMPARE(grid.ShownColumnTitle(column), grid.ColumnTitle(column));
    }
    // Twelve pixels short of the title's room, the shown title has to be cut.
    grid.setColumnWidth(1, grid.ColumnTitleWidth(1) - 12);
    // The cut title ends in the ellipsis character U+2026 and keeps its first word.
    QVERIFY2(grid.ShownColumnTitle(1).endsWith(QChar(0x2026)), qPrintable(grid.ShownColumnTitle(1)));
    QVERIFY(grid.ShownColumnTitle(1).startsWith(QStringLiteral("Půjčovné")));
}

// Lent and overdue colours through the grid's cell hook: a coloured row that is
// selected shows the state colour as its background; other rows stay as they were.
void TestGrids::cellColorsInGrid()
{
    // Green for lent, red for overdue.
    SetGridColorsProvider([] { return GridColors{QColor(0, 200, 0), QColor(200, 0, 0)}; });
    BasketGrid fixture;
    MemoryTable &table = fixture.table;
    TRxDBGridEx &grid = fixture.grid;
    grid.SetRowSelect(true);
    // Rows 0 and 1 take state colours, row 1 as overdue; row 2 is left to the grid's own colours.
    grid.OnGetCellParams = [](TRxDBGridEx *, const QModelIndex &index, bool highlight, QFont &,
                              QColor &font, QColor &background) {
        if (index.row() < 2)
            GridCellColor(index.row() == 1, highlight, font, background);
    };
    showGrid(grid);
    // With row selection on, the first row becomes current and selected.
    table.first();
    const auto pixel = [&](int row) {
        const QRect r = grid.visualRect(table.index(row, 2));
        // The pixel is taken near the cell's right edge on its middle line; column 2 holds no text
        // in any row.
        return QColor(grid.viewport()->grab().toImage().pixel(r.right() - 3, r.center().y()));
    };
    // The selected lent row shows the lent colour as its background.
    QCOMPARE(pixel(0), QColor(0, 200, 0));
    QCOMPARE(pixel(2), grid.palette().color(QPalette::Base));
    table.next();
    // Moving to row 1 selects it, and its background becomes the overdue colour.
    QCOMPARE(pixel(1), QColor(200, 0, 0));
}

// Hiding a column from the popup menu keeps its width in its field's tag; showing it
// gives that width back, also in a second grid on the same data set.
void TestGrids::popupColumns()
{
    MemoryTable table;
    fillBasket(table);
    // The field tag holds the width to restore: 60 for the computed column, which starts hidden at
    // width 0.
    table.setFieldTag("PUJCOVNE_CELKEM", 60);
    TRxDBGridEx grid;
    grid.setModel(&table);
    grid.setColumnWidth(1, 120);
    grid.setColumnWidth(2, 0);
    QMenu menu;
    BuildPopupMenuRxDBGrid(&menu);
    grid.SetPopupMenu(&menu);
    // The menu's items are found by object name; the columns submenu is PopupItemColumns.
    auto *columns = menu.findChild<QMenu *>("PopupItemColumns");
    QVERIFY(columns);
    QCOMPARE(columns->title(), QString("Zobrazit sloupce"));

    // Filling the menu for the grid gives one checked item per column whose width is not zero.
    PopupMenuPopup(&menu, &grid);
    QCOMPARE(columns->actions().size(), 4);
    QCOMPARE(columns->actions().at(1)->text(), QString("TITUL"));
    QVERIFY(columns->actions().at(1)->isChecked());
    QVERIFY(!columns->actions().at(2)->isChecked());
    columns->actions().at(2)->trigger();
    // Showing column 2 gives it the 60 pixels from its tag.
    QCOMPARE(grid.columnWidth(2), 60);
    columns->actions().at(1)->trigger();
    QCOMPARE(grid.columnWidth(1), 0);
    // Hiding TITUL sets its width to 0 and keeps its old 120 pixels in the field's tag.
    QCOMPARE(table.fieldTag(1), 120);

    TRxDBGridEx second;
    second.setModel(&table);
    second.setColumnWidth(1, 0);
    PopupMenuPopup(&menu, &second);
    QVERIFY(!columns->actions().at(1)->isChecked());
    columns->actions().at(1)->trigger();
    // The second grid finds the tag on the shared table and gets 120 back, while the first grid's
    // column stays hidden.
    QCOMPARE(second.columnWidth(1), 120);
    QCOMPARE(grid.columnWidth(1), 0);

    // A field without a column of its own has no item.
    grid.setColumnHidden(0, true);
    PopupMenuPopup(&menu, &grid);
    // A hidden column has no item, so TITUL moves to index 0 and there are three items.
    QCOMPARE(columns->actions().size(), 3);
    QCOMPARE(columns->actions().at(0)->text(), QString("TITUL"));
    QVERIFY(!columns->actions().at(0)->isChecked());
    columns->actions().at(0)->trigger();
    QCOMPARE(grid.columnWidth(1), 120);
}

void TestGrids::popupOptions_data()
{
    QTest::addColumn<bool>("madeByHand");
    QTest::newRow("built") << false;
    QTest::newRow("items made by the main window") << true;
}

// Each option item inverts its option and shows it checked; a menu whose items the
// main window made itself (by name, without handlers) works the same.
void TestGrids::popupOptions()
{
    QFETCH(bool, madeByHand);
    BasketGrid fixture;
    TRxDBGridEx &grid = fixture.grid;
    QMenu menu;
    if (madeByHand) {
        // The hand-made menu has only names: no handlers and no check state.
        menu.addMenu("Zobrazit sloupce")->setObjectName("PopupItemColumns");
        menu.addSeparator()->setObjectName("PopupItemSpaceOne");
        for (const char *name : {"PopupItemRowSelect", "PopupItemRowLines", "PopupItemColumnLines",
                                 "PopupItemMultiSelect"})
            menu.addAction(name)->setObjectName(name);
    } else {
        BuildPopupMenuRxDBGrid(&menu);
    }
    grid.SetPopupMenu(&menu);
    showGrid(grid);

    // The grid's own context menu fills the menu for it.
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(20, 20), grid.viewport()->mapToGlobal(QPoint(20, 20)));
    // The grid's own context-menu handling fills the menu for this grid and opens it.
    QApplication::sendEvent(grid.viewport(), &event);
    QCOMPARE(PopupMenuGrid(&menu), &grid);
    // QTRY_VERIFY waits until the popup is shown.
    QTRY_VERIFY(menu.isVisible());
    menu.close();

    // Each option's item name paired with a getter for the grid's current value.
    const QList<std::pair<const char *, std::function<bool()>>> options = {
        {"PopupItemRowSelect", [&] { return grid.RowSelect(); }},
        {"PopupItemRowLines", [&] { return grid.RowLines(); }},
        {"PopupItemColumnLines", [&] { return grid.ColumnLines(); }},
        {"PopupItemMultiSelect", [&] { return grid.MultiSelect(); }},
    };
    for (const auto &[name, state] : options) {
        auto *item = menu.findChild<QAction *>(name);
        QVERIFY2(item, name);
        const bool before = state();
        PopupMenuPopup(&menu, &grid);
        // Filling the menu shows the item checked exactly when the option is on.
        QCOMPARE(item->isChecked(), before);
        item->trigger();
        // Triggering the item inverts the option, whether the menu was built or made by hand.
        QCOMPARE(state(), !before);
        PopupMenuPopup(&menu, &grid);
        QCOMPARE(item->isChecked(), !before);
    }
    // The separator made by hand keeps its name and stays a separator.
    QVERIFY(menu.findChild<QAction *>("PopupItemSpaceOne")->isSeparator());
}

// Title row and indicator column are no data; the empty area below the last row is.
void TestGrids::mouseInData()
{
    BasketGrid fixture;
    MemoryTable &table = fixture.table;
    TRxDBGridEx &grid = fixture.grid;
    showGrid(grid);
    // Counts emissions of the grid's DblClick signal.
    QSignalSpy dbl(&grid, &TRxDBGridEx::DblClick);
    const QPoint cell = grid.visualRect(table.index(0, 1)).center();
    // Five pixels above the viewport's bottom, in the empty area below the three rows.
    const QPoint below(cell.x(), grid.viewport()->height() - 5);
    const auto global = [&](QWidget *w, QPoint p) { return w->mapToGlobal(p); };
    // GridPointInData takes global coordinates, so every point is mapped from its own widget.
    QVERIFY(GridPointInData(&grid, global(grid.viewport(), cell)));
    QVERIFY(GridPointInData(&grid, global(grid.viewport(), below)));
    QVERIFY(!GridPointInData(&grid, global(grid.horizontalHeader(), QPoint(30, 5))));
    QVERIFY(!GridPointInData(&grid, global(grid.verticalHeader(), QPoint(3, 5))));

    // A double click in the empty area below the rows still emits DblClick.
    QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, below);
    QCOMPARE(dbl.count(), 1);
    QCursor::setPos(global(grid.viewport(), below));
    // GridMouseInData applies the same test to the cursor's current position.
    QVERIFY(GridMouseInData(&grid));
    QCursor::setPos(global(grid.horizontalHeader(), QPoint(30, 5)));
    QVERIFY(!GridMouseInData(&grid));
}

// A slot on the data set's row change that throws does not stop the grid following
// the data set, nor the data set following the grid.
void TestGrids::followsAfterThrowingSlot()
{
    BasketGrid fixture;
    MemoryTable &table = fixture.table;
    TRxDBGridEx &grid = fixture.grid;
    // std::exchange returns true only once and clears the flag, so only the next row change after
    // setting it throws.
    bool fail = true;
    connect(&table, &DataSet::currentRowChanged, &grid, [&] {
        if (std::exchange(fail, false))
            throw EDatabaseError("refused");
    });
    // The grid's move reaches the data set, the slot throws, and the exception comes out of
    // setCurrentIndex, yet the data set has already moved.
    QVERIFY_THROWS_EXCEPTION(EDatabaseError, grid.setCurrentIndex(table.index(1, 1)));
    QCOMPARE(table.currentRow(), 1);
    table.moveTo(2);
    // After the exception the data set still drives the grid.
    QCOMPARE(grid.currentIndex().row(), 2);
    grid.setCurrentIndex(table.index(0, 1));
    QCOMPARE(table.currentRow(), 0);

    fail = true;
    // The slot now throws while the data set moves by itself.
    QVERIFY_THROWS_EXCEPTION(EDatabaseError, table.moveTo(1));
    grid.setCurrentIndex(table.index(2, 1));
    QCOMPARE(table.currentRow(), 2);
    table.moveTo(0);
    // Both directions still follow after the second exception.
    QCOMPARE(grid.currentIndex().row(), 0);
}

// A right-click on the title row or the indicator column opens the grid's popup menu
// as one on the data does.
void TestGrids::popupFromHeaders()
{
    BasketGrid fixture;
    TRxDBGridEx &grid = fixture.grid;
    QMenu menu;
    BuildPopupMenuRxDBGrid(&menu);
    grid.SetPopupMenu(&menu);
    showGrid(grid);
    // The menu is filled for this grid before each event, so the event has to fill it again for
    // the grid that got it.
    TRxDBGridEx other; // the menu was last filled for another grid
    for (QWidget *area : {grid.horizontalHeader()->viewport(), grid.verticalHeader()->viewport(),
                          grid.viewport()}) {
        PopupMenuPopup(&menu, &other);
        const QPoint pos(5, 5);
        QContextMenuEvent event(QContextMenuEvent::Mouse, pos, area->mapToGlobal(pos));
        QApplication::sendEvent(area, &event);
        QCOMPARE(PopupMenuGrid(&menu), &grid);
        QTRY_VERIFY(menu.isVisible());
        // The menu opens at the global point of the right-click.
        QCOMPARE(menu.pos(), area->mapToGlobal(pos));
        menu.close();
    }
}

// A grid that has the keyboard focus is drawn otherwise than one without it, an empty grid
// too, and a plain list (the log) the same way; the focus leaving gives the old picture back.
void TestGrids::focusShown_data()
{
    QTest::addColumn<QString>("list");
    QTest::newRow("grid") << "grid";
    QTest::newRow("empty grid") << "empty";
    QTest::newRow("list box") << "listbox";
}

void TestGrids::focusShown()
{
    QFETCH(QString, list);
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *edit = new QLineEdit(&window);
    layout->addWidget(edit);
    BasketGrid fixture;
    QListWidget box;
    // The grid and the list box are both scroll areas, so the same grabs and focus checks apply to
    // either.
    QAbstractScrollArea *view = &fixture.grid;
    if (list == QLatin1String("listbox")) {
        box.addItems({"09:00 Přihlášení", "09:05 Transakce"});
        box.setCurrentRow(1);
        view = &box;
        // The list box gets its focus picture from ShowFocusRing; the grid needs no call.
        ShowFocusRing(&box);
    } else if (list == QLatin1String("empty")) {
        fixture.table.emptyTable();
    }
    layout->addWidget(view);
    window.resize(400, 300);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    edit->setFocus();
    // The picture with the focus on the edit is the reference for the end of the test.
    const QImage unfocused = view->grab().toImage();
    QTest::keyClick(edit, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), view);
    const QImage focused = view->grab().toImage();
    // Tab moves the focus into the view, and its picture changes.
    QVERIFY(focused != unfocused);
    QTest::keyClick(view, Qt::Key_Tab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), edit);
    // Shift+Tab takes the focus back, and the view looks exactly as before.
    QCOMPARE(view->grab().toImage(), unfocused);
}

// Space on the current cell of a Boolean column switches it as a press in its box does
// (OnCheckBoxKey with its field); in a grid of whole rows that cell shows it has the keys.
// Space on another cell switches nothing.
void TestGrids::checkBoxKey()
{
    BasketGrid fixture;
    TRxDBGridEx &grid = fixture.grid;
    grid.SetRowSelect(true);
    grid.setColumnWidth(3, 80);
    QStringList switched;
    grid.OnCheckBoxKey = [&](TRxDBGridEx *, const QString &field) { switched << field; };
    showGrid(grid);
    // The window must be active, and the grid focused, for key clicks to reach it.
    grid.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&grid));
    grid.setFocus();
    fixture.table.first();
    QCOMPARE(grid.currentIndex().column(), 0);
    QTest::keyClick(&grid, Qt::Key_Space);
    // Space on the VIDEO column switches nothing.
    QVERIFY(switched.isEmpty());
    const QRect cell = grid.visualRect(fixture.table.index(0, 3));
    // The Boolean cell's picture before it becomes the current cell.
    const QImage before = grid.viewport()->grab().toImage().copy(cell);
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(&grid, Qt::Key_Right);
    QCOMPARE(grid.currentIndex().column(), 3);
    // Three Right keys take the current column from 0 to 3, and with row selection on the cell's
    // picture changes to show it has the keys.
    QVERIFY(grid.viewport()->grab().toImage().copy(cell) != before);
    QTest::keyClick(&grid, Qt::Key_Space);
    // Space on the Boolean cell calls OnCheckBoxKey once with its field.
    QCOMPARE(switched, QStringList({"ZDARMA"}));
    // The rows read again keep the column: the next Space switches the same field.
    fixture.table.emptyTable();
    fixture.table.append({{"VIDEO", 1}, {"TITUL", "Hora"}, {"ZDARMA", false}});
    // After the rows are read again, the current cell is row 0 of the Boolean column.
    QCOMPARE(grid.currentIndex(), fixture.table.index(0, 3));
    QTest::keyClick(&grid, Qt::Key_Space);
    QCOMPARE(switched, QStringList({"ZDARMA", "ZDARMA"}));
}

// Creates the application object and runs every private slot of TestGrids; the moc include is
// needed because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestGrids)
#include "tst_grids.moc"

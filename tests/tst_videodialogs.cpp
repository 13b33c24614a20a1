// The video changes on a logged-in desk: the new-video dialog with its proposal, defaults
// and checks, the refusals of a new video, the edit dialog with its rights, history erase
// and code books, an edit at two desks, the removal with its refusals and the search
// dialog. The empty list, the proposal typed over and the number typed into the search
// dialog, as the customers have them, are tested in tst_cataloguepages.
#include "catalogue/CodeBookStore.h"
#include "catalogue/UDirection.h"
#include "catalogue/UMedium.h"
#include "catalogue/UVideoEdit.h"
#include "catalogue/UVideoFind.h"
#include "catalogue/UVideoNew.h"
#include "catalogue/UVideoPage.h"
#include "core/Grids.h"
#include "core/Log.h"
#include "core/RunGlobals.h"
#include "core/USetupVideo.h"
#include "core/UValmedo.h"
#include "core/controls/CurrencyEdit.h"
#include "core/controls/FindBoxes.h"
#include "core/controls/Int64Edit.h"
#include "core/controls/RxDBGridEx.h"
#include "core/database/BrowseQuery.h"
#include "core/database/Commands.h"
#include "core/database/Lookups.h"
#include "support/ClerkDesks.h"
#include "support/ModalAnswers.h"
#include "support/PageDesk.h"
#include "support/ShopRows.h"
#include "support/TestCommands.h"
#include "support/TestDatabase.h"
#include "support/VideoDesk.h"
#include "support/VideoShop.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {


// "prohibition,exist ok": the number warnings shown and whether Ok is enabled.
QString Checks(TFormVideoNew *f)
{
    QStringList on;
    if (!f->LabelVideoProhibition->isHidden())
        on << "prohibition";
    if (!f->LabelVideoExist->isHidden())
        on << "exist";
    return on.join(',') + (f->ButtonOk->isEnabled() ? " ok" : "");
}

QString Row(qint64 video)
{
    return QStringLiteral("%1/%2/%3/%4")
        .arg(VideoColumn(video, "TITUL").toString(), VideoColumn(video, "ZAMERENI").toString(),
             VideoColumn(video, "NOSIC").toString(), Money::fromVariant(VideoColumn(video, "CENA")).toSqlText());
}

} // namespace

class TestVideoDialogs : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_work.isValid());
        QDir::setCurrent(m_work.path());
        SetRunDate(VideoShopToday);
    }
    // Every desk starts with the rental settings' defaults.
    void init() { QFile::remove("Valmedo4.ini"); }

    // F3 proposes the lowest free number with the default medium and genre chosen; the
    // number checks follow what is typed; Ok writes the video in one logged transaction,
    // the price exact, and the list moves to it.
    void newVideo_data() { AddEngineRows(); }
    void newVideo()
    {
        OPEN_TEST_DATABASE(db);
        AddVideoShop();
        RemoveVideo(3);
        SetCommand("UPDATE tab_nosic SET VYCHOZI=CASE WHEN NOSIC='DVD' THEN 1 ELSE 0 END");
        ExecCommand();
        VideoDesk desk(db);
        QVERIFY2(desk.isReady(), qPrintable(desk.error()));
        ModalAnswers answers({On<TFormVideoNew>([](TFormVideoNew *f) {
            QCOMPARE_EQ(f->windowTitle(), QString(" Nové video"));
            QCOMPARE_EQ(f->Int64EditVideo->text(), QString("3"));
            QCOMPARE_EQ(f->ComboBoxMedium->currentText(), QString("DVD"));
            QCOMPARE_EQ(f->ComboBoxDirection->currentText(), QString("-"));
            QCOMPARE_EQ(f->ComboBoxDirection->count(), 3);
            QCOMPARE_EQ(Checks(f), QString(" ok"));
            f->Int64EditVideo->setText("");
            QCOMPARE_EQ(Checks(f), QString("prohibition"));
            f->Int64EditVideo->setText("0");
            QCOMPARE_EQ(Checks(f), QString("prohibition"));
            f->Int64EditVideo->setText("2");
            QCOMPARE_EQ(Checks(f), QString("exist"));
            f->Int64EditVideo->setText("3");
            QCOMPARE_EQ(Checks(f), QString(" ok"));
            f->EditTitle->setText("Nový film");
            f->ComboBoxDirection->setCurrentText("Drama");
            f->CurrencyEditPrice->setFocus();
            f->CurrencyEditPrice->selectAll();
            QTest::keyClicks(f->CurrencyEditPrice, "149,9");
            EnterIn(f->CurrencyEditPrice, "ActionVideoEdit");
        })});
        PressOn(desk.page()->Int64EditVideoVideo, Qt::Key_F3);
        QCOMPARE(answers.shown().size(), 1);
        QCOMPARE(Row(3), QString("Nový film/%1/%2/149.9000").arg(GetDirectionId("Drama")).arg(GetMediumId("DVD")));
        QCOMPARE(desk.current(), qint64(3));
        QCOMPARE(desk.page()->StatusText(), QString(" Videa: 5"));
        QVERIFY2(LoggedTransaction(desk, "Nové video", 3, "Ok"), qPrintable(LastLogLine(desk)));
    }

    // Without a default medium or genre nothing is chosen, and Ok with nothing chosen is
    // refused by the database: the warning, the log line "Error", nothing written. A number
    // taken at another desk meanwhile is refused the same way.
    void newVideoRefused_data() { AddEngineRows(); }
    void newVideoRefused()
    {
        OPEN_TEST_DATABASE(db);
        AddVideoShop();
        for (const char *table : {"tab_nosic", "tab_zamereni"}) {
            SetCommand(QStringLiteral("UPDATE %1 SET VYCHOZI=0").arg(QLatin1String(table)));
            ExecCommand();
        }
        VideoDesk desk(db);
        QVERIFY2(desk.isReady(), qPrintable(desk.error()));
        ModalAnswers answers({On<TFormVideoNew>([](TFormVideoNew *f) {
                                  QCOMPARE_EQ(f->ComboBoxMedium->currentIndex(), -1);
                                  QCOMPARE_EQ(f->ComboBoxDirection->currentIndex(), -1);
                                  f->EditTitle->setText("Bez nosiče");
                                  f->ButtonOk->click();
                              }),
                              ClickButton("ButtonOk")});
        desk.action("ActionVideoNew")->trigger();
        QCOMPARE(answers.shown().size(), 2);
        QCOMPARE(answers.shown()[1].text, QString("Transakce skončila s chybou..."));
        QCOMPARE(answers.shown()[1].detail, QString("Přidání nového videa neproběhlo..."));
        QVERIFY2(LoggedTransaction(desk, "Nové video", 6, "Error"), qPrintable(LastLogLine(desk)));
        QVERIFY(VideoColumn(6, "TITUL").isNull());
        QCOMPARE(desk.listed(), QList<qint64>({1, 2, 3, 4, 5}));

        answers.add(On<TFormVideoNew>([](TFormVideoNew *f) {
            f->ComboBoxMedium->setCurrentIndex(0);
            f->ComboBoxDirection->setCurrentIndex(0);
            AddVideo({6, "Jinde"});
            f->ButtonOk->click();
        }));
        answers.add(ClickButton("ButtonOk"));
        desk.action("ActionVideoNew")->trigger();
        QCOMPARE(answers.shown().size(), 4);
        QCOMPARE(answers.shown()[3].detail, QString("Přidání nového videa neproběhlo..."));
        QCOMPARE(VideoColumn(6, "TITUL").toString(), QString("Jinde"));
        QCOMPARE(desk.current(), qint64(6)); // the list was requeried all the same
        QCOMPARE(desk.page()->StatusText(), QString(" Videa: 6"));
    }

    // Enter on the list edits the current video: its data filled in, Ok disabled until
    // something changes; "Vymazat historii" alone enables Ok and erases with the update.
    void editVideo_data() { AddEngineRows(); }
    void editVideo()
    {
        OPEN_TEST_DATABASE(db);
        AddVideoShop();
        VideoDesk desk(db);
        QVERIFY2(desk.isReady(), qPrintable(desk.error()));
        QVERIFY(desk.moveTo(3));
        ModalAnswers answers({On<TFormVideoEdit>([](TFormVideoEdit *f) {
            QCOMPARE_EQ(f->windowTitle(), QString(" Editace videa"));
            QCOMPARE_EQ(f->Int64EditVideo->text(), QString("3"));
            QVERIFY(f->Int64EditVideo->isReadOnly());
            QCOMPARE_EQ(f->EditTitle->text(), QString("O'Brien"));
            QCOMPARE_EQ(f->ComboBoxDirection->currentText(), QString("Komedie"));
            QCOMPARE_EQ(f->ComboBoxMedium->currentText(), QString("DVD"));
            QCOMPARE_EQ(f->CurrencyEditCost->Value().toSqlText(), QString("47.9100"));
            QVERIFY(!f->ButtonOk->isEnabled());
            QVERIFY(f->GroupBoxIdentity->isEnabled());
            f->CurrencyEditCost->SetValue(Money::fromString("50"));
            QVERIFY(f->ButtonOk->isEnabled());
            f->ComboBoxMedium->setCurrentText("VHS");
            f->ButtonOk->click();
        })});
        PressOn(desk.page()->RxDBGridVideo, Qt::Key_Return);
        QCOMPARE(answers.shown().size(), 1);
        QCOMPARE(Row(3), QString("O'Brien/%1/%2/50.0000").arg(GetDirectionId("Komedie")).arg(GetMediumId("VHS")));
        QCOMPARE(desk.current(), qint64(3));
        QCOMPARE(desk.page()->SumText(), QString(" Celkem: 207,59 Kč"));
        QVERIFY2(LoggedTransaction(desk, "Editace videa", 3, "Ok"), qPrintable(LastLogLine(desk)));

        answers.add(On<TFormVideoEdit>([](TFormVideoEdit *f) {
            QVERIFY(f->CheckBoxHistory->isEnabled());
            f->CheckBoxHistory->click();
            QVERIFY(f->ButtonOk->isEnabled());
            f->ButtonOk->click();
        }));
        desk.action("ActionVideoEdit")->trigger();
        QCOMPARE(VideoLines(3), QString("3:0/0"));
        QCOMPARE(desk.page()->ADOQueryVideoCustomer->recordCount(), 0);
    }

    // One video edited at two desks (the other one a process of its own, driven by keys)
    // while this desk's dialog is open: changes of different fields both stand; when both
    // changed the title, this desk's save writes nothing, says why and shows the other
    // desk's title beside the price the clerk typed, which a second Ok saves.
    void editedAtTwoDesks_data() { AddEngineRows(); }
    void editedAtTwoDesks()
    {
        OPEN_TEST_DATABASE(db);
        AddVideoShop();
        ClerkDeskProcess other(db);
        QString error;
        QVERIFY2(other.start(&error), qPrintable(error));
        VideoDesk desk(db);
        QVERIFY2(desk.isReady(), qPrintable(desk.error()));
        QVERIFY(desk.moveTo(3));
        const QString stored = "SELECT TITUL,CENA FROM tab_video WHERE VIDEO=3";
        ModalAnswers answers({On<TFormVideoEdit>([&](TFormVideoEdit *f) {
            TypeOverText(f->CurrencyEditCost, "55");
            QCOMPARE_EQ(other.ask("edit-video 3 EditTitle Návrat"), QString("ok"));
            f->ButtonOk->click();
        })});
        PressOn(desk.page()->RxDBGridVideo, Qt::Key_Return);
        QCOMPARE(answers.shown().size(), 1);
        QCOMPARE(TestRows(stored), QStringList{"Návrat|55.0000"});
        QVERIFY2(LoggedTransaction(desk, "Editace videa", 3, "Ok"), qPrintable(LastLogLine(desk)));

        answers.add(On<TFormVideoEdit>([&](TFormVideoEdit *f) {
            QCOMPARE_EQ(f->EditTitle->text(), QString("Návrat")); // the list read again
            TypeOverText(f->EditTitle, "Návrat domů");
            TypeOverText(f->CurrencyEditCost, "60");
            QCOMPARE_EQ(other.ask("edit-video 3 EditTitle Návrat krále"), QString("ok"));
            f->ButtonOk->click();
        }));
        answers.add(ClickButton("ButtonOk"));
        answers.add(On<TFormVideoEdit>([&](TFormVideoEdit *f) {
            QCOMPARE_EQ(TestRows(stored), QStringList{"Návrat krále|55.0000"}); // nothing written
            QVERIFY(LoggedTransaction(desk, "Editace videa", 3, "Error"));
            QCOMPARE_EQ(f->EditTitle->text(), QString("Návrat krále"));
            QCOMPARE_EQ(f->CurrencyEditCost->Value().toSqlText(), QString("60.0000"));
            QCOMPARE_EQ(f->ComboBoxMedium->currentText(), QString("DVD"));
            QVERIFY(f->ButtonOk->isEnabled());
            f->ButtonOk->click();
        }));
        PressOn(desk.page()->RxDBGridVideo, Qt::Key_Return);
        QCOMPARE(answers.shown().size(), 4);
        QCOMPARE(answers.shown()[2].className, QString("TFormWarning"));
        QCOMPARE(answers.shown()[2].text, QString("Video změnilo jiné pracoviště..."));
        QCOMPARE(answers.shown()[2].detail,
                 QString("Editace videa neproběhla, zkontrolujte údaje a uložte znovu..."));
        QCOMPARE(TestRows(stored), QStringList{"Návrat krále|60.0000"});
        QVERIFY2(LoggedTransaction(desk, "Editace videa", 3, "Ok"), qPrintable(LastLogLine(desk)));
        QCOMPARE(desk.page()->ADOQueryVideo->value("TITUL").toString(), QString("Návrat krále"));
    }

    // The identity group needs VIDEO_EDITACE and the video not out, or SPECIAL; the history
    // box VIDEO_HISTORIE; the media code book NASTAVENI, as at the main window.
    void editRights_data()
    {
        QTest::addColumn<QStringList>("rights");
        QTest::addColumn<qint64>("video");
        QTest::addColumn<bool>("identity");
        QTest::addColumn<bool>("history");
        QTest::addColumn<bool>("media");
        const QStringList edit{"VIDEO_EDITACE"};
        QTest::newRow("edit, not out") << edit << qint64(3) << true << false << false;
        QTest::newRow("edit, out") << edit << qint64(1) << false << false << false;
        QTest::newRow("edit and special") << QStringList{"VIDEO_EDITACE", "SPECIAL"} << qint64(1) << true << false
                                          << false;
        QTest::newRow("no right") << QStringList{"VIDEO_HISTORIE"} << qint64(3) << false << true << false;
        QTest::newRow("setup") << QStringList{"VIDEO_EDITACE", "NASTAVENI"} << qint64(3) << true << false << true;
    }
    void editRights()
    {
        QFETCH(QStringList, rights);
        QFETCH(qint64, video);
        QFETCH(bool, identity);
        QFETCH(bool, history);
        QFETCH(bool, media);
        OPEN_TEST_DATABASE_ON(db, Engine::SQLite);
        AddVideoShop();
        AddUser("pokladna", "x", rights);
        VideoDesk desk(db, "pokladna");
        QVERIFY2(desk.isReady(), qPrintable(desk.error()));
        desk.page()->RxDBGridVideo->setFocus(); // not the number box, which would say "not found"
        QVERIFY(desk.moveTo(video));
        ModalAnswers answers({On<TFormVideoEdit>([&](TFormVideoEdit *f) {
            QCOMPARE_EQ(f->GroupBoxIdentity->isEnabled(), identity);
            QCOMPARE_EQ(f->EditTitle->isEnabled(), identity);
            QCOMPARE_EQ(f->Int64EditVideo->isEnabled(), identity);
            QCOMPARE_EQ(f->CheckBoxHistory->isEnabled(), history);
            QCOMPARE_EQ(f->SpeedButtonMedium->isEnabled(), identity && media);
            QCOMPARE_EQ(f->SpeedButtonDirection->isEnabled(), identity);
        })});
        desk.action("ActionVideoEdit")->trigger();
        QCOMPARE(answers.shown().size(), 1);
    }

    // The code books from the dialog: a genre added there is offered at once and the genre
    // chosen stays chosen; the medium chosen renamed there is chosen no more, Ok is left as
    // it was, and saving then is refused whole ("Editace videa neproběhla...").
    void codeBooksFromDialog_data() { AddEngineRows(); }
    void codeBooksFromDialog()
    {
        OPEN_TEST_DATABASE(db);
        AddVideoShop();
        VideoDesk desk(db);
        QVERIFY2(desk.isReady(), qPrintable(desk.error()));
        QVERIFY(desk.moveTo(3));
        desk.page()->RxDBGridVideo->setFocus();
        const QString before = Row(3);
        ModalAnswers answers({On<TFormVideoEdit>([](TFormVideoEdit *f) {
                                  f->SpeedButtonDirection->click();
                                  QVERIFY(f->ComboBoxDirection->findText("Western") >= 0);
                                  QCOMPARE_EQ(f->ComboBoxDirection->currentText(), QString("Komedie"));
                                  f->SpeedButtonMedium->click();
                                  QCOMPARE_EQ(f->ComboBoxMedium->currentIndex(), -1);
                                  QVERIFY(!f->ButtonOk->isEnabled());
                                  f->EditTitle->setText("Jiný titul");
                                  f->ButtonOk->click();
                              }),
                              On<TFormDirection>([](TFormDirection *f) {
                                  InsertDirection("Western");
                                  f->ButtonOk->click();
                              }),
                              On<TFormMedium>([](TFormMedium *f) {
                                  UpdateMedium(GetMediumId("DVD"), {"DVD", false, Money(), Money(), Money()},
                                               {"DVD-9", false, Money(), Money(), Money()});
                                  f->ButtonOk->click();
                              }),
                              ClickButton("ButtonOk")});
        desk.action("ActionVideoEdit")->trigger();
        QCOMPARE(answers.shown().size(), 4);
        QCOMPARE(answers.shown()[3].text, QString("Transakce skončila s chybou..."));
        QCOMPARE(answers.shown()[3].detail, QString("Editace videa neproběhla..."));
        QVERIFY2(LoggedTransaction(desk, "Editace videa", 3, "Error"), qPrintable(LastLogLine(desk)));
        QCOMPARE(Row(3), before);
        QVERIFY(GetDirectionId("Western") != 0); // the code books' own work was committed
        QCOMPARE(desk.page()->ADOQueryVideo->value("NOSIC").toString(), QString("DVD-9"));
    }

    // The refusals in their order: out (whatever the rights), no right (then no question),
    // the question answered No; Yes removes and the list stands on the row above; on the
    // first row, on the new first row. Del acts only while the list has the focus.
    void removeVideo_data() { AddEngineRows(); }
    void removeVideo()
    {
        OPEN_TEST_DATABASE(db);
        AddVideoShop();
        AddUser("pokladna", "x", {"VIDEO_EDITACE"});
        {
            VideoDesk clerk(db, "pokladna");
            QVERIFY2(clerk.isReady(), qPrintable(clerk.error()));
            QCOMPARE(ShownOnRows(clerk, "ActionVideoDelete", {1, 4}, {ClickButton("ButtonOk")}),
                     QStringList({"Toto video nelze odebrat... / Video (1/Čapkova Matka) je půjčené...",
                                  "Video nelze odebrat... / Přihlášený uživatel nemá oprávnění pro tuto "
                                  "operaci... (modal)"}));
        }
        VideoDesk desk(db);
        QVERIFY2(desk.isReady(), qPrintable(desk.error()));
        QVERIFY(desk.moveTo(3));
        ModalAnswers answers({ClickButton("ButtonNo"), ClickButton("ButtonYes")});
        PressOn(desk.page()->Int64EditVideoVideo, Qt::Key_Delete);
        QCOMPARE(answers.shown().size(), 0);
        PressOn(desk.page()->RxDBGridVideo, Qt::Key_Delete);
        QCOMPARE(answers.shown()[0].text, QString("Opravdu chcete vyřadit video ?"));
        QCOMPARE(answers.shown()[0].detail, QString("Video (3/O'Brien)"));
        QCOMPARE(desk.listed(), QList<qint64>({1, 2, 3, 4, 5}));
        QTest::keyClick(desk.page()->RxDBGridVideo, Qt::Key_Delete);
        QCOMPARE(desk.listed(), QList<qint64>({1, 2, 4, 5}));
        QCOMPARE(desk.current(), qint64(2));
        QCOMPARE(desk.page()->StatusText(), QString(" Videa: 4"));
        QCOMPARE(VideoLines(3), QString("3:0/0")); // the journal's line stays, out of the history
        QVERIFY2(LoggedTransaction(desk, "Vyřazení videa", 3, "Ok"), qPrintable(LastLogLine(desk)));

        desk.page()->Int64EditVideoVideoFirst->setText("4");
        desk.page()->Int64EditVideoVideoSecond->setText("5");
        desk.page()->CheckBoxVideoVideo->click();
        QCOMPARE(desk.current(), qint64(4));
        answers.add(ClickButton("ButtonYes"));
        desk.action("ActionVideoDelete")->trigger();
        QCOMPARE(desk.listed(), QList<qint64>({5}));
        QCOMPARE(desk.current(), qint64(5));
    }

    // The search dialog: every video, also those the page's filter hides; its starting
    // field by the control that opened it; the selection by the beginning of the title in
    // either letter case; a number not listed disabling "Vybrat"; the choice moving the
    // page's list unless its filter hides the video; the colours of a video out.
    void searchDialog_data() { AddEngineRows(); }
    void searchDialog()
    {
        OPEN_TEST_DATABASE(db);
        AddVideoShop();
        VideoDesk desk(db);
        QVERIFY2(desk.isReady(), qPrintable(desk.error()));
        FormSetupVideo->CheckBoxColor->setChecked(true);
        QVERIFY(desk.moveTo(2));
        ModalAnswers answers({On<TFormVideoFind>([](TFormVideoFind *f) {
            QCOMPARE_EQ(f->windowTitle(), QString(" Vyhledání videa"));
            QCOMPARE_EQ(f->focusWidget(), static_cast<QWidget *>(f->Int64EditVideo));
            QCOMPARE_EQ(f->Panel->text(), QString(" Videa: 5"));
            // The box the clerk starts in is not written; its start value is typed over.
            QCOMPARE_EQ(f->Int64EditVideo->text(), QString("1"));
            QCOMPARE_EQ(f->Int64EditVideo->selectedText(), QString("1"));
            QFont font;
            QColor text = Qt::black, background = Qt::white;
            f->RxDBGridVideoFind->OnGetCellParams(f->RxDBGridVideoFind,
                                                  f->ADOQueryVideoFind->index(f->ADOQueryVideoFind->currentRow(), 1),
                                                  false, font, text, background);
            QCOMPARE_EQ(text, CurrentGridColors().delayed);
            f->EditTitle->setFocus();
            TypeText(f->EditTitle, "Č");
            QCOMPARE_EQ(f->Panel->text(), QString(" Videa: 2"));
            QCOMPARE_EQ(f->ADOQueryVideoFind->value(0).toLongLong(), qint64(2)); // still selected: kept
            TypeText(f->EditTitle, "x");
            QCOMPARE_EQ(f->Panel->text(), QString(" Videa: 0"));
            QVERIFY(!f->BitBtnSearch->isEnabled());
            QCOMPARE_EQ(f->Int64EditVideo->text(), QString("0"));
            f->EditTitle->clear();
            TypeText(f->EditTitle, "z");
            QCOMPARE_EQ(f->ADOQueryVideoFind->value(0).toLongLong(), qint64(5));
            f->Int64EditVideo->setFocus();
            f->Int64EditVideo->selectAll();
            QTest::keyClicks(f->Int64EditVideo, "3"); // not among the selected
            QVERIFY(!f->BitBtnSearch->isEnabled());
            EnterIn(f->Int64EditVideo, "ActionVideoEdit");
            QVERIFY(f->isVisible());
            f->EditTitle->setFocus();
            f->EditTitle->selectAll();
            TypeText(f->EditTitle, "o");
            f->Int64EditVideo->setFocus();
            f->Int64EditVideo->selectAll();
            QTest::keyClicks(f->Int64EditVideo, "3");
            QVERIFY(f->BitBtnSearch->isEnabled());
            EnterIn(f->Int64EditVideo, "ActionVideoEdit");
        })});
        desk.action("ActionVideoFind")->trigger();
        QCOMPARE(answers.shown().size(), 1);
        QCOMPARE(answers.shown()[0].result, int(QDialog::Accepted));
        QCOMPARE(desk.current(), qint64(3));

        // From the title box it starts in the title; a video the filter hides is chosen in
        // vain.
        desk.page()->Int64EditVideoVideoFirst->setText("3");
        desk.page()->Int64EditVideoVideoSecond->setText("3");
        desk.page()->CheckBoxVideoVideo->click();
        answers.add(On<TFormVideoFind>([](TFormVideoFind *f) {
            QCOMPARE_EQ(f->focusWidget(), static_cast<QWidget *>(f->EditTitle));
            QCOMPARE_EQ(f->Panel->text(), QString(" Videa: 5"));
            QVERIFY(f->ADOQueryVideoFind->locate("VIDEO", qint64(5)));
            f->BitBtnSearch->click();
        }));
        QTest::mouseDClick(desk.page()->ComboBoxVideoTitle->lineEdit(), Qt::LeftButton);
        QCOMPARE(answers.shown().size(), 2);
        QCOMPARE(desk.current(), qint64(3));
    }

private:
    QTemporaryDir m_work;
};

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (const std::optional<int> desk = RunAsClerkDesk())
        return *desk;
    TestVideoDialogs test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_videodialogs.moc"

// The video catalogue's statements on both engines, without windows: the count over the
// list's joins, the history with a customer who is gone, the title proposals and searches,
// and the changes with their history statements, refusals and rollback. What it shares
// with the customer register (the filter conditions with the count and the exact sum) is
// tested in tst_cataloguestore.
#include "catalogue/CatalogueStore.h"
#include "catalogue/VideoStore.h"
#include "core/database/Errors.h"
#include "core/RunGlobals.h"
#include "core/database/BrowseQuery.h"
#include "core/database/Commands.h"
#include "core/database/DataSetRoutines.h"
#include "core/database/Lookups.h"
#include "core/database/SqlDialect.h"
#include "core/database/SqlServer.h"
#include "support/ShopRows.h"
#include "support/TestCommands.h"
#include "support/TestDatabase.h"
#include "support/VideoShop.h"

#include <QTest>
#include <memory>

namespace {

const QDate Today = VideoShopToday;

QString VideoRows()
{
    SetCommand("SELECT VIDEO,TITUL,ZAMERENI,NOSIC,CENA FROM tab_video ORDER BY VIDEO");
    QSqlQuery q = ExecCommandRecordset();
    QStringList rows;
    while (q.next())
        rows << QStringLiteral("%1=%2/%3/%4/%5")
                    .arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                         Money::fromVariant(q.value(4)).toSqlText());
    return rows.join(',');
}

} // namespace

class TestVideoStore : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { SetRunDate(Today); }

    // The free filter may name the genre's and medium's columns: the count goes over the
    // list's joins and counts what the list shows.
    void countOverJoins_data() { AddEngineRows(); }
    void countOverJoins()
    {
        OPEN_TEST_DATABASE(db);
        AddVideoShop();
        BrowseQuery list;
        list.setSql(VideoListSql());
        list.setClerkWhere("WHERE tab_nosic.NOSIC='DVD' AND tab_zamereni.ZAMERENI='Komedie'\n");
        const VideoTotals totals = CountVideos(list);
        QCOMPARE(totals.count, 2);
        QCOMPARE(totals.sum.toSqlText(), QString("92.2600"));
    }

    // The history keeps the lines of a customer no longer in the register, with no name;
    // lines out of the history lists are not shown.
    void history_data() { AddEngineRows(); }
    void history()
    {
        OPEN_TEST_DATABASE(db);
        AddVideoShop();
        AddLine({4, 1, 77, Today.addDays(-30), false});
        AddLine({5, 1, 1, Today.addDays(-40), false, false});
        BrowseQuery history;
        history.setSql(VideoHistorySql());
        history.setParameter("VIDEO", qint64(1));
        history.open();
        QStringList rows;
        for (int row = 0; row < history.recordCount(); ++row)
            rows << history.valueAt(row, 0).toString() + "=" + history.valueAt(row, 2).toString();
        rows.sort();
        QCOMPARE(rows, QStringList({"1=Novák", "77="}));
    }

    // Proposals and the search dialog's statement fold case and Czech letters; a "%" or a
    // backslash typed is a letter of the title; the proposals come in Czech order ("ch"
    // after "h").
    void titleSearches_data() { AddEngineRows(); }
    void titleSearches()
    {
        OPEN_TEST_DATABASE(db);
        AddVideoShop();
        AddVideo({6, "Chobotnice"});
        AddVideo({7, "Hory"});
        QCOMPARE(VideoTitleProposals("ČA"), QStringList({"Čapkova Matka", "čarodějův učeň"}));
        QVERIFY(VideoTitleProposals("%100").isEmpty());
        QCOMPARE(VideoTitleProposals("a\\b 100%"), QStringList({"A\\b 100%"}));
        const QStringList all = VideoTitleProposals("");
        QCOMPARE(all.indexOf("Chobotnice"), all.indexOf("Hory") + 1);
        QVERIFY(VideoTitleProposals("x").isEmpty());
        BrowseQuery search;
        search.setSql(VideoSearchSql());
        search.setParameter("TITUL", SqlDialect::likeBegin("ČAP"));
        search.open();
        QCOMPARE(ListedNumbers(search), QList<qint64>({1}));
        QCOMPARE(search.valueAt(0, 2).toString(), QString("DVD"));
    }

    // A new video with all its values; a number taken meanwhile and a genre or medium
    // identity 0 (none chosen) are refused and write nothing.
    void insertVideo_data() { AddEngineRows(); }
    void insertVideo()
    {
        OPEN_TEST_DATABASE(db);
        const int dvd = GetMediumId("DVD");
        InsertVideo({7, "Nový", 1, dvd, Money::fromString("199.99")});
        QCOMPARE(VideoRows(), QString("7=Nový/1/%1/199.9900").arg(dvd));
        QCOMPARE(VideoColumn(7, "VYPUJCENA").toInt(), 0);
        QVERIFY(!VideoColumn(7, "REGISTRACE").isNull());
        InsertVideo({8, QString(), 1, 1, Money()});
        QVERIFY(!VideoColumn(8, "TITUL").isNull()); // an empty title is stored empty, not null
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, InsertVideo({7, "Jiný", 1, 1, Money()}));
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, InsertVideo({9, "Bez nosiče", 1, 0, Money()}));
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, InsertVideo({9, "Bez žánru", 0, 1, Money()}));
        QCOMPARE(VideoRows(), QString("7=Nový/1/%1/199.9900,8=/1/1/0.0000").arg(dvd));
    }

    // "Vymazat historii": the returned lines whose documents are gone are deleted, every
    // other line of the video leaves the history lists (one still out too); the fields
    // changed are written either way.
    void updateVideo_data() { AddEngineFlagRows("erase", "keep", "erase"); }
    void updateVideo()
    {
        QFETCH(bool, erase);
        OPEN_TEST_DATABASE(db);
        AddVideoShop();
        AddLine({4, 1, 1, Today.addDays(-20), false, true, false}); // returned, documents gone
        AddLine({5, 1, 1, Today.addDays(-10), false, true, true});  // returned, documented
        const QString others = VideoLines(2);
        UpdateVideo(ReadVideo(1)->video, {1, "Matka", 3, 4, Money::fromString("10.5")}, erase);
        QCOMPARE(VideoRows().section(',', 0, 0), QString("1=Matka/3/4/10.5000"));
        QCOMPARE(VideoLines(1), erase ? QString("1:1/0,5:0/0") : QString("1:1/1,4:0/1,5:0/1"));
        QCOMPARE(VideoLines(2), others);
    }

    // A statement that fails undoes the whole change: the history erased before it comes
    // back. A video removed meanwhile fails the change too, also the history erase alone;
    // it is no change made meanwhile.
    void failingUpdateRollsBack_data() { AddEngineRows(); }
    void failingUpdateRollsBack()
    {
        OPEN_TEST_DATABASE(db);
        AddVideoShop();
        AddLine({4, 1, 1, Today.addDays(-20), false, true, false});
        const QString lines = VideoLines(1);
        const QString rows = VideoRows();
        const VideoRecord read = ReadVideo(1)->video;
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, UpdateVideo(read, {1, "X", 2, 0, Money()}, true));
        QCOMPARE(VideoLines(1), lines);
        QCOMPARE(VideoRows(), rows);
        const VideoRecord gone = ReadVideo(4)->video;
        Exec("DELETE FROM tab_video WHERE VIDEO=4");
        QVERIFY(FailsAsGone([&] { UpdateVideo(gone, gone, true); }));
        QVERIFY(FailsAsGone([&] { UpdateVideo(gone, {4, "X", 1, 1, Money()}, true); }));
        // The connection goes on working after the rollbacks.
        UpdateVideo(read, {1, "Y", 1, 1, Money()}, false);
        QCOMPARE(VideoColumn(1, "TITUL").toString(), QString("Y"));
    }

    // An edit writes the fields the clerk changed, and only while each still holds what the
    // dialog read: another desk's change of another field stands beside it; of the same
    // field, nothing of the edit is written. Genre and medium are given by name, the price
    // is read to the ten-thousandth (a missing one as 0), whatever floating point left in
    // the column.
    void editAgainstWhatWasRead_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<QString>("before");    // the row as stored before the dialog reads it
        QTest::addColumn<QString>("meanwhile"); // another desk's change after the read
        QTest::addColumn<QString>("edits");     // "COLUMN=value;..."
        QTest::addColumn<bool>("written");
        QTest::addColumn<QString>("row"); // title|genre|medium|price after it
        const char *vhs = "NOSIC=(SELECT ID_NOSIC FROM tab_nosic WHERE NOSIC='VHS')";
        const struct {
            const char *tag, *before, *meanwhile, *edits;
            bool written;
            const char *row;
        } cases[] = {
            {"another field meanwhile", "", "CENA=50", "TITUL=Matka", true, "Matka|Komedie|DVD|50.0000"},
            {"the same field meanwhile", "", "TITUL='Jiná'", "TITUL=Matka;CENA=99.99", false, "Jiná|Komedie|DVD|44.3500"},
            {"the medium meanwhile, the genre edited", "", vhs, "ZAMERENI=Drama", true, "Čapkova Matka|Drama|VHS|44.3500"},
            {"the same medium meanwhile", "", vhs, "NOSIC=VHS CZ;TITUL=Matka", false, "Čapkova Matka|Komedie|VHS|44.3500"},
            {"the price meanwhile", "", "CENA=44.36", "CENA=50;TITUL=Matka", false, "Čapkova Matka|Komedie|DVD|44.3600"},
            {"a price summed in floating point", "CENA=0.1+0.2", "", "CENA=10", true, "Čapkova Matka|Komedie|DVD|10.0000"},
            {"no price", "CENA=NULL", "", "CENA=5", true, "Čapkova Matka|Komedie|DVD|5.0000"},
            {"trailing blanks meanwhile", "", "TITUL='Čapkova Matka  '", "TITUL=Matka", true, "Matka|Komedie|DVD|44.3500"},
        };
        for (Engine engine : {Engine::SQLite, Engine::PostgreSQL})
            for (const auto &c : cases)
                QTest::addRow("%s-%s", engine == Engine::SQLite ? "sqlite" : "postgres", c.tag)
                    << engine << QString::fromUtf8(c.before) << QString::fromUtf8(c.meanwhile)
                    << QString::fromUtf8(c.edits) << c.written << QString::fromUtf8(c.row);
    }
    void editAgainstWhatWasRead()
    {
        QFETCH(QString, before);
        QFETCH(QString, meanwhile);
        QFETCH(QString, edits);
        QFETCH(bool, written);
        QFETCH(QString, row);
        OPEN_TEST_DATABASE(db);
        AddVideoShop();
        const auto change = [](const QString &set) {
            if (!set.isEmpty())
                Exec(QStringLiteral("UPDATE tab_video SET %1 WHERE VIDEO=1").arg(set));
        };
        change(before);
        const VideoRecord read = ReadVideo(1)->video;
        change(meanwhile);
        VideoRecord edited = read;
        for (const QString &edit : edits.split(';')) {
            const QString column = edit.section('=', 0, 0);
            const QString value = edit.section('=', 1);
            if (column == "TITUL")
                edited.title = value;
            else if (column == "ZAMERENI")
                edited.direction = GetDirectionId(value);
            else if (column == "NOSIC")
                edited.medium = GetMediumId(value);
            else
                edited.price = Money::fromString(value);
        }
        if (written)
            UpdateVideo(read, edited, false);
        else
            QVERIFY_THROWS_EXCEPTION(EChangedMeanwhile, UpdateVideo(read, edited, false));
        QCOMPARE(TestRows("SELECT v.TITUL,z.ZAMERENI,n.NOSIC,v.CENA FROM tab_video v "
                          "JOIN tab_zamereni z ON v.ZAMERENI=z.ID_ZAMERENI JOIN tab_nosic n ON v.NOSIC=n.ID_NOSIC "
                          "WHERE v.VIDEO=1"),
                 QStringList{row});
    }

    // The video as the edit dialog reads it, with the names of its genre and medium; none
    // when it is gone.
    void readVideo_data() { AddEngineRows(); }
    void readVideo()
    {
        OPEN_TEST_DATABASE(db);
        AddVideoShop();
        Exec("UPDATE tab_video SET TITUL='Zorro  ' WHERE VIDEO=5");
        const std::optional<StoredVideo> v = ReadVideo(5);
        QVERIFY(v);
        QCOMPARE(QStringList({QString::number(v->video.number), v->video.title, v->direction, v->medium,
                              v->video.price.toSqlText()}),
                 QStringList({"5", "Zorro", "Drama", "VHS CZ", "43.4800"}));
        QCOMPARE(v->video.direction, GetDirectionId("Drama"));
        QCOMPARE(v->video.medium, GetMediumId("VHS CZ"));
        QVERIFY(!ReadVideo(99));
    }

    // The lines whose documents are gone go with the video; the journal's lines stay, out
    // of the history lists.
    void removeVideo_data() { AddEngineRows(); }
    void removeVideo()
    {
        OPEN_TEST_DATABASE(db);
        AddVideoShop();
        AddLine({4, 3, 1, Today.addDays(-20), false, true, false});
        RemoveVideo(3);
        QVERIFY(VideoColumn(3, "TITUL").isNull());
        QCOMPARE(VideoLines(3), QString("3:0/0"));
        QCOMPARE(VideoLines(1), QString("1:1/1"));
        BrowseQuery list;
        list.setSql(VideoListSql());
        QCOMPARE(CountVideos(list).count, 4);
    }
};

QTEST_GUILESS_MAIN(TestVideoStore)
#include "tst_videostore.moc"

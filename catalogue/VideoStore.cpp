/*
 * SQL text and database work for videos: the list, lend-line history, search and title-proposal
 * selects, the filter's WHERE, the totals, and the insert, read, update and removal. The writes go
 * through one shared command: SetCommand must come before its SetCommandParam calls and the
 * execution that follows them. Each write runs in a DeskTransaction, committed only after all its
 * statements return.
 */
#include "catalogue/VideoStore.h"

#include "catalogue/CatalogueRules.h"
#include "catalogue/CatalogueStore.h"
#include "core/database/BrowseQuery.h"
#include "core/DeskTransaction.h"
#include "core/database/Errors.h"
#include "core/Texts.h"
#include "core/database/Commands.h"
#include "core/database/SqlDialect.h"

#include <QScopeGuard>
#include <QSqlQuery>

namespace {

// The joins are inner, so a video whose genre or medium row is missing is not listed; ReadVideo
// prefixes them with LEFT to still find it.
const QString ListFrom = QStringLiteral("FROM tab_video");
const QString DirectionJoin = QStringLiteral("JOIN tab_zamereni ON (tab_video.ZAMERENI=tab_zamereni.ID_ZAMERENI)");
const QString MediumJoin = QStringLiteral("JOIN tab_nosic ON (tab_video.NOSIC=tab_nosic.ID_NOSIC)");

// Parameters are named after the columns; the title goes through StoredText, as in VideoChanges.
void bindVideo(const VideoRecord &v)
{
    SetCommandParam(QStringLiteral("VIDEO"), v.number);
    SetCommandParam(QStringLiteral("TITUL"), StoredText(v.title));
    SetCommandParam(QStringLiteral("ZAMERENI"), v.direction);
    SetCommandParam(QStringLiteral("NOSIC"), v.medium);
    SetCommandParam(QStringLiteral("CENA"), QVariant::fromValue(v.price));
}

// Used for statements whose only parameter is :VIDEO.
void execFor(const QString &statement, qint64 number)
{
    SetCommand(statement);
    SetCommandParam(QStringLiteral("VIDEO"), number);
    ExecCommand();
}

} // namespace

// The order of the select list matters: the page reads column 0 as the video number. The list is
// sorted by number.
QStringList VideoListSql()
{
    return {QStringLiteral("SELECT"),
            QStringLiteral("tab_video.VIDEO,"),
            QStringLiteral("tab_video.TITUL,"),
            QStringLiteral("tab_zamereni.ZAMERENI,"),
            QStringLiteral("tab_nosic.NOSIC,"),
            QStringLiteral("tab_video.CENA,"),
            QStringLiteral("tab_video.REGISTRACE,"),
            QStringLiteral("tab_video.VYPUJCENA"),
            ListFrom,
            DirectionJoin,
            MediumJoin,
            QStringLiteral("ORDER BY tab_video.VIDEO")};
}

QStringList VideoHistorySql()
{
    // The WHERE part tests the lines' own columns: a left join keeps every line of the
    // video, its customer's name and address empty when he is gone.
    return {QStringLiteral("SELECT"),
            QStringLiteral("tab_pujckydetail.ZAKAZNIK,"),
            QStringLiteral("tab_pujckydetail.PUJCENA,"),
            QStringLiteral("tab_zakaznik.JMENO,"),
            QStringLiteral("tab_zakaznik.ADRESA1,"),
            QStringLiteral("tab_pujckydetail.ZDARMA,"),
            QStringLiteral("tab_pujckydetail.PUJCENO,"),
            QStringLiteral("tab_pujckydetail.VRATIT,"),
            QStringLiteral("tab_pujckydetail.VRACENO"),
            QStringLiteral("FROM tab_pujckydetail"),
            QStringLiteral("LEFT JOIN tab_zakaznik ON (tab_pujckydetail.ZAKAZNIK=tab_zakaznik.ZAKAZNIK)"),
            QStringLiteral("WHERE (tab_pujckydetail.HISTORIE=1)and(tab_pujckydetail.VIDEO=:VIDEO)")};
}

QStringList VideoSearchAllSql()
{
    return {QStringLiteral("SELECT"), QStringLiteral("tab_video.VIDEO,"), QStringLiteral("tab_video.TITUL,"),
            QStringLiteral("tab_nosic.NOSIC"), ListFrom, MediumJoin};
}

QStringList VideoSearchSql()
{
    // The title comparison comes from the dialect's foldLike, with the typed text bound to :TITUL.
    return {QStringLiteral("SELECT tab_video.VIDEO,tab_video.TITUL,tab_nosic.NOSIC %1 %2 WHERE %3")
                .arg(ListFrom, MediumJoin,
                     CatalogueDialect().foldLike(QStringLiteral("tab_video.TITUL"), QStringLiteral(":TITUL")))};
}

// Each ticked and filled condition is appended by AddWhereLine; with nothing ticked the result is
// empty. For example, a ticked code range with first 100 and no second gives only
// tab_video.VIDEO>=100.
QString VideoFilterWhere(const VideoFilterInput &f, const SqlDialect &dialect)
{
    QString where;
    if (f.codeOn) {
        if (f.codeFirst)
            AddWhereLine(where, QStringLiteral("tab_video.VIDEO>=%1").arg(*f.codeFirst));
        if (f.codeSecond)
            AddWhereLine(where, QStringLiteral("tab_video.VIDEO<=%1").arg(*f.codeSecond));
    }
    if (f.titleOn)
        AddWhereLine(where, dialect.foldLike(QStringLiteral("tab_video.TITUL"),
                                             QLatin1Char('\'') + dialect.likeText(f.title) + QStringLiteral("%'")));
    if (f.directionOn && f.direction)
        AddWhereLine(where, QStringLiteral("tab_video.ZAMERENI=%1").arg(*f.direction));
    if (f.mediumOn && f.medium)
        AddWhereLine(where, QStringLiteral("tab_video.NOSIC=%1").arg(*f.medium));
    if (f.registrationOn) {
        if (f.registrationFirst)
            AddWhereLine(where, QStringLiteral("tab_video.REGISTRACE>='%1'").arg(FilterDate(*f.registrationFirst)));
        if (f.registrationSecond)
            AddWhereLine(where, QStringLiteral("tab_video.REGISTRACE<='%1'").arg(FilterDate(*f.registrationSecond, true)));
    }
    // A video counts as lent when it has a lend line with PUJCENA=1.
    if (f.lent)
        AddWhereLine(where, QStringLiteral("EXISTS (SELECT * FROM tab_pujckydetail where "
                                           "tab_video.VIDEO=tab_pujckydetail.VIDEO AND tab_pujckydetail.PUJCENA=1)"));
    // Overdue means an open lend line whose VRATIT date is before the run date.
    if (f.overdue)
        AddWhereLine(where, QStringLiteral("EXISTS (SELECT * FROM tab_pujckydetail where "
                                           "tab_video.VIDEO=tab_pujckydetail.VIDEO AND tab_pujckydetail.VRATIT<'%1' "
                                           "AND tab_pujckydetail.PUJCENA=1)")
                                .arg(FilterDate(f.runDate)));
    return where;
}

VideoTotals CountVideos(BrowseQuery &list)
{
    // Over the list's joins, so that a free filter naming a genre's or medium's column
    // counts the rows the list shows (every video has exactly one of each).
    const QVariantList row = list.conditionRow(
        QStringLiteral("SELECT COUNT(*),%1 %2 %3 %4\n")
            .arg(CatalogueDialect().money(QStringLiteral("SUM(tab_video.CENA)")), ListFrom, DirectionJoin, MediumJoin));
    VideoTotals totals;
    // COUNT is the first column and the money-converted sum the second.
    totals.count = row.value(0).toInt();
    totals.sum = Money::fromVariant(row.value(1)); // none summed: null, shown as 0
    return totals;
}

// Titles matching the typed text through foldLike, sorted by the dialect's text order, with
// trailing spaces trimmed.
QStringList VideoTitleProposals(const QString &typed)
{
    const SqlDialect &d = CatalogueDialect();
    QStringList titles;
    ReadProposalRows(QStringLiteral("SELECT TITUL FROM tab_video WHERE %1 ORDER BY %2")
                         .arg(d.foldLike(QStringLiteral("TITUL"), QStringLiteral(":TITUL")),
                              d.textOrder(QStringLiteral("TITUL"))),
                     QStringLiteral("TITUL"), typed,
                     [&](int, QVariant &&value) { titles << TrimmedRight(value.toString()); });
    return titles;
}

qint64 LowestFreeVideo()
{
    return LowestFreeNumber(QStringLiteral("tab_video"), QStringLiteral("VIDEO"));
}

void InsertVideo(const VideoRecord &video)
{
    // REGISTRACE and VYPUJCENA are not among the columns written.
    DeskTransaction transaction;
    SetCommand(QStringLiteral("INSERT INTO tab_video (VIDEO,TITUL,ZAMERENI,NOSIC,CENA) "
                              "VALUES (:VIDEO,:TITUL,:ZAMERENI,:NOSIC,:CENA)"));
    bindVideo(video);
    ExecCommand();
    transaction.commit();
}

std::optional<StoredVideo> ReadVideo(qint64 number)
{
    SetCommand(QStringLiteral("SELECT tab_video.TITUL,tab_video.ZAMERENI,tab_video.NOSIC,tab_video.CENA,"
                              "tab_zamereni.ZAMERENI,tab_nosic.NOSIC %1 %2 %3 WHERE tab_video.VIDEO=:VIDEO")
                   .arg(ListFrom, QStringLiteral("LEFT ") + DirectionJoin, QStringLiteral("LEFT ") + MediumJoin));
    SetCommandParam(QStringLiteral("VIDEO"), number);
    QSqlQuery row = ExecCommandRecordset();
    // The recordset is released on every path, including the empty one.
    const auto release = qScopeGuard([&row] { Release(row); });
    // No row means the video was removed, which the edit page treats as nothing left to show.
    if (!row.next())
        return std::nullopt;
    StoredVideo stored;
    stored.video.number = number;
    stored.video.title = TrimmedRight(row.value(0).toString());
    stored.video.direction = row.value(1).toInt();
    stored.video.medium = row.value(2).toInt();
    stored.video.price = Money::fromVariant(row.value(3));
    stored.direction = TrimmedRight(row.value(4).toString());
    stored.medium = TrimmedRight(row.value(5).toString());
    return stored;
}

// Only fields that differ are listed, each with the read value to compare against and the edited
// value to write. The number is never among them, so it cannot change.
QList<ChangedField> VideoChanges(const VideoRecord &read, const VideoRecord &edited)
{
    QList<ChangedField> changed;
    if (FieldChanged(read.title, edited.title))
        changed << ChangedField{QStringLiteral("TITUL"), FieldCompare::Text, read.title, StoredText(edited.title)};
    if (FieldChanged(read.direction, edited.direction))
        changed << ChangedField{QStringLiteral("ZAMERENI"), FieldCompare::Number, read.direction, edited.direction};
    if (FieldChanged(read.medium, edited.medium))
        changed << ChangedField{QStringLiteral("NOSIC"), FieldCompare::Number, read.medium, edited.medium};
    if (FieldChanged(read.price, edited.price))
        changed << ChangedField{QStringLiteral("CENA"), FieldCompare::Money, QVariant::fromValue(read.price),
                                QVariant::fromValue(edited.price)};
    return changed;
}

void UpdateVideo(const VideoRecord &read, const VideoRecord &edited, bool eraseHistory)
{
    // The changes are computed before the transaction opens. An edit that only clears the history
    // gives an empty list.
    const QList<ChangedField> changed = VideoChanges(read, edited);
    DeskTransaction transaction;
    if (eraseHistory) {
        // Lend lines that are not lent and carry no document are deleted; the rest stay but leave
        // the history shown by VideoHistorySql.
        execFor(QStringLiteral("DELETE FROM tab_pujckydetail WHERE PUJCENA=0 AND DOKLAD=0 AND VIDEO=:VIDEO"), read.number);
        execFor(QStringLiteral("UPDATE tab_pujckydetail SET HISTORIE=0 WHERE VIDEO=:VIDEO"), read.number);
    }
    // Removed at another desk meanwhile: nothing is saved, and the clerk must hear so.
    WriteChangedFields(QStringLiteral("tab_video"), QStringLiteral("VIDEO"), read.number, changed,
                       QStringLiteral("Video %1 v databázi není").arg(read.number));
    transaction.commit();
}

void RemoveVideo(qint64 number)
{
    DeskTransaction transaction;
    // Lines without a document are deleted whether lent or not; the page refuses removal of a lent
    // video beforehand.
    execFor(QStringLiteral("DELETE FROM tab_pujckydetail WHERE DOKLAD=0 AND VIDEO=:VIDEO"), number);
    execFor(QStringLiteral("UPDATE tab_pujckydetail SET HISTORIE=0 WHERE VIDEO=:VIDEO"), number);
    // The video row goes last, after its lend lines are dealt with.
    execFor(QStringLiteral("DELETE FROM tab_video WHERE VIDEO=:VIDEO"), number);
    transaction.commit();
}

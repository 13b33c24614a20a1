/*
 * Builds the SQL of the customer register's list, history, search, filter and name proposals, and
 * runs its reads and writes through the shared command helpers. Each write follows one order:
 * SetCommand, then SetCommandParam for each named parameter, then ExecCommand. Every write runs
 * inside a DeskTransaction that is committed only after its last statement has returned.
 * CustomerTextFields drives the reading, the binding comparison and the update of the seven texts,
 * so the SELECT column order and the record fields stay in step. KnownLimit turns a stored
 * restriction outside 0..3 into NULL, which the code reads as LimitUnset.
 */
#include "catalogue/CustomerStore.h"

#include "catalogue/CatalogueRules.h"
#include "catalogue/CatalogueStore.h"
#include "core/database/BrowseQuery.h"
#include "core/DeskTransaction.h"
#include "core/database/Errors.h"
#include "core/database/Padding.h"
#include "core/database/Commands.h"
#include "core/database/SqlDialect.h"

#include <QScopeGuard>
#include <QSqlQuery>

namespace {

// Fills the named parameters of the INSERT in InsertCustomer, so SetCommand must come first. A
// limit below 0 (LimitUnset) is bound as a null int, so the column stores NULL rather than -1.
void bindCustomer(const CustomerRecord &c)
{
    SetCommandParam(QStringLiteral("ZAKAZNIK"), c.number);
    SetCommandParam(QStringLiteral("JMENO"), StoredText(c.name));
    SetCommandParam(QStringLiteral("TELEFON"), StoredText(c.phone));
    SetCommandParam(QStringLiteral("ADRESA1"), StoredText(c.address1));
    SetCommandParam(QStringLiteral("ADRESA2"), StoredText(c.address2));
    SetCommandParam(QStringLiteral("RC"), StoredText(c.birthNumber));
    SetCommandParam(QStringLiteral("OP"), StoredText(c.identityCard));
    SetCommandParam(QStringLiteral("OMEZENI"),
                    c.limit >= 0 ? QVariant(c.limit) : QVariant(QMetaType::fromType<int>()));
    SetCommandParam(QStringLiteral("TEXT"), StoredText(c.text));
}

// The restriction as the lists show it: none for one outside the four.
const QString KnownLimit = QStringLiteral("(CASE WHEN OMEZENI BETWEEN 0 AND 3 THEN OMEZENI END)");

// Runs one statement whose only parameter is :ZAKAZNIK. It opens no transaction of its own, so
// UpdateCustomer and RemoveCustomer call it inside theirs.
void execFor(const QString &statement, qint64 number)
{
    SetCommand(statement);
    SetCommandParam(QStringLiteral("ZAKAZNIK"), number);
    ExecCommand();
}

} // namespace

QStringList CustomerListSql()
{
    // Each element is one line of the statement. The CASE maps OMEZENI 0..3 onto the four
    // characters of CustomerLimitCodes. Any other stored value matches no WHEN, so the list shows
    // NULL for it.
    return {QStringLiteral("SELECT"), QStringLiteral("ZAKAZNIK,"), QStringLiteral("JMENO,"),
            QStringLiteral("TELEFON,"), QStringLiteral("ADRESA1,"), QStringLiteral("ADRESA2,"),
            QStringLiteral("RC,"), QStringLiteral("OP,"), QStringLiteral("REGISTRACE,"),
            QStringLiteral("CASE"), QStringLiteral(" WHEN OMEZENI=0 THEN '!'"),
            QStringLiteral(" WHEN OMEZENI=1 THEN '$'"), QStringLiteral(" WHEN OMEZENI=2 THEN '-'"),
            QStringLiteral(" WHEN OMEZENI=3 THEN '+'"), QStringLiteral("END AS OMEZENI,"),
            QStringLiteral("PUJCKY,"), QStringLiteral("TEXT"), QStringLiteral("FROM tab_zakaznik"),
            QStringLiteral("ORDER BY tab_zakaznik.ZAKAZNIK")};
}

QStringList CustomerHistorySql()
{
    // HISTORIE=1 keeps a line in this list. UpdateCustomer with eraseHistory and RemoveCustomer
    // set it to 0, which takes the line out without deleting it.
    return {QStringLiteral("SELECT"),
            QStringLiteral("tab_pujckydetail.VIDEO,"),
            QStringLiteral("tab_pujckydetail.PUJCENA,"),
            QStringLiteral("tab_video.TITUL,"),
            QStringLiteral("tab_nosic.NOSIC,"),
            QStringLiteral("tab_pujckydetail.ZDARMA,"),
            QStringLiteral("tab_pujckydetail.PUJCENO,"),
            QStringLiteral("tab_pujckydetail.VRATIT,"),
            QStringLiteral("tab_pujckydetail.VRACENO"),
            QStringLiteral("FROM tab_pujckydetail"),
            QStringLiteral("JOIN tab_video ON (tab_pujckydetail.VIDEO=tab_video.VIDEO)"),
            QStringLiteral("JOIN tab_nosic ON (tab_video.NOSIC=tab_nosic.ID_NOSIC)"),
            QStringLiteral("WHERE (tab_pujckydetail.HISTORIE=1)and(tab_pujckydetail.ZAKAZNIK=:ZAKAZNIK)")};
}

QStringList CustomerSearchAllSql()
{
    return {QStringLiteral("SELECT"), QStringLiteral("ZAKAZNIK,"), QStringLiteral("JMENO,"), QStringLiteral("ADRESA1,"),
            QStringLiteral("RC"), QStringLiteral("FROM tab_zakaznik")};
}

QStringList CustomerSearchSql()
{
    const SqlDialect &d = CatalogueDialect();
    // foldLike builds the case-folded comparison of each column with its parameter. The texts
    // typed are bound later as :JMENO, :ADRESA1 and :RC.
    return {QStringLiteral("SELECT ZAKAZNIK,JMENO,ADRESA1,RC FROM tab_zakaznik WHERE %1 AND %2 AND %3")
                .arg(d.foldLike(QStringLiteral("JMENO"), QStringLiteral(":JMENO")),
                     d.foldLike(QStringLiteral("ADRESA1"), QStringLiteral(":ADRESA1")),
                     d.foldLike(QStringLiteral("RC"), QStringLiteral(":RC")))};
}

// Each applying condition is appended by AddWhereLine. For example, codeOn with codeFirst 10 and
// no codeSecond gives only the condition ZAKAZNIK>=10, with no upper bound.
QString CustomerFilterWhere(const CustomerFilterInput &f, const SqlDialect &dialect)
{
    QString where;
    if (f.codeOn) {
        if (f.codeFirst)
            AddWhereLine(where, QStringLiteral("tab_zakaznik.ZAKAZNIK>=%1").arg(*f.codeFirst));
        if (f.codeSecond)
            AddWhereLine(where, QStringLiteral("tab_zakaznik.ZAKAZNIK<=%1").arg(*f.codeSecond));
    }
    // The name goes through likeText and is pasted between quotes with a trailing %, so it matches
    // names beginning with the typed text.
    if (f.nameOn)
        AddWhereLine(where, dialect.foldLike(QStringLiteral("tab_zakaznik.JMENO"),
                                             QLatin1Char('\'') + dialect.likeText(f.name) + QStringLiteral("%'")));
    // A limit outside 0..3, such as -1 for none chosen, adds no condition even when limitOn is
    // set.
    if (f.limitOn && f.limit >= 0 && f.limit <= LimitVip)
        AddWhereLine(where, QStringLiteral("tab_zakaznik.OMEZENI=%1").arg(f.limit));
    if (f.registrationOn) {
        if (f.registrationFirst)
            AddWhereLine(where, QStringLiteral("tab_zakaznik.REGISTRACE>='%1'").arg(FilterDate(*f.registrationFirst)));
        if (f.registrationSecond)
            AddWhereLine(where,
                         QStringLiteral("tab_zakaznik.REGISTRACE<='%1'").arg(FilterDate(*f.registrationSecond, true)));
    }
    if (f.lent)
        AddWhereLine(where, QStringLiteral("EXISTS (SELECT * FROM tab_pujckydetail where "
                                           "tab_zakaznik.ZAKAZNIK=tab_pujckydetail.ZAKAZNIK AND tab_pujckydetail.PUJCENA=1)"));
    // Like the lent condition, this requires a line with PUJCENA=1, but its return date must also
    // fall before runDate.
    if (f.overdue)
        AddWhereLine(where, QStringLiteral("EXISTS (SELECT * FROM tab_pujckydetail where "
                                           "tab_zakaznik.ZAKAZNIK=tab_pujckydetail.ZAKAZNIK AND tab_pujckydetail.VRATIT<'%1' "
                                           "AND tab_pujckydetail.PUJCENA=1)")
                                .arg(FilterDate(f.runDate)));
    return where;
}

int CountCustomers(BrowseQuery &list)
{
    // The count is taken through the list's own conditionRow, so it counts the rows the list's
    // condition selects.
    return list.conditionRow(QStringLiteral("SELECT COUNT(*) FROM tab_zakaznik\n")).value(0).toInt();
}

QList<CustomerProposal> CustomerNameProposals(const QString &typed)
{
    const SqlDialect &d = CatalogueDialect();
    QList<CustomerProposal> proposals;
    CustomerProposal p;
    // ReadProposalRows hands over the values one column at a time. The single p is reused across
    // rows and appended only when the third column, the number, arrives. The SELECT must therefore
    // keep the order JMENO, RC, ZAKAZNIK.
    ReadProposalRows(QStringLiteral("SELECT JMENO,RC,ZAKAZNIK FROM tab_zakaznik WHERE %1 ORDER BY %2")
                         .arg(d.foldLike(QStringLiteral("JMENO"), QStringLiteral(":JMENO")),
                              d.textOrder(QStringLiteral("JMENO"))),
                     QStringLiteral("JMENO"), typed, [&](int column, QVariant &&value) {
                         switch (column) {
                         case 0: p.name = TrimmedRight(value.toString()); break;
                         case 1: p.birthNumber = TrimmedRight(value.toString()); break;
                         default:
                             p.number = value.toLongLong();
                             proposals << p;
                         }
                     });
    return proposals;
}

QString CustomerProposalText(const CustomerProposal &proposal)
{
    return proposal.name + QStringLiteral(" / ") + proposal.birthNumber;
}

qint64 LowestFreeCustomer()
{
    return LowestFreeNumber(QStringLiteral("tab_zakaznik"), QStringLiteral("ZAKAZNIK"));
}

void InsertCustomer(const CustomerRecord &customer)
{
    // When ExecCommand throws, commit is never reached and the DeskTransaction stays uncommitted.
    DeskTransaction transaction;
    SetCommand(QStringLiteral("INSERT INTO tab_zakaznik (ZAKAZNIK,JMENO,TELEFON,ADRESA1,ADRESA2,RC,OP,OMEZENI,TEXT) "
                              "VALUES (:ZAKAZNIK,:JMENO,:TELEFON,:ADRESA1,:ADRESA2,:RC,:OP,:OMEZENI,:TEXT)"));
    bindCustomer(customer);
    ExecCommand();
    transaction.commit();
}

std::optional<CustomerRecord> ReadCustomer(qint64 number)
{
    QStringList columns;
    for (const CustomerTextField &text : CustomerTextFields)
        columns << QLatin1String(text.column);
    // The seven texts take columns 0..6 in CustomerTextFields order, and KnownLimit comes last at
    // column 7. The reading loop below depends on that order.
    SetCommand(QStringLiteral("SELECT %1,%2 FROM tab_zakaznik WHERE ZAKAZNIK=:ZAKAZNIK").arg(columns.join(u','), KnownLimit));
    SetCommandParam(QStringLiteral("ZAKAZNIK"), number);
    QSqlQuery row = ExecCommandRecordset();
    // The guard releases the row on every exit, including the nullopt return for a missing
    // customer.
    const auto release = qScopeGuard([&row] { Release(row); });
    if (!row.next())
        return std::nullopt;
    CustomerRecord customer;
    customer.number = number;
    int column = 0;
    for (const CustomerTextField &text : CustomerTextFields)
        customer.*text.field = TrimmedRight(row.value(column++).toString());
    const QVariant limit = row.value(column);
    // A NULL covers both a missing restriction and one outside 0..3, since KnownLimit folded those
    // to NULL.
    customer.limit = limit.isNull() ? LimitUnset : limit.toInt();
    return customer;
}

void UpdateCustomer(const CustomerRecord &read, const CustomerRecord &edited, bool eraseHistory)
{
    QList<ChangedField> changed;
    // Only differing fields enter the list. Each keeps its read value as the expected one, which
    // WriteChangedFields checks against the row.
    for (const CustomerTextField &text : CustomerTextFields)
        if (FieldChanged(read.*text.field, edited.*text.field))
            changed << ChangedField{QLatin1String(text.column), FieldCompare::Text, read.*text.field,
                                    StoredText(edited.*text.field)};
    // An edited LimitUnset keeps the stored restriction. KnownLimit is passed so the row is
    // compared the way ReadCustomer read it: a stored 7 was read as LimitUnset and is expected as
    // NULL.
    if (edited.limit != LimitUnset && FieldChanged(read.limit, edited.limit))
        changed << ChangedField{QStringLiteral("OMEZENI"), FieldCompare::Number,
                                read.limit == LimitUnset ? QVariant(QMetaType::fromType<int>()) : QVariant(read.limit),
                                edited.limit, KnownLimit};
    DeskTransaction transaction;
    // The history is changed inside the same transaction as the field write, so a failed write
    // also leaves the history as it was. Only lines with PUJCENA=0 and DOKLAD=0 are deleted.
    if (eraseHistory) {
        execFor(QStringLiteral("DELETE FROM tab_pujckydetail WHERE PUJCENA=0 AND DOKLAD=0 AND ZAKAZNIK=:ZAKAZNIK"),
                read.number);
        execFor(QStringLiteral("UPDATE tab_pujckydetail SET HISTORIE=0 WHERE ZAKAZNIK=:ZAKAZNIK"), read.number);
    }
    // Removed at another desk meanwhile: nothing is saved, and the clerk must hear so.
    WriteChangedFields(QStringLiteral("tab_zakaznik"), QStringLiteral("ZAKAZNIK"), read.number, changed,
                       QStringLiteral("Zákazník %1 v databázi není").arg(read.number));
    transaction.commit();
}

void RemoveCustomer(qint64 number)
{
    DeskTransaction transaction;
    // Unlike UpdateCustomer, this deletes every DOKLAD=0 line whatever its PUJCENA. The remaining
    // lines are taken out of the history before the customer row itself is deleted.
    execFor(QStringLiteral("DELETE FROM tab_pujckydetail WHERE DOKLAD=0 AND ZAKAZNIK=:ZAKAZNIK"), number);
    execFor(QStringLiteral("UPDATE tab_pujckydetail SET HISTORIE=0 WHERE ZAKAZNIK=:ZAKAZNIK"), number);
    execFor(QStringLiteral("DELETE FROM tab_zakaznik WHERE ZAKAZNIK=:ZAKAZNIK"), number);
    transaction.commit();
}

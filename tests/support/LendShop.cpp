/*
 * Seeds the rows used by the lend tests and reads them back as text, all through the program's
 * command helpers. SetMediumPrices, AddLendCustomer and AddLendVideo each set one statement with
 * named parameters and execute it. AddSmallLendShop combines them into one fixed shop. LendTables
 * dumps four lend tables through TestRows, so a test can compare whole states as one string.
 */
#include "support/LendShop.h"

#include "core/database/Commands.h"
#include "core/database/Money.h"
#include "support/TestCommands.h"

#include <QStringList>

void SetMediumPrices(const QString &medium, const QString &fee, const QString &lateFee, const QString &deposit)
{
    // The amounts are parsed by Money::fromString and bound as Money values. A medium name not in
    // tab_nosic matches no row.
    SetCommand(QStringLiteral("UPDATE tab_nosic SET PUJCOVNE=:PUJCOVNE,VRATNE=:VRATNE,ZALOHA=:ZALOHA WHERE NOSIC=:NOSIC"));
    SetCommandParam(QStringLiteral("PUJCOVNE"), QVariant::fromValue(Money::fromString(fee)));
    SetCommandParam(QStringLiteral("VRATNE"), QVariant::fromValue(Money::fromString(lateFee)));
    SetCommandParam(QStringLiteral("ZALOHA"), QVariant::fromValue(Money::fromString(deposit)));
    SetCommandParam(QStringLiteral("NOSIC"), medium);
    ExecCommand();
}

void AddLendCustomer(qint64 number, const QString &name, int restriction, int lends)
{
    // RC is the customer number left-padded with zeros to ten digits; for example, 42 gives
    // "0000000042". Distinct numbers therefore get distinct RC values.
    SetCommand(QStringLiteral("INSERT INTO tab_zakaznik (ZAKAZNIK,JMENO,RC,OMEZENI,PUJCKY) "
                              "VALUES (:ZAKAZNIK,:JMENO,:RC,:OMEZENI,:PUJCKY)"));
    SetCommandParam(QStringLiteral("ZAKAZNIK"), number);
    SetCommandParam(QStringLiteral("JMENO"), name);
    SetCommandParam(QStringLiteral("RC"), QStringLiteral("%1").arg(number, 10, 10, QLatin1Char('0')));
    SetCommandParam(QStringLiteral("OMEZENI"), restriction);
    SetCommandParam(QStringLiteral("PUJCKY"), lends);
    ExecCommand();
}

void AddLendVideo(qint64 video, const QString &title, const QString &medium)
{
    // The genre is the lowest ID_ZAMERENI present, and the medium's id is looked up by its name. A
    // name that is not found gives a NULL NOSIC.
    SetCommand(QStringLiteral("INSERT INTO tab_video (VIDEO,TITUL,ZAMERENI,NOSIC) VALUES (:VIDEO,:TITUL,"
                              "(SELECT MIN(ID_ZAMERENI) FROM tab_zamereni),"
                              "(SELECT ID_NOSIC FROM tab_nosic WHERE NOSIC=:NOSIC))"));
    SetCommandParam(QStringLiteral("VIDEO"), video);
    SetCommandParam(QStringLiteral("TITUL"), title);
    SetCommandParam(QStringLiteral("NOSIC"), medium);
    ExecCommand();
}

QString LendRows(const QString &sql)
{
    // Null values appear as "-", and rows are joined one per line.
    return TestRows(sql, QStringLiteral("-")).join(QLatin1Char('\n'));
}

QString LendTables()
{
    // Each query orders by its key so the text is stable between runs. The four blocks are
    // separated by "--" lines.
    return QStringList{
        LendRows(QStringLiteral("SELECT ZAKAZNIK,PUJCKY FROM tab_zakaznik ORDER BY ZAKAZNIK")),
        LendRows(QStringLiteral("SELECT VIDEO,VYPUJCENA FROM tab_video ORDER BY VIDEO")),
        LendRows(QStringLiteral("SELECT DOKLAD,OPERACE,ZAKAZNIK,UZIVATEL FROM tab_pujcky ORDER BY DOKLAD")),
        LendRows(QStringLiteral("SELECT DOKLAD_PUJ,DOKLAD_VRA,VIDEO,ZAKAZNIK,PUJCENA,HISTORIE,DOKLAD,ZDARMA,"
                                "PUJCOVNE,VRATNE,ZALOHA,VRATIT,DNY,VRACENO,PRES FROM tab_pujckydetail "
                                "ORDER BY DOKLAD_PUJ,VIDEO")),
    }.join(QStringLiteral("\n--\n"));
}

void AddSmallLendShop()
{
    // Both customers get restriction 2 and the default of 0 lends; the videos take the default
    // medium, DVD.
    SetMediumPrices(QStringLiteral("DVD"), QStringLiteral("30"), QStringLiteral("10"), QStringLiteral("0"));
    AddLendCustomer(1, QStringLiteral("Novák"), 2);
    AddLendCustomer(2, QStringLiteral("Svoboda"), 2);
    AddLendVideo(1, QStringLiteral("Alfa"));
    AddLendVideo(2, QStringLiteral("Beta"));
    AddLendVideo(3, QStringLiteral("Gama"));
}

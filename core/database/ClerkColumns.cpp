/*
 * Holds the fixed lists of what a clerk's condition may touch: the readable columns of each table,
 * and two sets of function names. Each list is built once, on the first call, as a function-local
 * static and is handed out by const reference.
 */
#include "core/database/ClerkColumns.h"

const QHash<QString, QSet<QString>> &ClerkReadableColumns()
{
    // Keys and column names are upper case and QHash/QSet lookups are case-sensitive, so a caller
    // must fold a name to upper case before looking it up.
    static const QHash<QString, QSet<QString>> tables = {
        {QStringLiteral("TAB_ZAKAZNIK"),
         {"ZAKAZNIK", "JMENO", "TELEFON", "ADRESA1", "ADRESA2", "RC", "OP", "REGISTRACE", "OMEZENI", "PUJCKY", "TEXT"}},
        {QStringLiteral("TAB_ZAMERENI"), {"ID_ZAMERENI", "ZAMERENI", "VYCHOZI"}},
        {QStringLiteral("TAB_NOSIC"), {"ID_NOSIC", "NOSIC", "DABING", "PUJCOVNE", "VRATNE", "ZALOHA", "VYCHOZI"}},
        {QStringLiteral("TAB_VIDEO"), {"VIDEO", "TITUL", "ZAMERENI", "NOSIC", "CENA", "REGISTRACE", "VYPUJCENA"}},
        {ClerkUsersTable, {"ID_UZIVATEL", "UZIVATEL"}},
        {QStringLiteral("TAB_PUJCKY"), {"DOKLAD", "OPERACE", "CAS", "ZAKAZNIK", "UZIVATEL"}},
        {QStringLiteral("TAB_PUJCKYDETAIL"),
         {"DOKLAD_PUJ", "DOKLAD_VRA", "VIDEO", "ZAKAZNIK", "PUJCENA", "HISTORIE", "DOKLAD", "ZDARMA", "PUJCOVNE",
          "VRATNE", "ZALOHA", "PUJCENO", "VRATIT", "DNY", "VRACENO", "PRES"}},
    };
    return tables;
}

const QSet<QString> &ClerkFunctions()
{
    static const QSet<QString> functions = {"UPPER", "LOWER", "LENGTH", "SUBSTR", "TRIM", "COALESCE",
                                            "ABS",   "ROUND", "COUNT",  "SUM",    "MIN",  "MAX"};
    return functions;
}

const QSet<QString> &ListFunctions()
{
    // These are lower case, unlike ClerkFunctions, so an upper-case "LIKE" is not found in this
    // set.
    static const QSet<QString> functions = {"like", "fold"};
    return functions;
}

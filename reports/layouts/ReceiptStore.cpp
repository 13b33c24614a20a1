/*
 * Reads the data a receipt prints: the journal document with its lend lines for one document
 * number, and a customer's name and first address line.
 */
#include "reports/layouts/ReceiptStore.h"

#include "core/Texts.h"
#include "core/database/BrowseQuery.h"
#include "core/database/Commands.h"
#include "reports/layouts/JournalDocument.h"

#include <QScopeGuard>
#include <QSqlQuery>

void OpenReceiptDocument(BrowseQuery &lends, BrowseQuery &lines, qint64 document)
{
    OpenJournalDocument(lends, document);
    PrepareLendsDetailQuery(lines);
    lines.setParameter(QStringLiteral("DOKLAD"), document);
    lines.open();
}

ReceiptCustomer ReadReceiptCustomer(qint64 customer)
{
    SetCommand(QStringLiteral("SELECT JMENO,ADRESA1 FROM tab_zakaznik WHERE ZAKAZNIK=:ZAKAZNIK"));
    SetCommandParam(QStringLiteral("ZAKAZNIK"), customer);
    QSqlQuery row = ExecCommandRecordset();
    // The guard releases the recordset on both returns, including the one for a missing customer.
    const auto release = qScopeGuard([&row] { Release(row); });
    // An unknown customer yields an empty ReceiptCustomer.
    if (!row.next())
        return {};
    return {TrimmedRight(row.value(0).toString()), TrimmedRight(row.value(1).toString())};
}

/*
 * Pure checks shared by the customer and video registers: warnings for a new number, whether
 * identity data may be edited, and text comparison ignoring trailing blanks.
 */
#include "catalogue/CatalogueRules.h"

#include "core/database/Padding.h"

NewNumberWarnings CheckNewNumber(qint64 number, const std::function<bool(qint64 number)> &numberExists)
{
    NewNumberWarnings w;
    w.prohibition = number == 0;
    w.exist = !w.prohibition && numberExists(number);
    return w;
}

bool IdentityEditable(bool editRight, bool hasLent, bool specialRight)
{
    return (editRight && !hasLent) || specialRight;
}

bool FieldChanged(const QString &read, const QString &edited)
{
    return TrimmedRight(read) != TrimmedRight(edited);
}

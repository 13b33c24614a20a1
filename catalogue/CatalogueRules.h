#pragma once
#include <QString>
#include <QtGlobal>
#include <functional>

// The rules the customer and video registers share, without database or windows.

// The number a new customer or video is to get: "Nepovolený kód..." for 0 (an empty box
// counts as 0), else "Kód již v databázi existuje..." when a row has it. The two are never
// shown together, and the number is looked up only when it is not 0.
struct NewNumberWarnings {
    bool prohibition = false;
    bool exist = false;
};
NewNumberWarnings CheckNewNumber(qint64 number, const std::function<bool(qint64 number)> &numberExists);

// Whether the clerk may change the identity data of a customer or video: with the editing
// right while nothing of it is out, or with the special right always.
bool IdentityEditable(bool editRight, bool hasLent, bool specialRight);

// Whether the clerk changed a field that an edit dialog read: a text compared without its
// trailing blanks, as it is stored.
bool FieldChanged(const QString &read, const QString &edited);
template <typename T>
bool FieldChanged(const T &read, const T &edited)
{
    return !(read == edited);
}
// What a field of an edit dialog shows when the dialog opens again because another desk
// changed the row meanwhile: what the clerk typed where he changed the field and the row
// still holds what the dialog read there, else what the row holds now.
template <typename T>
T FieldShownAgain(const T &read, const T &typed, const T &now)
{
    return FieldChanged(read, typed) && !FieldChanged(read, now) ? typed : now;
}

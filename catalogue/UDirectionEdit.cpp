/*
 * Adds and renames a genre through TFormCodeBookItem, with the genre name length and
 * DirectionExistsOther; a new genre passes id 0.
 */
#include "catalogue/UDirectionEdit.h"

#include "catalogue/CatalogueRules.h"
#include "catalogue/CodeBookStore.h"
#include "core/database/Lookups.h"

#include <QLineEdit>

TFormDirectionNew::TFormDirectionNew(QWidget *parent)
    : TFormCodeBookItem(QStringLiteral("FormDirectionNew"), QStringLiteral(" Nový žánr"),
                        QStringLiteral("EditDirection"), QStringLiteral("Žánr:"), DirectionNameLength, 0,
                        DirectionExistsOther, parent)
{
    EditDirection = m_name;
}

TFormDirectionEdit::TFormDirectionEdit(int id, const QString &name, QWidget *parent)
    : TFormCodeBookItem(QStringLiteral("FormDirectionEdit"), QStringLiteral(" Editace žánru"),
                        QStringLiteral("EditDirection"), QStringLiteral("Žánr:"), DirectionNameLength, id,
                        DirectionExistsOther, parent),
      m_read(name)
{
    EditDirection = m_name;
    EditDirection->setText(name);
}

void TFormDirectionEdit::ShowStored(const QString &now)
{
    EditDirection->setText(now);
    // Refreshing m_read too means Changed reports no change until the user edits the name again.
    m_read = now;
}

bool TFormDirectionEdit::Changed() const
{
    return FieldChanged(m_read, Name());
}

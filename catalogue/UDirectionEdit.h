#pragma once
#include "catalogue/CodeBookForms.h"

class QLineEdit;

// " Nový žánr": the name of a genre to add.
class TFormDirectionNew : public TFormCodeBookItem {
    Q_OBJECT
public:
    explicit TFormDirectionNew(QWidget *parent = nullptr);

    QLineEdit *EditDirection = nullptr;
};

// " Editace žánru": a new name for the genre `id`; Ok waits for a change.
class TFormDirectionEdit : public TFormCodeBookItem {
    Q_OBJECT
public:
    TFormDirectionEdit(int id, const QString &name, QWidget *parent = nullptr);

    QLineEdit *EditDirection = nullptr;

    // The name the dialog read; the rename is written against it.
    const QString &ReadName() const { return m_read; }
    // After another desk renamed the genre meanwhile: its name now.
    void ShowStored(const QString &now);
    bool Changed() const override;

private:
    QString m_read;
};

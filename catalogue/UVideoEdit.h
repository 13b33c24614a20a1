#pragma once
#include "catalogue/VideoForm.h"

class QCheckBox;

// " Editace videa": the current video's data. Its number cannot be changed; its data only
// with the editing right while it is not out, or with the special right; "Vymazat
// historii" only with the history right. Ok is enabled by the first change, and at once
// when the dialog opens again holding the clerk's change.
class TFormVideoEdit : public TFormVideo {
    Q_OBJECT
public:
    explicit TFormVideoEdit(QWidget *parent = nullptr);

    TCurrencyEdit *CurrencyEditCost = nullptr;
    QCheckBox *CheckBoxHistory = nullptr;

    // Fills the fields with the video as read, its medium and genre chosen by name; the
    // change is written against it as the fields then hold it.
    void Open(const VideoRecord &read, const QString &medium, const QString &direction);
    const VideoRecord &ReadRecord() const { return m_read; }
    // After another desk changed the video meanwhile: the fields show it as it is now,
    // except those the clerk changed and no other desk did, which keep what he chose; the
    // change is then written against it as it is now.
    void ShowStored(const StoredVideo &now);
    // Whether the dialog holds a change: a field that differs from what was read, or
    // "Vymazat historii" ticked.
    bool Changed() const;

    void EditsChange() override;

protected:
    // The rights, then Ok disabled until something changes.
    void FormActivate() override;

private:
    VideoRecord m_read;
};

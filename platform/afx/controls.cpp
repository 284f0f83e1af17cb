/*
 * Maps the check state of a wrapped Qt button to the BST values and back; the third state exists
 * only for a QCheckBox.
 */
#include "platform/afx/controls.h"

#include <QAbstractButton>
#include <QCheckBox>

int CButton::GetCheck() const
{
    auto* button = qobject_cast<QAbstractButton*>(GetSafeHwnd());
    if (button == nullptr) {
        return BST_UNCHECKED;
    }
    if (auto* box = qobject_cast<QCheckBox*>(button); box != nullptr && box->checkState() == Qt::PartiallyChecked) {
        return BST_INDETERMINATE;
    }
    return button->isChecked() ? BST_CHECKED : BST_UNCHECKED;
}

void CButton::SetCheck(int nCheck)
{
    auto* button = qobject_cast<QAbstractButton*>(GetSafeHwnd());
    if (button == nullptr) {
        return;
    }
    if (auto* box = qobject_cast<QCheckBox*>(button); box != nullptr && nCheck == BST_INDETERMINATE) {
        box->setTristate(true);
        box->setCheckState(Qt::PartiallyChecked);
        return;
    }
    // A push button holds no check until it is checkable. BST_INDETERMINATE for a button that is
    // no check box also ends here, and reads back as BST_CHECKED.
    button->setCheckable(true);
    button->setChecked(nCheck != BST_UNCHECKED);
}

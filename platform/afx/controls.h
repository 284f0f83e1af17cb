// Plain control wrappers: buttons with their check state, static texts.
#pragma once

#include "platform/afx/wnd.h"

inline constexpr int BST_UNCHECKED = 0;
inline constexpr int BST_CHECKED = 1;
inline constexpr int BST_INDETERMINATE = 2;

class CButton : public CWnd {
public:
    // BST_UNCHECKED, BST_CHECKED or BST_INDETERMINATE (a check box that
    // shows the third state); 0 without a button.
    int GetCheck() const;
    void SetCheck(int nCheck);
};

class CStatic : public CWnd {};

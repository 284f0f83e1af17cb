// The program's own message boxes: an ERP message by its code (text and
// caption from the ERP), an error text under the program's error caption,
// and a plain text or question under the program's title. The helper is a
// session context, since the ERP lookup needs the company of its login part.
#pragma once

#include "model/sessioncontext.h"
#include "platform/afx/afxtypes.h"

#include <string>

class CMessageHelper : public CSessionContext {
public:
    // A copy of the current context.
    CMessageHelper() = default;
    // A copy of the given context (all four parts).
    explicit CMessageHelper(CSessionContext context);
    CMessageHelper& operator=(CSessionContext context);

    // Kind 0, 1 and 2 choose the stop, exclamation and information icon; any
    // other kind shows none. Each answers the box's result (IDOK, IDYES, ...).
    //
    // The ERP's text and caption for a message code ("svplnm" and four
    // digits). When the ERP cannot supply them, a fixed "Unknow errorcode"
    // box with an OK button is shown instead and the answer is 0.
    int ShowErpMessage(std::string code, int kind, UINT buttons);
    // Captioned "Dorvane Error"; the text right-trimmed, the unknown-error
    // text when nothing is left, and the continue question appended when
    // the buttons are exactly MB_YESNO.
    int ShowErrorBox(std::string text, int kind, UINT buttons);
    // Captioned with the program's title; otherwise as ShowErrorBox, but
    // never with the continue question.
    int ShowMessageBox(std::string text, int kind, UINT buttons);

    // The icon flag of a kind.
    static UINT IconOf(int kind);
};

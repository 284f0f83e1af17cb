/*
 * Turns a message code or a text into a task-modal box whose icon follows from the kind. The three
 * Show methods hand back the box's result, so they can also ask questions. Being a session context
 * itself, the helper passes itself to the ERP lookup.
 */
#include "app/messagehelper.h"

#include "erp/erpconnection.h"
#include "model/conversions.h"
#include "platform/afx/msgbox.h"
#include "platform/afx/strings.h"
#include "platform/afx/waitcursor.h"
#include "res/resource.h"

#include <utility>

namespace {

std::string TextOrUnknown(std::string text)
{
    // Trimming comes first, so a text of nothing but spaces also becomes the unknown-error text.
    text = std::string(TrimRight(text));
    return text.empty() ? LoadString(IDS_UNKNOWN_ERROR) : text;
}

}  // namespace

CMessageHelper::CMessageHelper(CSessionContext context) : CSessionContext(std::move(context)) {}

CMessageHelper& CMessageHelper::operator=(CSessionContext context)
{
    CSessionContext::operator=(std::move(context));
    return *this;
}

UINT CMessageHelper::IconOf(int kind)
{
    switch (kind) {
    case 0: return MB_ICONSTOP;
    case 1: return MB_ICONEXCLAMATION;
    case 2: return MB_ICONINFORMATION;
    default: return 0;
    }
}

int CMessageHelper::ShowErpMessage(std::string code, int kind, UINT buttons)
{
    AfxBeginWaitCursor();
    std::string text;
    std::string caption;
    int result = 0;
    // A lookup answer of 0 means no text; result then stays 0, which is neither IDYES nor IDOK.
    if (ErpGetMessage(*this, std::move(code), kind, &text, &caption) != 0) {
        result = MessageBox(nullptr, text, caption, buttons | MB_TASKMODAL | IconOf(kind));
    } else {
        // Without the ERP's text the question cannot be asked: the box only
        // reports it, and the answer counts as No.
        MessageBox(nullptr, "Unknow errorcode", "Error", MB_OK | MB_ICONEXCLAMATION | MB_TASKMODAL);
    }
    // The box may have changed the pointer. Restoring serves an outer wait still running, and the
    // end call balances the begin call above.
    AfxRestoreWaitCursor();
    AfxEndWaitCursor();
    return result;
}

int CMessageHelper::ShowErrorBox(std::string text, int kind, UINT buttons)
{
    std::string shown = TextOrUnknown(std::move(text));
    // An exact comparison: MB_YESNO combined with a default-button flag gets no question added.
    if (buttons == MB_YESNO) {
        shown += LoadString(IDS_QUESTION_SUFFIX);
    }
    return MessageBox(nullptr, shown, LoadString(IDS_ERROR_CAPTION), buttons | MB_TASKMODAL | IconOf(kind));
}

int CMessageHelper::ShowMessageBox(std::string text, int kind, UINT buttons)
{
    return MessageBox(nullptr, TextOrUnknown(std::move(text)), LoadString(IDS_APP_TITLE),
                      buttons | MB_TASKMODAL | IconOf(kind));
}

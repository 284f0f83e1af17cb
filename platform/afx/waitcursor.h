// The wait cursor: nested begin/end pairs; the cursor shows from the first
// begin to the matching last end.
#pragma once

void AfxBeginWaitCursor();
void AfxEndWaitCursor();
// Shows the wait cursor again while one is pending (after something such as
// a message box may have changed the cursor).
void AfxRestoreWaitCursor();

namespace afx {
// How many begins are still open.
int WaitCursorDepth();
}  // namespace afx

class CWaitCursor {
public:
    CWaitCursor() { AfxBeginWaitCursor(); }
    ~CWaitCursor() { AfxEndWaitCursor(); }
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;
    void Restore() { AfxRestoreWaitCursor(); }
};

// The two pieces of user interface that the gateway touches: the wait cursor
// shown while an ERP call runs, and the message box of a failed connection.
// Both go through replaceable hooks, so the gateway needs no window system;
// the application shell installs its own.
#pragma once

#include <functional>
#include <string>

// Installs the begin/end pair of the wait cursor. Empty functions restore
// the default: a plain nesting counter (ErpWaitCursorDepth).
void SetErpWaitCursorHooks(std::function<void()> begin, std::function<void()> end);
void ErpBeginWaitCursor();
void ErpEndWaitCursor();
// Nesting depth of the default counter (0 when no wait cursor is shown).
int ErpWaitCursorDepth();

// Shows the wait cursor for its lifetime; an inactive guard does nothing.
class CErpWaitCursor {
public:
    explicit CErpWaitCursor(bool active = true) : m_active(active)
    {
        if (m_active)
            ErpBeginWaitCursor();
    }
    ~CErpWaitCursor()
    {
        if (m_active)
            ErpEndWaitCursor();
    }
    CErpWaitCursor(const CErpWaitCursor&) = delete;
    CErpWaitCursor& operator=(const CErpWaitCursor&) = delete;

private:
    bool m_active;
};

// A message box without owner, with an OK button: text and caption.
using ErpMessageBoxHook = std::function<void(const std::string& text, const std::string& caption)>;
// Installs the hook; an empty hook restores the default, which writes
// "caption: text" to standard error.
void SetErpMessageBoxHook(ErpMessageBoxHook hook);
void ErpMessageBox(const std::string& text, const std::string& caption);

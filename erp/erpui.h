// The two pieces of user interface that the gateway touches: the wait cursor
// shown while an ERP call runs, and the message box of a failed connection.
// Both go through replaceable hooks, so the gateway needs no window system;
// the application shell installs its own.
#pragma once

#include <functional>
#include <string>

namespace dorvane {

// Installs the begin/end pair of the wait cursor. Empty functions restore
// the default: a plain nesting counter (WaitCursorDepth).
void SetWaitCursorHooks(std::function<void()> begin, std::function<void()> end);
void BeginWaitCursor();
void EndWaitCursor();
// Nesting depth of the default counter (0 when no wait cursor is shown).
int WaitCursorDepth();

// Shows the wait cursor for its lifetime; an inactive guard does nothing.
class WaitCursor {
public:
    explicit WaitCursor(bool active = true) : m_active(active)
    {
        if (m_active)
            BeginWaitCursor();
    }
    ~WaitCursor()
    {
        if (m_active)
            EndWaitCursor();
    }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    bool m_active;
};

// A message box without owner, with an OK button: text and caption.
using GatewayMessageHook = std::function<void(const std::string& text, const std::string& caption)>;
// Installs the hook; an empty hook restores the default, which writes
// "caption: text" to standard error.
void SetGatewayMessageHook(GatewayMessageHook hook);
void ShowGatewayMessage(const std::string& text, const std::string& caption);

}  // namespace dorvane

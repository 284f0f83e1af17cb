/*
 * Sends wait cursor and message requests to the installed hooks, or to a counter and standard
 * error when there are none. The hooks and the counter are state shared by the whole process, with
 * no locking.
 */
#include "erpui.h"

#include <cstdio>
#include <utility>

namespace dorvane {

namespace {

int g_waitDepth = 0;
std::function<void()> g_beginWait;
std::function<void()> g_endWait;
GatewayMessageHook g_messageBox;

}  // namespace

void SetWaitCursorHooks(std::function<void()> begin, std::function<void()> end)
{
    g_beginWait = std::move(begin);
    g_endWait = std::move(end);
}

void BeginWaitCursor()
{
    if (g_beginWait)
        g_beginWait();
    else
        ++g_waitDepth;
}

void EndWaitCursor()
{
    // Begin and end hooks are tested separately, and a surplus end leaves the count at 0.
    if (g_endWait)
        g_endWait();
    else if (g_waitDepth > 0)
        --g_waitDepth;
}

int WaitCursorDepth()
{
    return g_waitDepth;
}

void SetGatewayMessageHook(GatewayMessageHook hook)
{
    g_messageBox = std::move(hook);
}

void ShowGatewayMessage(const std::string& text, const std::string& caption)
{
    if (g_messageBox)
        g_messageBox(text, caption);
    else
        std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
}

}  // namespace dorvane

/*
 * Looks up command ids in two lists per object, one of command handlers and one of update
 * handlers, each entry covering a range of ids. To refresh an item, DoUpdate sends the CCmdUI
 * through the target's OnCmdMsg to an update handler, which calls back into Enable, SetCheck or
 * SetText; ActionCmdUI turns those calls into changes of a QAction. If no handler decided the
 * enabled state, DoUpdate can ask the same target whether the command has a handler.
 */
#include "platform/afx/cmdtarget.h"

#include "platform/afx/controltext.h"

#include <QAction>

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, void* pExtra)
{
    return DispatchOwnCommand(nID, nCode, pExtra);
}

void CCmdTarget::MapCommand(UINT nID, std::function<void()> handler)
{
    // A single id is kept as a range of one; the wrapper drops the id that range handlers receive.
    m_commands.push_back({nID, nID, [h = std::move(handler)](UINT) { h(); }});
}

void CCmdTarget::MapCommandRange(UINT first, UINT last, std::function<void(UINT)> handler)
{
    m_commands.push_back({first, last, std::move(handler)});
}

void CCmdTarget::MapUpdateCommandUI(UINT nID, std::function<void(CCmdUI*)> handler)
{
    m_updates.push_back({nID, nID, std::move(handler)});
}

void CCmdTarget::MapUpdateCommandUIRange(UINT first, UINT last, std::function<void(CCmdUI*)> handler)
{
    m_updates.push_back({first, last, std::move(handler)});
}

BOOL CCmdTarget::DispatchOwnCommand(UINT nID, int nCode, void* pExtra)
{
    if (nCode == CN_COMMAND) {
        // Searched from the newest entry back: with 100 to 200 mapped first and 150 mapped later,
        // 150 runs the later handler and 151 the range's.
        for (auto it = m_commands.rbegin(); it != m_commands.rend(); ++it) {
            if (nID >= it->first && nID <= it->last) {
                if (pExtra != nullptr) {
                    static_cast<AFX_CMDHANDLERINFO*>(pExtra)->found = true;
                    return TRUE;
                }
                // The handler may destroy this object; copy it first.
                auto handler = it->handler;
                handler(nID);
                return TRUE;
            }
        }
        return FALSE;
    }
    if (nCode == CN_UPDATE_COMMAND_UI) {
        auto* cmdUI = static_cast<CCmdUI*>(pExtra);
        for (auto it = m_updates.rbegin(); it != m_updates.rend(); ++it) {
            if (nID >= it->first && nID <= it->last) {
                // Cleared before the call, so the handler counts as the answer unless it calls
                // ContinueRouting. Even then, older entries of this object for the same id are not
                // tried.
                cmdUI->m_bContinueRouting = FALSE;
                it->handler(cmdUI);
                return !cmdUI->m_bContinueRouting;
            }
        }
    }
    return FALSE;
}

void CCmdUI::Enable(BOOL)
{
    // Tells DoUpdate that the enabled state has been decided; an override that skips this base
    // call would have its choice replaced there.
    m_bEnableChanged = TRUE;
}

void CCmdUI::SetCheck(int) {}
void CCmdUI::SetRadio(BOOL) {}
void CCmdUI::SetText(const std::string&) {}

BOOL CCmdUI::DoUpdate(CCmdTarget* target, BOOL bDisableIfNoHandler)
{
    if (target == nullptr || m_nID == 0) {
        return TRUE;
    }
    m_bEnableChanged = FALSE;
    BOOL handled = target->OnCmdMsg(m_nID, CN_UPDATE_COMMAND_UI, this);
    // An update handler that only checks the item (or none at all) leaves
    // the enabled state to whether the command has a handler, also for an
    // item that an earlier update had disabled.
    if (bDisableIfNoHandler && !m_bEnableChanged) {
        // With info passed along, CN_COMMAND only asks; without it, refreshing an item would run
        // its command.
        AFX_CMDHANDLERINFO info;
        Enable(target->OnCmdMsg(m_nID, CN_COMMAND, &info) && info.found);
        handled = TRUE;
    }
    return handled;
}

namespace afx {

ActionCmdUI::ActionCmdUI(QAction* action) : m_action(action)
{
    // An action without the property gets id 0, which DoUpdate leaves untouched.
    m_nID = action->property("cmdId").toUInt();
}

void ActionCmdUI::Enable(BOOL bOn)
{
    CCmdUI::Enable(bOn);
    m_action->setEnabled(bOn != FALSE);
}

void ActionCmdUI::SetCheck(int nCheck)
{
    // An action shows a check mark only once it is checkable.
    m_action->setCheckable(true);
    m_action->setChecked(nCheck != 0);
}

void ActionCmdUI::SetRadio(BOOL bOn)
{
    SetCheck(bOn ? 1 : 0);
}

void ActionCmdUI::SetText(const std::string& text)
{
    m_action->setText(ToQt(text));
}

}  // namespace afx

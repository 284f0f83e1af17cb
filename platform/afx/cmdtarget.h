// Command targets: objects that run the handlers of command ids, and the
// command-UI objects through which they update the menu items and buttons
// that carry them. Handlers are registered in the constructor of the class
// that owns them (MapCommand, MapUpdateCommandUI); a later registration for
// the same id wins, so a derived class overrides its base.
#pragma once

#include "platform/afx/afxtypes.h"
#include "platform/afx/waitcursor.h"

#include <functional>
#include <string>
#include <vector>

class CCmdUI;
class QAction;

// Passed with CN_COMMAND to ask whether a handler exists without running it.
struct AFX_CMDHANDLERINFO {
    bool found = false;
};

class CCmdTarget {
public:
    CCmdTarget() = default;
    CCmdTarget(const CCmdTarget&) = delete;
    CCmdTarget& operator=(const CCmdTarget&) = delete;
    virtual ~CCmdTarget() = default;

    // CN_COMMAND runs the handler of nID (or, with an AFX_CMDHANDLERINFO in
    // pExtra, only reports that one exists); CN_UPDATE_COMMAND_UI runs the
    // update handler with the CCmdUI in pExtra. Answers TRUE when handled.
    // Targets that route further (frames, views) override it.
    virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra);

    void BeginWaitCursor() { AfxBeginWaitCursor(); }
    void EndWaitCursor() { AfxEndWaitCursor(); }
    void RestoreWaitCursor() { AfxRestoreWaitCursor(); }

protected:
    void MapCommand(UINT nID, std::function<void()> handler);
    void MapCommandRange(UINT first, UINT last, std::function<void(UINT)> handler);
    void MapUpdateCommandUI(UINT nID, std::function<void(CCmdUI*)> handler);
    void MapUpdateCommandUIRange(UINT first, UINT last, std::function<void(CCmdUI*)> handler);

    // This object's own map only, without routing.
    BOOL DispatchOwnCommand(UINT nID, int nCode, void* pExtra);

private:
    struct CommandEntry {
        UINT first;
        UINT last;
        std::function<void(UINT)> handler;
    };
    struct UpdateEntry {
        UINT first;
        UINT last;
        std::function<void(CCmdUI*)> handler;
    };
    std::vector<CommandEntry> m_commands;
    std::vector<UpdateEntry> m_updates;
};

// The state of one menu item or toolbar button while its update handler runs.
class CCmdUI {
public:
    virtual ~CCmdUI() = default;

    UINT m_nID = 0;
    UINT m_nIndex = 0;

    virtual void Enable(BOOL bOn = TRUE);
    // 0 clear, 1 checked, 2 indeterminate (shown as checked).
    virtual void SetCheck(int nCheck = 1);
    virtual void SetRadio(BOOL bOn = TRUE);
    virtual void SetText(const std::string& text);
    void ContinueRouting() { m_bContinueRouting = TRUE; }

    // Routes the update through `target`; when no update handler answers and
    // bDisableIfNoHandler is set, the item is enabled exactly when some
    // target has a command handler for it. Answers TRUE when handled.
    BOOL DoUpdate(CCmdTarget* target, BOOL bDisableIfNoHandler);

    BOOL m_bEnableChanged = FALSE;
    BOOL m_bContinueRouting = FALSE;
};

namespace afx {
// Over a QAction (menu item or toolbar button).
class ActionCmdUI : public CCmdUI {
public:
    explicit ActionCmdUI(QAction* action);
    void Enable(BOOL bOn = TRUE) override;
    void SetCheck(int nCheck = 1) override;
    void SetRadio(BOOL bOn = TRUE) override;
    void SetText(const std::string& text) override;

private:
    QAction* m_action;
};
}  // namespace afx

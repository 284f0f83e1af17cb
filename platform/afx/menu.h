// Pop-up menus from a menu resource, shown through a replaceable hook so
// that tests choose the command.
#pragma once

#include "platform/afx/resources.h"
#include "platform/afx/wnd.h"

#include <functional>
#include <memory>
#include <vector>

// A pop-up menu from a menu resource, tracked through the pop-up hook.
class CMenu {
public:
    CMenu() = default;
    BOOL LoadMenu(UINT nIDResource);
    // Pop-up number nPos of the loaded menu, or nullptr.
    CMenu* GetSubMenu(int nPos);
    // MF_BYCOMMAND | MF_GRAYED or MF_ENABLED; answers the previous state.
    UINT EnableMenuItem(UINT nIDEnableItem, UINT nEnable);
    UINT CheckMenuItem(UINT nIDCheckItem, UINT nCheck);
    UINT GetMenuState(UINT nID, UINT nFlags) const;
    // Shows the pop-up at the screen point; a chosen command goes to the
    // owner as a command. Answers TRUE when the menu was shown.
    BOOL TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd);
    void DestroyMenu();
    const afx::MenuItem* GetItem() const { return m_pItem; }

private:
    afx::MenuResource m_resource;
    afx::MenuItem m_popup;
    afx::MenuItem* m_pItem = nullptr;
    std::vector<std::unique_ptr<CMenu>> m_subMenus;
};

inline constexpr UINT MF_BYCOMMAND = 0x0;
inline constexpr UINT MF_ENABLED = 0x0;
inline constexpr UINT MF_GRAYED = 0x1;
inline constexpr UINT MF_DISABLED = 0x2;
inline constexpr UINT MF_CHECKED = 0x8;
inline constexpr UINT MF_UNCHECKED = 0x0;
inline constexpr UINT TPM_LEFTALIGN = 0x0;
inline constexpr UINT TPM_RIGHTBUTTON = 0x2;

namespace afx {
struct PopupMenuRequest {
    const MenuItem* menu = nullptr;  // the pop-up with its items' current states
    CPoint point;
    CWnd* owner = nullptr;
};
// Answers the chosen command, or 0 for none.
using PopupMenuHook = std::function<UINT(const PopupMenuRequest&)>;
PopupMenuHook SetPopupMenuHook(PopupMenuHook hook);
}  // namespace afx

/*
 * Holds a private copy of a menu resource as a tree of items, lets callers grey and tick items in
 * it, and shows it as a pop-up. LoadMenu must succeed before the other calls have anything to work
 * on. GetSubMenu hands out views into the same tree, so a state set through one shows in the
 * other. TrackPopupMenu gets the choice from the hook if one is installed, otherwise from a QMenu
 * built by FillMenu, and sends it to the owner window as a command.
 */
#include "platform/afx/menu.h"

#include <QAction>
#include <QMenu>

// ---------------------------------------------------------------------------
// Pop-up menus

namespace afx {
namespace {
PopupMenuHook& MenuHook()
{
    static PopupMenuHook hook;
    return hook;
}

// Calls itself for nested pop-ups. The command id is stored on the action as a property, from
// which TrackPopupMenu reads the choice back.
void FillMenu(QMenu* menu, const MenuItem& item)
{
    for (const MenuItem& child : item.items) {
        if (child.separator) {
            menu->addSeparator();
        } else if (child.IsPopup()) {
            FillMenu(menu->addMenu(ToQt(child.text)), child);
        } else {
            QAction* action = menu->addAction(ToQt(child.text));
            action->setProperty(afx::kCmdIdProperty, child.id);
            action->setEnabled(!child.grayed);
            action->setCheckable(child.checked);
            action->setChecked(child.checked);
        }
    }
}
}  // namespace

PopupMenuHook SetPopupMenuHook(PopupMenuHook hook)
{
    PopupMenuHook old = std::move(MenuHook());
    MenuHook() = std::move(hook);
    return old;
}
}  // namespace afx

// An unknown id leaves the menu loaded before untouched. On success earlier sub-menus are dropped,
// as they pointed into the replaced tree.
BOOL CMenu::LoadMenu(UINT nIDResource)
{
    const afx::MenuResource* resource = afx::FindMenu(nIDResource);
    if (resource == nullptr) {
        return FALSE;
    }
    m_resource = *resource;
    m_popup = afx::MenuItem::Popup({}, m_resource);
    // Points into this very object, so the CMenu has to stay in place while it is loaded.
    m_pItem = &m_popup;
    m_subMenus.clear();
    return TRUE;
}

// Positions count separators and plain commands too. The result belongs to this menu and lasts
// until the next LoadMenu or DestroyMenu; callers must not delete it.
CMenu* CMenu::GetSubMenu(int nPos)
{
    if (m_pItem == nullptr || nPos < 0 || static_cast<std::size_t>(nPos) >= m_pItem->items.size() ||
        !m_pItem->items[static_cast<std::size_t>(nPos)].IsPopup()) {
        return nullptr;
    }
    auto sub = std::make_unique<CMenu>();
    sub->m_pItem = &m_pItem->items[static_cast<std::size_t>(nPos)];
    m_subMenus.push_back(std::move(sub));
    return m_subMenus.back().get();
}

namespace {
// Searches depth first and returns the first command with the id. Pop-ups are searched but do not
// match themselves.
afx::MenuItem* FindItem(afx::MenuItem* menu, UINT id)
{
    if (menu == nullptr) {
        return nullptr;
    }
    for (afx::MenuItem& child : menu->items) {
        if (child.IsPopup()) {
            if (afx::MenuItem* found = FindItem(&child, id)) {
                return found;
            }
        } else if (!child.separator && child.id == id) {
            return &child;
        }
    }
    return nullptr;
}
}  // namespace

UINT CMenu::EnableMenuItem(UINT nIDEnableItem, UINT nEnable)
{
    afx::MenuItem* item = FindItem(m_pItem, nIDEnableItem);
    if (item == nullptr) {
        return static_cast<UINT>(-1);
    }
    const UINT previous = item->grayed ? MF_GRAYED : MF_ENABLED;
    // Either flag greys the item: 0x2 sets grayed, and the next call then answers MF_GRAYED.
    item->grayed = (nEnable & (MF_GRAYED | MF_DISABLED)) != 0;
    return previous;
}

UINT CMenu::CheckMenuItem(UINT nIDCheckItem, UINT nCheck)
{
    afx::MenuItem* item = FindItem(m_pItem, nIDCheckItem);
    if (item == nullptr) {
        return static_cast<UINT>(-1);
    }
    const UINT previous = item->checked ? MF_CHECKED : MF_UNCHECKED;
    item->checked = (nCheck & MF_CHECKED) != 0;
    return previous;
}

UINT CMenu::GetMenuState(UINT nID, UINT) const
{
    afx::MenuItem* item = FindItem(m_pItem, nID);
    if (item == nullptr) {
        return static_cast<UINT>(-1);
    }
    // A greyed and ticked item gives 0x1 | 0x8 = 0x9; an unknown id gives all bits set.
    return (item->grayed ? MF_GRAYED : 0) | (item->checked ? MF_CHECKED : 0);
}

BOOL CMenu::TrackPopupMenu(UINT, int x, int y, CWnd* pWnd)
{
    if (m_pItem == nullptr) {
        return FALSE;
    }
    UINT chosen = 0;
    if (afx::MenuHook()) {
        chosen = afx::MenuHook()({m_pItem, CPoint{x, y}, pWnd});
        // A greyed item cannot be chosen.
        if (const afx::MenuItem* item = FindItem(m_pItem, chosen); item == nullptr || item->grayed) {
            chosen = 0;
        }
    } else {
        QMenu menu(pWnd != nullptr ? pWnd->GetSafeHwnd() : nullptr);
        afx::FillMenu(&menu, *m_pItem);
        if (QAction* action = menu.exec(QPoint(x, y))) {
            chosen = action->property(afx::kCmdIdProperty).toUInt();
        }
    }
    // The QMenu is already destroyed here, so the command runs with no pop-up open. Zero means the
    // menu was closed without a choice.
    if (chosen != 0 && pWnd != nullptr) {
        pWnd->OnCmdMsg(chosen, CN_COMMAND, nullptr);
    }
    return TRUE;
}

void CMenu::DestroyMenu()
{
    m_subMenus.clear();
    m_pItem = nullptr;
    m_resource.clear();
}

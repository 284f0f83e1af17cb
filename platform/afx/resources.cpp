/*
 * Holds menus, accelerator tables, toolbars and icons in four separate maps keyed by resource
 * number. Registering a number again replaces its entry, and nothing here removes one. Finding an
 * unknown number gives a null pointer, or a null QIcon for icons.
 */
#include "platform/afx/resources.h"

namespace afx {

namespace {
// A function-local static is built on the first call, so registering works even from another
// file's static initialisers, whatever their order.
std::map<UINT, MenuResource>& Menus()
{
    static std::map<UINT, MenuResource> map;
    return map;
}
std::map<UINT, std::vector<Accelerator>>& Accelerators()
{
    static std::map<UINT, std::vector<Accelerator>> map;
    return map;
}
std::map<UINT, ToolBarResource>& ToolBars()
{
    static std::map<UINT, ToolBarResource> map;
    return map;
}
std::map<UINT, QIcon>& Icons()
{
    static std::map<UINT, QIcon> map;
    return map;
}
}  // namespace

void RegisterMenu(UINT nID, MenuResource menu)
{
    Menus()[nID] = std::move(menu);
}

// The pointer refers into the map. It survives registering other numbers, but registering the same
// number overwrites the menu it points to.
const MenuResource* FindMenu(UINT nID)
{
    auto it = Menus().find(nID);
    return it == Menus().end() ? nullptr : &it->second;
}

void RegisterAccelerators(UINT nID, std::vector<Accelerator> table)
{
    Accelerators()[nID] = std::move(table);
}

const std::vector<Accelerator>* FindAccelerators(UINT nID)
{
    auto it = Accelerators().find(nID);
    return it == Accelerators().end() ? nullptr : &it->second;
}

void RegisterToolBar(UINT nID, ToolBarResource toolbar)
{
    ToolBars()[nID] = std::move(toolbar);
}

const ToolBarResource* FindToolBar(UINT nID)
{
    auto it = ToolBars().find(nID);
    return it == ToolBars().end() ? nullptr : &it->second;
}

void RegisterIcon(UINT nID, QIcon icon)
{
    Icons()[nID] = std::move(icon);
}

QIcon FindIcon(UINT nID)
{
    auto it = Icons().find(nID);
    return it == Icons().end() ? QIcon() : it->second;
}

}  // namespace afx

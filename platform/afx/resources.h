// Menus, accelerator tables, toolbars and icons by resource number, as the
// program registers them at start-up.
#pragma once

#include "platform/afx/afxtypes.h"

#include <QIcon>
#include <QKeySequence>
#include <QSize>

#include <map>
#include <string>
#include <vector>

namespace afx {

struct MenuItem {
    // "&New\tCtrl+N": the text after the tab is shown as the key.
    std::string text;
    UINT id = 0;
    std::vector<MenuItem> items;  // a pop-up when not empty
    bool grayed = false;
    bool checked = false;
    bool separator = false;

    static MenuItem Item(std::string text, UINT id, bool grayed = false)
    {
        MenuItem m;
        m.text = std::move(text);
        m.id = id;
        m.grayed = grayed;
        return m;
    }
    static MenuItem Popup(std::string text, std::vector<MenuItem> items)
    {
        MenuItem m;
        m.text = std::move(text);
        m.items = std::move(items);
        return m;
    }
    static MenuItem Separator()
    {
        MenuItem m;
        m.separator = true;
        return m;
    }
    bool IsPopup() const { return !items.empty(); }
};

// The pop-ups of a menu bar, in order (a context menu is one pop-up).
using MenuResource = std::vector<MenuItem>;

struct Accelerator {
    QKeySequence key;
    UINT id;
};

struct ToolBarResource {
    QSize buttonSize{16, 15};
    std::vector<UINT> buttons;  // ID_SEPARATOR between groups
    std::map<UINT, QIcon> icons;
};

void RegisterMenu(UINT nID, MenuResource menu);
const MenuResource* FindMenu(UINT nID);
void RegisterAccelerators(UINT nID, std::vector<Accelerator> table);
const std::vector<Accelerator>* FindAccelerators(UINT nID);
void RegisterToolBar(UINT nID, ToolBarResource toolbar);
const ToolBarResource* FindToolBar(UINT nID);
void RegisterIcon(UINT nID, QIcon icon);
QIcon FindIcon(UINT nID);

}  // namespace afx

// Shared pieces of the Properties sheet's tests: running the sheet with a
// script, finding its pages, and moving through its controls as a planner
// would.
#pragma once

#include "dialogs/propertiessheet.h"
#include "platform/afx/afx.h"
#include "tests/fixtures/dialogscript.h"

#include <QApplication>
#include <QComboBox>
#include <QtTest>

#include <functional>
#include <string>

namespace propertiestest {

enum Page { kGeneral = 0, kDisplay = 1, kColors = 2, kSelection = 3 };

template <class T> T& PageOf(CPropertySheet& sheet, Page page)
{
    return *dynamic_cast<T*>(sheet.GetPage(page));
}

// Shows a page as clicking its tab would (the page shown is left first);
// false when the page shown refused to be left.
inline bool ShowPage(CPropertySheet& sheet, Page page)
{
    return sheet.SetActivePage(page) != FALSE && sheet.GetActiveIndex() == page;
}

// Types into a combo box that has the focus, then leaves it for `next`.
inline void TypeAndLeave(CWnd& page, int id, const std::string& text, int next)
{
    fixtures::Focus(page, id);
    fixtures::SetText(page, id, text);
    fixtures::Focus(page, next);
}

// Picks an item of a drop-down list with the focus on it, then leaves it.
inline void PickAndLeave(CWnd& page, int id, int index, int next)
{
    fixtures::Focus(page, id);
    page.GetControlAs<QComboBox>(id)->setCurrentIndex(index);
    fixtures::Focus(page, next);
}

inline std::string Text(CWnd& wnd, int id)
{
    std::string text;
    wnd.GetDlgItemText(id, text);
    return text;
}

inline bool HasFocus(CWnd& wnd, int id)
{
    QWidget* control = wnd.GetControl(id);
    QWidget* focus = QApplication::focusWidget();
    return control != nullptr && focus != nullptr && (focus == control || control->isAncestorOf(focus));
}

}  // namespace propertiestest

// Help: opens the program's help pages. The opener is a hook so tests can
// see what would be opened.
#pragma once

#include "platform/afx/afxtypes.h"

#include <functional>
#include <string>

inline constexpr UINT HH_DISPLAY_TOPIC = 0x0000;
inline constexpr UINT HH_HELP_CONTEXT = 0x000F;

namespace afx {
struct HelpRequest {
    std::string path;  // a local file (page) or folder of pages
    UINT command = HH_DISPLAY_TOPIC;
    DWORD_PTR data = 0;
};
// Answers whether the page could be opened.
using HelpHook = std::function<bool(const HelpRequest&)>;
HelpHook SetHelpHook(HelpHook hook);
}  // namespace afx

// Opens the help at `path` (a page, or a folder whose index.html is opened)
// in the desktop's browser. The owner is not used. Answers the widget-less
// equivalent of a help window: TRUE when something was opened.
BOOL HtmlHelp(HWND hwndCaller, const std::string& path, UINT uCommand, DWORD_PTR dwData);

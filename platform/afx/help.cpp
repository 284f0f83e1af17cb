/*
 * Opens help pages in the desktop's browser unless a hook is set. HtmlHelp packs its arguments
 * into a request and hands it to one of the two; an answer of false from the hook is final, with
 * no second try in the browser.
 */
#include "platform/afx/help.h"

#include "platform/afx/wnd.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace afx {
namespace {
HelpHook& TheHelpHook()
{
    static HelpHook hook;
    return hook;
}

bool OpenInBrowser(const HelpRequest& request)
{
    QFileInfo info(ToQt(request.path));
    if (info.isDir()) {
        info.setFile(QDir(info.filePath()).filePath(QStringLiteral("index.html")));
    }
    // Reached for a folder without index.html and for a missing path alike.
    if (!info.isFile()) {
        return false;
    }
    return QDesktopServices::openUrl(QUrl::fromLocalFile(info.absoluteFilePath()));
}
}  // namespace

HelpHook SetHelpHook(HelpHook hook)
{
    HelpHook old = std::move(TheHelpHook());
    TheHelpHook() = std::move(hook);
    return old;
}
}  // namespace afx

BOOL HtmlHelp(HWND, const std::string& path, UINT uCommand, DWORD_PTR dwData)
{
    const afx::HelpRequest request{path, uCommand, dwData};
    if (afx::TheHelpHook()) {
        return afx::TheHelpHook()(request) ? TRUE : FALSE;
    }
    return afx::OpenInBrowser(request) ? TRUE : FALSE;
}

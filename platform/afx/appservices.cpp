/*
 * Holds one pointer to the running application: constructing an application object makes it the
 * running one, even over an older one that still lives.
 */
#include "platform/afx/appservices.h"

#include <utility>

namespace {

afx::AppServices* g_app = nullptr;

}  // namespace

namespace afx {

AppServices::AppServices(std::string appName) : m_pszAppName(std::move(appName))
{
    g_app = this;
}

AppServices::~AppServices()
{
    Retire();
}

void AppServices::Retire()
{
    // An older object that goes must leave the pointer of a newer one alone.
    if (g_app == this) {
        g_app = nullptr;
    }
}

AppServices* RunningApp()
{
    return g_app;
}

}  // namespace afx

CWnd* AfxGetMainWnd()
{
    return g_app != nullptr ? g_app->m_pMainWnd : nullptr;
}

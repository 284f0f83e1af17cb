// The program's entry: the one application object, every board window a
// planning view, and the framework's main.
#include "app/dorvaneapp.h"
#include "view/dorvaneview.h"

namespace {
CDorvaneApp theApp;
}  // namespace

int main(int argc, char** argv)
{
    dorvane::InstallPlanningView();
    return AfxWinMain(argc, argv);
}

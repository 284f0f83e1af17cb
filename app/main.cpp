// The program's entry: the one application object and the framework's main.
#include "app/dorvaneapp.h"

namespace {
CDorvaneApp theApp;
}  // namespace

int main(int argc, char** argv)
{
    return AfxWinMain(argc, argv);
}

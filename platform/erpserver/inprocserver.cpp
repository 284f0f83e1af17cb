// Installs the ERP server in-process. A program that links this file has
// the server's classes in its class registry before main runs, the way an
// installed server is registered for every program on other systems; the
// program itself reaches the server only through the class ids.
#include "platform/erpserver/classes.h"

namespace {

const bool g_registered = [] {
    erpserver::RegisterClasses();
    return true;
}();

}  // namespace

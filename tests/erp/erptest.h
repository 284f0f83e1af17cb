// Shared pieces of the gateway's tests: a scripted ERP already connected,
// a recorder for the connection's message box, and readable comparisons of
// texts (textprint.h) and DISPID lists.
#pragma once

#include "erp/erpconnection.h"
#include "erp/erpui.h"
#include "model/sessioncontext.h"
#include "tests/fixtures/scriptederp.h"
#include "tests/fixtures/textprint.h"

#include <QtTest>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace QTest {
template <> inline char* toString(const std::vector<com::DISPID>& v)
{
    QByteArrayList parts;
    for (com::DISPID id : v)
        parts << QByteArray::number(id);
    return qstrdup(("{" + parts.join(", ") + "}").constData());
}
}  // namespace QTest

namespace erptest {

// A context with login data and a company.
inline CSessionContext Context(int company = 7)
{
    CSessionContext context;
    context.m_loginInfo.SetHost("erp-host");
    context.m_loginInfo.SetRuntime("vrun");
    context.m_loginInfo.SetUserName("planner");
    context.m_loginInfo.SetPassword("s3cret");
    context.m_loginInfo.SetEnvironment("prod");
    context.m_loginInfo.SetCompany(company);
    return context;
}

// A context whose selection sets every filter to a value of its own, so an
// argument list shows where each one went: centre C10, area A20, engineers
// E100 to E200, configurations CF1 to CF9, dates 1700000000 to 1710000000,
// order statuses 5, 15, 23 and 35 wanted (10, 20, 25 not), blocked orders
// wanted, planned-activity statuses 5 and 15 wanted (10 not).
inline CSessionContext SelectionContext(int company = 7)
{
    CSessionContext context = Context(company);
    CSelection& s = context.m_selection;
    s.SetServiceCenter(std::string("C10"));
    s.SetServiceArea(std::string("A20"));
    s.SetEmployeeFrom(std::string("E100"));
    s.SetEmployeeTo(std::string("E200"));
    s.SetConfigurationFrom(std::string("CF1"));
    s.SetConfigurationTo(std::string("CF9"));
    s.SetFromTime(1700000000);
    s.SetToTime(1710000000);
    for (int code : {5, 15, 23, 35})
        s.SetOrderStatus(code, 1);
    for (int code : {10, 20, 25})
        s.SetOrderStatus(code, 0);
    s.SetBlocked(1);
    s.SetPlannedActivityStatus(5, 1);
    s.SetPlannedActivityStatus(10, 0);
    s.SetPlannedActivityStatus(15, 1);
    return context;
}

// A scripted ERP to which the gateway is connected; the connection's own
// calls are cleared from the record. Disconnects on destruction.
class ConnectedErp : public fixtures::ScriptedErp {
public:
    ConnectedErp()
    {
        if (!ErpConnect(Context()))
            throw std::runtime_error("connecting to the scripted ERP failed");
        clearCalls();
    }
    ~ConnectedErp() { ErpDisconnect(); }
};

// Records the message boxes of the gateway while it lives.
class MessageBoxRecorder {
public:
    MessageBoxRecorder()
    {
        dorvane::SetGatewayMessageHook(
            [this](const std::string& text, const std::string& caption) { boxes.emplace_back(text, caption); });
    }
    ~MessageBoxRecorder() { dorvane::SetGatewayMessageHook(nullptr); }
    std::vector<std::pair<std::string, std::string>> boxes;
};

}  // namespace erptest

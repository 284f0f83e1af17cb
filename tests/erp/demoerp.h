// The demo ERP that the end-to-end tests run against: a database with the
// demo service department placed around 2 March 2026, the planner with the
// right to two companies, lists sent in pages of two, and the server's
// classes registered.
#pragma once

#include "model/sessioncontext.h"
#include "platform/erpserver/admintool.h"
#include "platform/erpserver/classes.h"

#include <cstdlib>
#include <sstream>
#include <string>

namespace erptest {

inline constexpr const char* kDemoPassword = "a long demo passphrase";

// Makes the database at `path` and points the server at it. Answers the
// empty text when all went well, else what the admin tool said.
inline std::string MakeDemoErp(const std::string& path, int company, int otherCompany)
{
    setenv("DORVANE_ERP_DATABASE", path.c_str(), 1);
    setenv("DORVANE_ERP_PAGE_SIZE", "2", 1);
    std::istringstream none, password(std::string(kDemoPassword) + "\n");
    std::ostringstream out, err;
    if (erpserver::RunAdminTool({"--database", path, "init", "--demo", "--now", "2026-03-02"}, none, out, err) != 0 ||
        erpserver::RunAdminTool({"--database", path, "user", "add", "planner", "--company", std::to_string(company),
                                 "--company", std::to_string(otherCompany)},
                                password, out, err) != 0)
        return err.str().empty() ? "the admin tool failed" : err.str();
    erpserver::RegisterClasses();
    return {};
}

// The planner's login to a company of the demo ERP.
inline CLoginInfo DemoPlannerLogin(int company)
{
    CLoginInfo login;
    login.SetHost("localhost");
    login.SetRuntime("erprun");
    login.SetEnvironment("demo");
    login.SetUserName("planner");
    login.SetPassword(kDemoPassword);
    login.SetCompany(company);
    return login;
}

// The planner's context on the demo: its login to the company, the built-in
// defaults of the day, and every centre, area, engineer and configuration.
inline CSessionContext DemoPlannerContext(int company)
{
    CSessionContext c;
    c.m_loginInfo = DemoPlannerLogin(company);
    c.SetDefaults();
    CSelection& s = c.m_selection;
    s.SetServiceCenter(std::string("ALL"));
    s.SetServiceArea(std::string("ALL"));
    s.SetEmployeeFrom(std::string("ALL"));
    s.SetEmployeeTo(std::string("ALL"));
    s.SetConfigurationFrom(std::string("ALL"));
    s.SetConfigurationTo(std::string("ALL"));
    return c;
}

}  // namespace erptest

// The process-wide ERP connection: log-in and log-off, the company call that
// nearly every operation sends first, ERP message texts and the two board
// numbers.
#pragma once

#include "model/sessioncontext.h"
#include "platform/com/com.h"

#include <cstdint>
#include <string>

// The session and framework objects, from ErpConnect to process exit.
extern com::Ptr<com::IDispatch> g_erpSession;
extern com::Ptr<com::IDispatch> g_erpFramework;

// Logs in with the context's login part (Login, Open, Attach). Answers 1
// when connected; on any failure, a refused login included, shows "Not
// connected to framework" (caption "Login") and answers 0. The password is
// cleared from the context copy once it has been sent.
int ErpConnect(CSessionContext context);

namespace dorvane {

// The same on a login part of the caller's, whose password is cleared once
// the login has been sent (and after any failure). ErpConnect runs it on its
// own copy of the context.
int ConnectWithLogin(CLoginInfo& login);

// The program's own start and end of the automation layer (counted; each
// successful start is balanced by one end). The connection starts and ends
// its own as well.
bool InitializeAutomation();
void UninitializeAutomation();

}  // namespace dorvane

// Logs off, releases both objects and balances ErpConnect's CoInitialize.
// Never fails.
void ErpDisconnect();

// Sends the company; answers the ERP's answer unchanged (1 accepted, 0
// failure, -1..-4 refusals), or 0 after a failed call.
int ErpSetCompany(CSessionContext context, int company);

// Fetches an ERP message's text and caption. Answers 1 and fills both when
// the ERP answers nonzero; answers 0, leaving both as they were, when the ERP
// answers 0 or a call fails.
int ErpGetMessage(CSessionContext context, std::string code, int kind, std::string* text, std::string* caption);

// The two numbers the board puts on the scheduling control: the ERP's first
// minus 1 and its second. Never fails; after a failure both keep their values.
void ErpGetBoardNumbers(std::int32_t* first, std::int32_t* second);

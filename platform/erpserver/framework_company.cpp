// SetCompany and GetBoardNumbers.
#include "framework.h"
#include "holders.h"
#include "records.h"
#include "store.h"

namespace erpserver {

using com::Args;
using com::Variant;

namespace {

constexpr com::DISPID kSetCompany = 120;
constexpr com::DISPID kGetBoardNumbers = 56;

// Answers of SetCompany.
constexpr int kCompanyAccepted = 1;
// CheckCompany never returns this value; the SetCompany handler supplies it when the store throws.
constexpr int kCompanyCheckFailed = 0;
constexpr int kCompanyUnknown = -1;
constexpr int kCompanyNoRight = -2;
constexpr int kCompanyNoServiceParameters = -3;
constexpr int kCompanyBlocked = -4;

// The first failing test decides the answer, so the order matters: a blocked company to which the
// user has no right gives -2, not -4.
int CheckCompany(Store& store, int userId, int number)
{
    const auto company = FindCompany(store, number);
    if (!company)
        return kCompanyUnknown;
    if (!HasCompanyRight(store, userId, number))
        return kCompanyNoRight;
    if (!company->hasServiceParameters)
        return kCompanyNoServiceParameters;
    if (company->blocked)
        return kCompanyBlocked;
    return kCompanyAccepted;
}

}  // namespace

void registerCompanyMethods(CErpFramework& fw)
{
    // SetCompany (I4 company) -> I4; a refused company leaves the current one.
    fw.addMethod(kSetCompany, {com::VT_I4}, com::VT_I4, [&fw](const Args& a) {
        const int number = a[0].i4();
        int answer = kCompanyCheckFailed;
        // A StoreError becomes answer 0 here instead of leaving the method; other exceptions still
        // pass through.
        try {
            answer = CheckCompany(*fw.store(), fw.userId(), number);
        } catch (const StoreError&) {
            answer = kCompanyCheckFailed;
        }
        // Compare with 1 exactly: the refusals -1 to -4 are nonzero too, so a plain truth test
        // would switch to a refused company.
        if (answer == kCompanyAccepted)
            fw.setCurrentCompany(number);
        return Variant::I4(answer);
    });

    // GetBoardNumbers (DISPATCH A, DISPATCH B) -> I4:
    // A := first day of the week (1 Monday .. 7 Sunday), B := drag snap minutes.
    fw.addMethod(kGetBoardNumbers, {com::VT_DISPATCH, com::VT_DISPATCH}, com::VT_I4, [&fw](const Args& a) {
        const auto& first = a[0].dispatch();
        const auto& second = a[1].dispatch();
        // Both holders are checked before either is written, so a rejected second one cannot leave
        // the first already filled.
        RequireHolder(first);
        RequireHolder(second);
        // The defaults stand when no company is current, without reading the board numbers, and
        // also when the lookup finds none for the company.
        BoardNumbers numbers = kDefaultBoardNumbers;
        if (const auto company = fw.currentCompany())
            numbers = FindBoardNumbers(*fw.store(), *company).value_or(kDefaultBoardNumbers);
        WriteNumber(first, numbers.firstDayOfWeek);
        WriteNumber(second, numbers.dragSnapMinutes);
        // The answer is 1 for defaults as well, so it does not tell the caller which numbers were
        // written.
        return Variant::I4(1);
    });
}

}  // namespace erpserver

// The planners' named settings, kept per company and user.
#include "answers.h"
#include "framework.h"
#include "holders.h"
#include "methodsupport.h"
#include "store.h"

#include <sstream>

namespace erpserver {

using com::Args;
using com::Variant;
using com::VT_BSTR;
using com::VT_DISPATCH;
using com::VT_I4;

namespace {

constexpr com::DISPID kListUserSettings = 104;
constexpr com::DISPID kLoadUserSetting = 102;
constexpr com::DISPID kSaveUserSetting = 128;
constexpr com::DISPID kDeleteUserSetting = 40;

// Positions (from 0) in the 48 arguments of SaveUserSetting.
constexpr std::size_t kSaveTexts[] = {0, 1, 6, 7, 8, 9, 12, 13};
constexpr std::size_t kFirstHatch = 15, kHatchCount = 6;
constexpr std::size_t kFirstPriority = 21, kPriorityCount = 10;
constexpr std::size_t kColourScheme = 31;
constexpr std::size_t kFirstColour = 32, kColourCount = 16;  // status 0 to 11, background 0 to 3

// Bytes 0x00 to 0x02 would break the answers that carry the setting.
bool FitsAnswer(const std::string& text)
{
    for (unsigned char c : text) {
        if (c <= 0x02)
            return false;
    }
    return true;
}

std::string NumberList(const Args& a, std::size_t first, std::size_t count)
{
    std::string list;
    for (std::size_t i = first; i < first + count; ++i) {
        if (i > first)
            list += ' ';
        list += std::to_string(a[i].i4());
    }
    return list;
}

// A stored list of numbers as an answer list separated by 0x01.
std::string AnswerList(const std::string& stored)
{
    std::istringstream in(stored);
    std::string answer, number;
    while (in >> number) {
        StartRecord(answer);
        answer += number;
    }
    return answer;
}

Variant SaveUserSetting(CErpFramework& fw, const Args& a)
{
    const auto company = fw.currentCompany();
    if (!company)
        return Variant::I4(0);
    for (std::size_t i : kSaveTexts) {
        if (!FitsAnswer(a[i].bstr()))
            return Variant::I4(0);
    }
    const std::string code = Code(a[0].bstr());
    if (code.empty())
        return Variant::I4(0);
    const std::string description = a[1].bstr().empty() ? code : a[1].bstr();

    Statement& q = fw.store()->prepare(
        "INSERT INTO user_settings (company, user_id, code, description, data_view, time_view, begin_date, end_date,"
        " service_center, service_area, employee_from, employee_to, from_date, to_date, configuration_from,"
        " configuration_to, status_mask, hatch_codes, priorities, colour_scheme, colours)"
        " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17, ?18, ?19, ?20, ?21)"
        " ON CONFLICT (company, user_id, code) DO UPDATE SET description = ?4, data_view = ?5, time_view = ?6,"
        " begin_date = ?7, end_date = ?8, service_center = ?9, service_area = ?10, employee_from = ?11,"
        " employee_to = ?12, from_date = ?13, to_date = ?14, configuration_from = ?15, configuration_to = ?16,"
        " status_mask = ?17, hatch_codes = ?18, priorities = ?19, colour_scheme = ?20, colours = ?21");
    q.bind(1, *company).bind(2, fw.userId()).bind(3, code).bind(4, description);
    for (int i = 2; i <= 13; ++i) {
        const Variant& v = a[static_cast<std::size_t>(i)];
        if (v.type() == VT_BSTR)
            q.bind(i + 3, v.bstr());
        else
            q.bind(i + 3, v.i4());
    }
    q.bind(17, a[14].i4());
    q.bind(18, NumberList(a, kFirstHatch, kHatchCount));
    q.bind(19, NumberList(a, kFirstPriority, kPriorityCount));
    q.bind(20, a[kColourScheme].i4());
    q.bind(21, NumberList(a, kFirstColour, kColourCount));
    q.run();
    return Variant::I4(1);
}

Variant LoadUserSetting(CErpFramework& fw, const Args& a)
{
    for (std::size_t i = 1; i < a.size(); ++i)
        RequireHolder(a[i].dispatch());
    const int company = RequireCompany(fw);
    Statement& q = fw.store()->prepare(
        "SELECT description, data_view, time_view, begin_date, end_date, service_center, service_area,"
        " employee_from, employee_to, from_date, to_date, configuration_from, configuration_to, status_mask,"
        " hatch_codes, priorities, colour_scheme, colours"
        " FROM user_settings WHERE company = ?1 AND user_id = ?2 AND code = ?3");
    q.bind(1, company).bind(2, fw.userId()).bind(3, Code(a[0].bstr()));
    if (!q.step())
        return Variant::I4(0);
    // Holders 1 to 14 take the columns 0 to 13 as they are.
    std::vector<std::string> texts;
    for (int column = 0; column < 14; ++column)
        texts.push_back(q.columnText(column));
    const std::string hatch = AnswerList(q.columnText(14));
    const std::string priorities = AnswerList(q.columnText(15));
    const std::string colours = AnswerList(q.columnText(16) + " " + q.columnText(17));
    q.clear();

    static constexpr bool kIsNumber[14] = {false, true,  true, true, true,  false, false,
                                           false, false, true, true, false, false, true};
    for (std::size_t column = 0; column < 14; ++column) {
        const auto& holder = a[column + 1].dispatch();
        if (kIsNumber[column])
            WriteNumber(holder, LeadingNumber(texts[column]));
        else
            WriteText(holder, texts[column]);
    }
    WriteText(a[15].dispatch(), hatch);
    WriteText(a[16].dispatch(), priorities);
    WriteText(a[17].dispatch(), colours);
    return Variant::I4(1);
}

}  // namespace

void registerSettingMethods(CErpFramework& fw)
{
    // ListUserSettings (T answer): "code 0x02 description" of the user's
    // settings in the current company.
    fw.addMethod(kListUserSettings, {VT_DISPATCH}, VT_I4, [&fw](const Args& a) {
        const auto& answer = a[0].dispatch();
        RequireHolder(answer);
        const int company = RequireCompany(fw);
        Statement& q = fw.store()->prepare(
            "SELECT code, description FROM user_settings WHERE company = ?1 AND user_id = ?2 ORDER BY code");
        q.bind(1, company).bind(2, fw.userId());
        std::string text;
        while (q.step()) {
            StartRecord(text);
            q.appendColumnText(0, text);
            text += kFieldSeparator;
            q.appendColumnText(1, text);
        }
        q.clear();
        WriteText(answer, text);
        return Variant::I4(1);
    });

    // LoadUserSetting (BSTR code, then 17 holders: T description, N data
    // view, N time view, N begin, N end, T centre, T area, T employee from,
    // T employee to, N from, N to, T configuration from, T configuration to,
    // N status mask, T hatch list, T priority list, T colour list) -> 1, or 0
    // for an unknown setting (holders untouched).
    std::vector<com::VARTYPE> loadParams{VT_BSTR};
    loadParams.insert(loadParams.end(), 17, VT_DISPATCH);
    fw.addMethod(kLoadUserSetting, loadParams, VT_I4, [&fw](const Args& a) { return LoadUserSetting(fw, a); });

    // SaveUserSetting (48 values, see the positions above) -> 1 stored, 0
    // refused: no company, a blank code, or a text with a byte 0x00 to 0x02.
    std::vector<com::VARTYPE> saveParams(48, VT_I4);
    for (std::size_t i : kSaveTexts)
        saveParams[i] = VT_BSTR;
    fw.addWriteMethod(kSaveUserSetting, saveParams, VT_I4,
                      RefusingStoreFailures(-1, 0, [&fw](const Args& a) { return SaveUserSetting(fw, a); }));

    // DeleteUserSetting (BSTR code) -> 1 deleted, 0 no such setting.
    fw.addWriteMethod(kDeleteUserSetting, {VT_BSTR}, VT_I4, RefusingStoreFailures(-1, 0, [&fw](const Args& a) {
                          const auto company = fw.currentCompany();
                          if (!company)
                              return Variant::I4(0);
                          auto store = fw.store();
                          Statement& find = store->prepare(
                              "SELECT 1 FROM user_settings WHERE company = ?1 AND user_id = ?2 AND code = ?3");
                          find.bind(1, *company).bind(2, fw.userId()).bind(3, Code(a[0].bstr()));
                          const bool found = find.step();
                          find.clear();
                          if (!found)
                              return Variant::I4(0);
                          store->prepare("DELETE FROM user_settings WHERE company = ?1 AND user_id = ?2 AND code = ?3")
                              .bind(1, *company)
                              .bind(2, fw.userId())
                              .bind(3, Code(a[0].bstr()))
                              .run();
                          return Variant::I4(1);
                      }));
}

}  // namespace erpserver

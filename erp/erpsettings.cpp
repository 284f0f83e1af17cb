/*
 * Carries the settings part of a session context to and from the ERP, with list, load, save and
 * delete calls that run inside RunCall. Saving flattens the context into one long positional
 * argument list, its status flags packed into a single mask. Loading gets hatches, priorities and
 * colours back as three list texts, which the Apply helpers spread over the view settings and the
 * colour rows. Both directions share one table of mask bits. A load fills a copy and hands it to
 * the caller only as its last step.
 */
#include "erpsettings.h"

#include "erp/erpcall.h"
#include "erp/erpreference.h"
#include "model/codetables.h"
#include "model/conversions.h"
#include "model/loginsettings.h"

#include <array>
#include <utility>

using namespace dorvane;

namespace {

// Operation numbers handed to Invoke; they have to match the ERP's numbering, so they cannot be
// chosen freely here.
constexpr com::DISPID kDeleteUserSetting = 40;
constexpr com::DISPID kLoadUserSetting = 102;
constexpr com::DISPID kListUserSettings = 104;
constexpr com::DISPID kSaveUserSetting = 128;

// The board's hatch patterns are hatch rows 1 to 6; a setting carries them
// in this order.
constexpr int kFirstHatchRow = 1;
constexpr int kStoredHatchRows = 6;

// Ties one mask bit to one status code; planned decides which of the two getters or setters of
// CSelection the code belongs to.
struct StatusBit {
    std::int32_t bit;
    bool planned;  // a planned-activity status, else an order status
    int code;
};

// StatusMask and ApplyStatusMask both walk this table, so a new status needs only a new row. The
// bits are part of stored settings: changing one makes settings saved earlier read as other
// statuses. 0x100 is left out because the blocked flag has no status code and is handled apart.
constexpr std::array<StatusBit, 10> kStatusBits{{
    {0x002, false, CSelection::OrderFree},
    {0x004, false, CSelection::OrderPlanned},
    {0x008, false, CSelection::OrderReleased},
    {0x010, false, CSelection::OrderCompleted},
    {0x020, false, CSelection::OrderCosted},
    {0x040, false, CSelection::OrderClosed},
    {0x080, false, CSelection::OrderCanceled},
    {0x200, true, CSelection::PlannedFree},
    {0x400, true, CSelection::PlannedReleased},
    {0x800, true, CSelection::PlannedFinal},
}};
constexpr std::int32_t kBlockedBit = 0x100;

// Priorities of the timescale rows as a setting stores them.
std::int32_t EncodePriority(int priority)
{
    switch (priority) {
    case CCodeListEntry::PriorityHigh: return 10;
    case CCodeListEntry::PriorityMedium: return 5;
    // Low shares this branch with any unexpected value, so a row is sent as 10, 5 or 1 and nothing
    // else.
    default: return 1;
    }
}

int DecodePriority(std::int32_t value)
{
    switch (value) {
    case 10: return CCodeListEntry::PriorityHigh;
    case 5: return CCodeListEntry::PriorityMedium;
    // Anything but 10 and 5 reads as Low, be it the stored 1 or a stray 7; no input is refused.
    default: return CCodeListEntry::PriorityLow;
    }
}

// Field n of a list text (0x01 or 0x02 between the values); "" past the end.
std::string FieldAt(const std::vector<std::string>& fields, std::size_t n)
{
    return n < fields.size() ? fields[n] : std::string();
}

// The colour list: scheme, status colours 0 to 11, background colours 0 to
// 3; a missing number counts as 0.
void ApplyColors(const std::string& text, CViewSettings& view)
{
    // Positions are fixed: field 0 is the scheme, status colour i is field 1 + i, and background
    // colour i follows the twelve status colours. Background colour 0 is thus field 1 + 12 + 0 =
    // 13 and the last one field 16, 17 fields in all.
    const std::vector<std::string> fields = AnswerFields(text);
    const auto number = [&](std::size_t n) { return static_cast<COLORREF>(StrToLong(FieldAt(fields, n))); };
    view.SetColorScheme(StrToLong(FieldAt(fields, 0)));
    for (int i = 0; i < CViewSettings::kStatusColorCount; ++i)
        view.SetStatusColor(i, number(static_cast<std::size_t>(1 + i)));
    for (int i = 0; i < CViewSettings::kBackgroundColorCount; ++i)
        view.SetBackgroundColor(i, number(static_cast<std::size_t>(1 + CViewSettings::kStatusColorCount + i)));
}

// The hatch list: its codes go into hatch rows 1, 2, ... with empty
// descriptions; codes beyond the last row are dropped.
void ApplyHatches(const std::string& text, CColorConfig& colors)
{
    const std::vector<std::string> codes = AnswerFields(text);
    for (std::size_t i = 0; i < codes.size(); ++i) {
        // The first code, i = 0, goes to row 1, so row 0 is never written here. With ten rows the
        // ninth code lands in row 9 and a tenth would need row 10, where the loop stops. Rows for
        // which the list has no code keep their hatch.
        const int row = kFirstHatchRow + static_cast<int>(i);
        if (row >= CColorConfig::kRowCount)
            break;
        colors.SetHatch(row, CCodeDescPair(codes[i], ""));
    }
}

// The first ten entries of the code list become the timescale rows, each
// with the matching priority of the setting (Low where the setting has no
// value for it); rows beyond the code list keep their values.
void ApplyTimescale(CCodeList& codeList, const std::string& priorities, CColorConfig& colors)
{
    const std::vector<std::string> values = AnswerFields(priorities);
    CCodeListEntry entry;
    int n = 0;
    // The code list and the row number advance together, and the loop ends at whichever runs out
    // first. With the priorities 10 and 5 and three code entries, rows 0, 1 and 2 become High,
    // Medium and Low.
    for (bool more = codeList.GetFirst(entry); more && n < CColorConfig::kRowCount;
         more = codeList.GetNext(entry), ++n) {
        const int priority = DecodePriority(StrToLong(FieldAt(values, static_cast<std::size_t>(n))));
        // Code and description come from the code list and only the priority from the setting, so
        // a changed code list shows up at the next load.
        colors.SetTimescale(n, CCodeListEntry(entry.GetCode(), entry.GetDescription(), priority));
    }
}

}  // namespace

// Asks the selection for each flag in turn and sets the bit of those that are nonzero. Free and
// released orders plus blocked give 0x002 + 0x008 + 0x100 = 0x10A.
std::int32_t dorvane::StatusMask(const CSelection& selection)
{
    std::int32_t mask = 0;
    for (const StatusBit& b : kStatusBits) {
        // Starts at 0 so that a getter which leaves the flag untouched counts as not set.
        int flag = 0;
        if (b.planned)
            selection.GetPlannedActivityStatus(b.code, &flag);
        else
            selection.GetOrderStatus(b.code, &flag);
        if (flag != 0)
            mask |= b.bit;
    }
    int blocked = 0;
    selection.GetBlocked(&blocked);
    if (blocked != 0)
        mask |= kBlockedBit;
    return mask;
}

// Writes every known flag, the cleared ones too, so nothing of the selection's earlier statuses
// survives. The mask 0x10A sets order free, order released and blocked, and sets the others to 0.
void dorvane::ApplyStatusMask(std::int32_t mask, CSelection* selection)
{
    for (const StatusBit& b : kStatusBits) {
        const int flag = (mask & b.bit) != 0 ? 1 : 0;
        if (b.planned)
            selection->SetPlannedActivityStatus(b.code, flag);
        else
            selection->SetOrderStatus(b.code, flag);
    }
    selection->SetBlocked((mask & kBlockedBit) != 0 ? 1 : 0);
}

int ErpListUserSettings(CSessionContext context, CSettingList* list)
{
    // The pairs go into the caller's list one at a time as the records are parsed; an answer
    // without records still gives 1.
    return RunCall(context, [&] {
        TextHolder answer;
        Invoke(kListUserSettings, {answer});
        for (const std::string& record : AnswerRecords(answer.GetText())) {
            CSettingPair pair;
            pair.Parse(record.c_str());
            list->Add(pair);
        }
        return 1;
    });
}

int ErpLoadUserSetting(CSessionContext* context)
{
    // Taken before the first call, so the time spent waiting for the ERP does not shift the view
    // date.
    const time32_t loadTime = CurrentTime();
    return RunCall(*context, [&] {
        CCodeList codeList;
        // Fetched ahead of the setting because the timescale rows cannot be built without it; a
        // failure here ends the load before anything is changed.
        if (!ErpLoadCodeList(*context, &codeList))
            return 0;

        TextHolder description, serviceCenter, serviceArea, employeeFrom, employeeTo, configurationFrom,
            configurationTo, hatches, priorities, colors;
        NumberHolder dataView, timeView, beginDate, endDate, fromTime, toTime, statusMask;
        // The setting code goes in and the 17 holders take the answers. Arguments are matched by
        // position, so the order must stay as it is.
        const std::int32_t found = Invoke(
            kLoadUserSetting, {context->m_loginInfo.GetSettingCodeBuffer(), description, dataView, timeView, beginDate,
                               endDate, serviceCenter, serviceArea, employeeFrom, employeeTo, fromTime, toTime,
                               configurationFrom, configurationTo, statusMask, hatches, priorities, colors});

        // Everything is read before the caller's context changes, so a
        // failed read leaves it as it was.
        CSessionContext loaded = *context;
        // Zero means that no setting was found, so the holders are not read and the fetched code
        // list goes unused.
        if (found == 0) {
            loaded.SetDefaults();
            *context = std::move(loaded);
            return 1;
        }
        CViewSettings& view = loaded.m_viewSettings;
        CSelection& selection = loaded.m_selection;
        loaded.m_loginInfo.SetSettingDescription(description.GetText());
        view.DataView(dataView.GetValue());
        view.TimeView(timeView.GetValue());
        view.ViewDate(loadTime);
        view.BeginDate(beginDate.GetValue());
        view.EndDate(endDate.GetValue());
        selection.SetServiceCenter(serviceCenter.GetText());
        selection.SetServiceArea(serviceArea.GetText());
        selection.SetEmployeeFrom(employeeFrom.GetText());
        selection.SetEmployeeTo(employeeTo.GetText());
        selection.SetConfigurationFrom(configurationFrom.GetText());
        selection.SetConfigurationTo(configurationTo.GetText());
        selection.SetFromTime(fromTime.GetValue());
        selection.SetToTime(toTime.GetValue());
        ApplyColors(colors.GetText(), view);
        ApplyStatusMask(statusMask.GetValue(), &selection);
        ApplyHatches(hatches.GetText(), loaded.m_colorConfig);
        ApplyTimescale(codeList, priorities.GetText(), loaded.m_colorConfig);
        *context = std::move(loaded);
        return 1;
    });
}

int ErpSaveUserSetting(CSessionContext context)
{
    CLoginInfo& login = context.m_loginInfo;
    const CViewSettings& view = context.m_viewSettings;
    const CSelection& s = context.m_selection;
    const CColorConfig& colors = context.m_colorConfig;
    // The context is a by-value copy, so the description filled in here never reaches the caller's
    // own context.
    if (std::string(login.GetSettingDescriptionBuffer()).empty())
        login.SetSettingDescription(login.GetSettingCodeBuffer());

    return RunCall(context, [&] {
        time32_t fromTime = 0, toTime = 0;
        s.GetFromTime(&fromTime);
        s.GetToTime(&toTime);
        // The first 15 arguments are single values. Then come 6 hatch codes, 10 priorities, the
        // colour scheme, 12 status colours and 4 background colours, 48 in all. The ERP tells them
        // apart by position alone, so the pushes below must keep their order and number.
        std::vector<Arg> args{login.GetSettingCodeBuffer(),
                              login.GetSettingDescriptionBuffer(),
                              I4Arg(view.DataView()),
                              I4Arg(view.TimeView()),
                              TimeArg(view.BeginDate()),
                              TimeArg(view.EndDate()),
                              s.GetServiceCenterBuffer(),
                              s.GetServiceAreaBuffer(),
                              s.GetEmployeeFromBuffer(),
                              s.GetEmployeeToBuffer(),
                              TimeArg(fromTime),
                              TimeArg(toTime),
                              s.GetConfigurationFromBuffer(),
                              s.GetConfigurationToBuffer(),
                              I4Arg(StatusMask(s))};
        // Rows 1 to 6 only; hatches in row 0 or from row 7 on are not part of a saved setting.
        for (int row = kFirstHatchRow; row < kFirstHatchRow + kStoredHatchRows; ++row)
            args.push_back(NumberTextArg(colors.GetHatchCodeBuffer(row)));
        for (int row = 0; row < CColorConfig::kRowCount; ++row)
            args.push_back(I4Arg(EncodePriority(colors.GetTimescalePriority(row))));
        args.push_back(I4Arg(view.GetColorScheme()));
        for (int i = 0; i < CViewSettings::kStatusColorCount; ++i) {
            COLORREF color = 0;
            view.GetStatusColor(i, &color);
            args.push_back(I4Arg(static_cast<std::int32_t>(color)));
        }
        for (int i = 0; i < CViewSettings::kBackgroundColorCount; ++i) {
            COLORREF color = 0;
            view.GetBackgroundColor(i, &color);
            args.push_back(I4Arg(static_cast<std::int32_t>(color)));
        }
        if (Invoke(kSaveUserSetting, args) == 0)
            return 0;
        IniWriteLoginSettings(kLoginSettingsFileName, login);
        return 1;
    });
}

int ErpDeleteUserSetting(CSessionContext context)
{
    return RunCall(
        context, [&] { return Invoke(kDeleteUserSetting, {context.m_loginInfo.GetSettingCodeBuffer()}) != 0 ? 1 : 0; });
}

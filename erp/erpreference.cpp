/*
 * Loads reference data from the ERP: code tables and lists, service centers and areas, employees
 * and configurations. Some answers arrive whole in one text holder and are split into records; the
 * others come round by round through PagedList, each round restarting at the code of the last
 * record listed. The selection in the context copy supplies the filters. Apart from the two code
 * tables, the list loads run in RunListCall and so begin with an emptied list.
 */
#include "erpreference.h"

#include "erp/erpcall.h"
#include "model/conversions.h"

using namespace dorvane;

namespace {

constexpr com::DISPID kListConfigurationCodes = 50;
constexpr com::DISPID kListConfigurations = 52;
constexpr com::DISPID kListMaintenanceConfigurations = 54;
constexpr com::DISPID kGetConfiguration = 48;
constexpr com::DISPID kGetCodeTable1 = 78;
constexpr com::DISPID kGetCodeTable2 = 84;
constexpr com::DISPID kGetCodeList = 86;
constexpr com::DISPID kListServiceAreas = 92;
constexpr com::DISPID kListServiceCenters = 94;
constexpr com::DISPID kListEmployees = 98;
constexpr com::DISPID kListServiceProcedures = 100;

// A method whose only argument is the answer holder; each record of the
// answer goes to onRecord.
template <class OnRecord> void ReadRecords(com::DISPID method, OnRecord onRecord)
{
    TextHolder answer;
    Invoke(method, {answer});
    // The whole answer is fetched before the first record is handed on, so a failed call adds
    // nothing.
    for (const std::string& record : AnswerRecords(answer.GetText()))
        onRecord(record);
}

// A code table record: number, text.
CCodeTableEntry CodeTableEntry(const std::string& record)
{
    const std::vector<std::string> fields = AnswerFields(record);
    // A missing part gets a default: a record of just "7" gives number 7 and an empty text.
    return CCodeTableEntry(fields.empty() ? 0 : StrToLong(fields[0]), fields.size() > 1 ? fields[1] : std::string());
}

// Adds to the table without emptying it, and at the head: records 1, 2, 3 end up as 3, 2, 1 in
// front of what was there.
int LoadCodeTable(const CallFrame& frame, com::DISPID method, CCodeTable* table)
{
    return RunCall(frame, [&] {
        ReadRecords(method, [&](const std::string& record) { table->AddHead(CodeTableEntry(record)); });
        return 1;
    });
}

// The paged configuration lists: flag, key, T never read, N more, then the
// filters, then the answer.
int LoadConfigurationPages(const CSessionContext& context, com::DISPID method, std::vector<Arg> filters,
                           CConfigurationList* list, bool wholeRecordIsCode)
{
    // The holders are created inside the body, so one that cannot be created gives 0 with the list
    // already emptied. They outlive the loop, which Page needs because it only points at answer
    // and more.
    return RunListCall(context, list, [&] {
        TextHolder unread;
        NumberHolder more;
        TextHolder answer;
        std::vector<Arg> args{unread, more};
        args.insert(args.end(), filters.begin(), filters.end());
        args.push_back(answer);
        return PagedList<CConfigurationRecord>(
            Page{method, {""}, std::move(args), &answer, &more}, list, {},
            [&](CConfigurationRecord& r, const std::string& text) {
                // Both branches must fill the code field, because the restart key is read from it;
                // a key that never moved would stop a longer list with 0.
                if (wholeRecordIsCode)
                    r.SetField(CConfigurationRecord::kCode, text);
                else
                    r.ParseShort(text.c_str());
            },
            [](const CConfigurationRecord& r) { return PageKey{r.Field(CConfigurationRecord::kCode)}; });
    });
}

}  // namespace

int ErpLoadCodeTable1(CSessionContext context, CCodeTable* table)
{
    CallFrame frame;
    frame.context = &context;
    return LoadCodeTable(frame, kGetCodeTable1, table);
}

int ErpLoadCodeTable2(CSessionContext /*context*/, CCodeTable* table)
{
    // A default frame has no context, so no company is sent before this read.
    return LoadCodeTable(CallFrame{}, kGetCodeTable2, table);
}

int ErpLoadCodeList(CSessionContext context, CCodeList* list)
{
    return RunListCall(context, list, [&] {
        ReadRecords(kGetCodeList, [&](const std::string& record) {
            CCodeListEntry entry;
            entry.Parse(record.c_str());
            list->Add(entry);
        });
        return 1;
    });
}

int ErpLoadServiceProcedures(CSessionContext context, CCodeDescList* list)
{
    return RunListCall(context, list, [&] {
        ReadRecords(kListServiceProcedures, [&](const std::string& record) {
            CCodeDescPair pair;
            pair.Parse(record.c_str());
            list->Add(pair);
        });
        return 1;
    });
}

int ErpLoadServiceCenters(CSessionContext context, CServiceCenterList* list)
{
    return RunListCall(context, list, [&] {
        TextHolder unread;
        TextHolder answer;
        NumberHolder more;
        // Here the answer holder comes before the one for more, unlike in the other paged lists.
        // Insertion at the head keeps A, B, C as C, B, A, while the restart key is still C, the
        // last one read.
        return PagedList<CServiceCenterRecord>(
            Page{kListServiceCenters, {""}, {unread, answer, more}, &answer, &more}, list, {Insert::Head},
            [](CServiceCenterRecord& r, const std::string& text) { r.Parse(text.c_str()); },
            [](const CServiceCenterRecord& r) { return PageKey{r.GetCode()}; });
    });
}

int ErpLoadServiceAreas(CSessionContext context, CServiceAreaList* list)
{
    const CSelection& s = context.m_selection;
    return RunListCall(context, list, [&] {
        TextHolder unread;
        NumberHolder more;
        TextHolder answer;
        return PagedList<CServiceAreaRecord>(
            Page{kListServiceAreas, {""}, {unread, more, s.GetServiceCenterBuffer(), answer}, &answer, &more}, list,
            {Insert::Head}, [](CServiceAreaRecord& r, const std::string& text) { r.Parse(text.c_str()); },
            [](const CServiceAreaRecord& r) { return PageKey{r.GetCode()}; });
    });
}

int ErpLoadEmployees(CSessionContext context, CEmployeeList* list)
{
    const CSelection& s = context.m_selection;
    return RunListCall(context, list, [&] {
        TextHolder unread;
        NumberHolder more;
        TextHolder answer;
        // Arguments go by position: the two holders, then center, area and the employee range, and
        // the answer last.
        return PagedList<CEmployeeRecord>(
            Page{kListEmployees,
                 {""},
                 {unread, more, s.GetServiceCenterBuffer(), s.GetServiceAreaBuffer(), s.GetEmployeeFromBuffer(),
                  s.GetEmployeeToBuffer(), answer},
                 &answer,
                 &more},
            list, {}, [](CEmployeeRecord& r, const std::string& text) { r.ParseShort(text.c_str()); },
            [](const CEmployeeRecord& r) { return PageKey{r.Field(CEmployeeRecord::kCode)}; });
    });
}

int ErpGetConfiguration(CSessionContext context, CConfigurationRecord* record)
{
    // The key argument is built before the answer is parsed into the same record. An empty answer
    // also gives 1 with the record unchanged, so 1 does not prove that the configuration exists.
    return RunCall(context, [&] {
        ReadRecord(kGetConfiguration, {record->Field(CConfigurationRecord::kCode)}, *record);
        return 1;
    });
}

int ErpLoadConfigurationCodes(CSessionContext context, CConfigurationList* list)
{
    const CSelection& s = context.m_selection;
    // With true, each record text is taken whole as the code, and the other fields stay as in a
    // fresh record.
    return LoadConfigurationPages(context, kListConfigurationCodes,
                                  {s.GetServiceCenterBuffer(), s.GetServiceAreaBuffer(), s.GetConfigurationFromBuffer(),
                                   s.GetConfigurationToBuffer()},
                                  list, true);
}

int ErpLoadConfigurations(CSessionContext context, CConfigurationList* list)
{
    const CSelection& s = context.m_selection;
    return LoadConfigurationPages(context, kListConfigurations,
                                  {s.GetServiceCenterBuffer(), s.GetServiceAreaBuffer(), s.GetConfigurationFromBuffer(),
                                   s.GetConfigurationToBuffer()},
                                  list, false);
}

int ErpLoadMaintenanceConfigurations(CSessionContext context, CConfigurationList* list)
{
    const CSelection& s = context.m_selection;
    // This method gets three filters: the selected service area is not sent and does not narrow
    // the list.
    return LoadConfigurationPages(
        context, kListMaintenanceConfigurations,
        {s.GetServiceCenterBuffer(), s.GetConfigurationFromBuffer(), s.GetConfigurationToBuffer()}, list, false);
}

// The reference data: status code tables, the priority time scale, service
// procedures, service centres and areas, engineers and configurations.
#include "answers.h"
#include "framework.h"
#include "holders.h"
#include "methodsupport.h"
#include "store.h"

namespace erpserver {

using com::Args;
using com::Variant;
using com::VT_BSTR;
using com::VT_DISPATCH;
using com::VT_I4;

namespace {

constexpr com::DISPID kGetCodeTable1 = 78;
constexpr com::DISPID kGetCodeTable2 = 84;
constexpr com::DISPID kGetCodeList = 86;
constexpr com::DISPID kListServiceProcedures = 100;
constexpr com::DISPID kListServiceCenters = 94;
constexpr com::DISPID kListServiceAreas = 92;
constexpr com::DISPID kListEmployees = 98;
constexpr com::DISPID kGetConfiguration = 48;
constexpr com::DISPID kListConfigurationCodes = 50;
constexpr com::DISPID kListConfigurations = 52;
constexpr com::DISPID kListMaintenanceConfigurations = 54;

// Every row of `query` as one record of `columns` fields.
std::string AllRecords(Statement& query, int columns)
{
    std::string answer;
    while (query.step()) {
        StartRecord(answer);
        for (int i = 0; i < columns; ++i) {
            if (i > 0)
                answer += kFieldSeparator;
            query.appendColumnText(i, answer);
        }
    }
    query.clear();
    return answer;
}

void AppendColumns(const Statement& row, std::string& out, int columns)
{
    for (int i = 0; i < columns; ++i) {
        if (i > 0)
            out += kFieldSeparator;
        row.appendColumnText(i, out);
    }
}

// A method that answers one text holder with all rows of `sql`, bound with
// the current company when `perCompany`.
void AddTableMethod(CErpFramework& fw, com::DISPID id, std::string sql, int columns, bool perCompany)
{
    fw.addMethod(id, {VT_DISPATCH}, VT_I4, [&fw, sql, columns, perCompany](const Args& a) {
        const auto& answer = a[0].dispatch();
        RequireHolder(answer);
        Statement& q = fw.store()->prepare(sql);
        if (perCompany)
            q.bind(1, RequireCompany(fw));
        WriteText(answer, AllRecords(q, columns));
        return Variant::I4(1);
    });
}

// The restart condition of a list keyed by one code: the first call
// starts at the beginning, later calls strictly after the key.
constexpr const char* kAfterKey = "(?2 <> 0 OR {key} > ?3)";

std::string WithKey(std::string sql, const std::string& key)
{
    const std::string marker = "{key}";
    for (std::size_t at = sql.find(marker); at != std::string::npos; at = sql.find(marker))
        sql.replace(at, marker.size(), key);
    return sql;
}

// Binds ?1 company, ?2 first-call flag, ?3 restart key and ?4 the row limit.
void BindPaging(Statement& q, int company, const Args& a, int pageSize)
{
    q.bind(1, company).bind(2, a[0].i4()).bind(3, Code(a[1].bstr())).bind(4, pageSize + 1);
}

// Binds a code range at ?n (low), ?n+1 (high open) and ?n+2 (high).
void BindRange(Statement& q, int n, const CodeRange& range)
{
    q.bind(n, range.low).bind(n + 1, range.highOpen).bind(n + 2, range.high);
}

}  // namespace

void registerReferenceMethods(CErpFramework& fw)
{
    // GetCodeTable1 / GetCodeTable2 (T answer): "number 0x02 text" per status,
    // orders and activities / planned activities. The same in every company.
    AddTableMethod(fw, kGetCodeTable1, "SELECT number, text FROM status_texts WHERE kind = 1 ORDER BY number", 2,
                   false);
    AddTableMethod(fw, kGetCodeTable2, "SELECT number, text FROM status_texts WHERE kind = 2 ORDER BY number", 2,
                   false);
    // GetCodeList (T answer): the priority time scale, "hours 0x02 text".
    AddTableMethod(fw, kGetCodeList,
                   "SELECT threshold_hours, description FROM priority_timescale WHERE company = ?1 ORDER BY position",
                   2, true);
    // ListServiceProcedures (T answer): "code 0x02 description".
    AddTableMethod(fw, kListServiceProcedures,
                   "SELECT code, description FROM service_procedures WHERE company = ?1 ORDER BY code", 2, true);

    // ListServiceCenters (I4 first, BSTR restart, T unused, T answer, N more).
    fw.addMethod(kListServiceCenters, {VT_I4, VT_BSTR, VT_DISPATCH, VT_DISPATCH, VT_DISPATCH}, VT_I4,
                 [&fw](const Args& a) {
                     const auto& answer = a[3].dispatch();
                     const auto& more = a[4].dispatch();
                     RequireHolder(answer);
                     RequireHolder(more);
                     const int company = RequireCompany(fw);
                     const int pageSize = PageSize();
                     Statement& q = fw.store()->prepare(
                         WithKey(std::string("SELECT code, description FROM service_centers WHERE company = ?1 AND ") +
                                     kAfterKey + " ORDER BY code LIMIT ?4",
                                 "code"));
                     BindPaging(q, company, a, pageSize);
                     AnswerPage(answer, more, CollectPage(q, pageSize, [](const Statement& row, std::string& out) {
                                    AppendColumns(row, out, 2);
                                }));
                     return Variant::I4(1);
                 });

    // ListServiceAreas (I4 first, BSTR restart, T unused, N more, BSTR centre,
    // T answer): "code 0x02 description 0x02 centre" of the centre's areas.
    fw.addMethod(kListServiceAreas, {VT_I4, VT_BSTR, VT_DISPATCH, VT_DISPATCH, VT_BSTR, VT_DISPATCH}, VT_I4,
                 [&fw](const Args& a) {
                     const auto& more = a[3].dispatch();
                     const auto& answer = a[5].dispatch();
                     RequireHolder(answer);
                     RequireHolder(more);
                     const int company = RequireCompany(fw);
                     const int pageSize = PageSize();
                     Statement& q = fw.store()->prepare(
                         WithKey(std::string("SELECT code, description, service_center FROM service_areas"
                                             " WHERE company = ?1 AND ") +
                                     kAfterKey + " AND (?5 OR service_center = ?6) ORDER BY code LIMIT ?4",
                                 "code"));
                     BindPaging(q, company, a, pageSize);
                     q.bind(5, IsAll(a[4].bstr())).bind(6, Code(a[4].bstr()));
                     AnswerPage(answer, more, CollectPage(q, pageSize, [](const Statement& row, std::string& out) {
                                    AppendColumns(row, out, 3);
                                }));
                     return Variant::I4(1);
                 });

    // ListEmployees (I4 first, BSTR restart, T unused, N more, BSTR centre,
    // BSTR area, BSTR from, BSTR to, T answer): "code 0x02 name".
    fw.addMethod(
        kListEmployees, {VT_I4, VT_BSTR, VT_DISPATCH, VT_DISPATCH, VT_BSTR, VT_BSTR, VT_BSTR, VT_BSTR, VT_DISPATCH},
        VT_I4, [&fw](const Args& a) {
            const auto& more = a[3].dispatch();
            const auto& answer = a[8].dispatch();
            RequireHolder(answer);
            RequireHolder(more);
            const int company = RequireCompany(fw);
            const int pageSize = PageSize();
            Statement& q =
                fw.store()->prepare(WithKey(EmployeeShort().select() + " WHERE e.company = ?1 AND " + kAfterKey +
                                                " AND (?5 OR e.service_center = ?6) AND (?7 OR e.service_area = ?8)"
                                                " AND e.code >= ?9 AND (?10 OR e.code <= ?11) ORDER BY e.code LIMIT ?4",
                                            "e.code"));
            BindPaging(q, company, a, pageSize);
            q.bind(5, IsAll(a[4].bstr())).bind(6, Code(a[4].bstr()));
            q.bind(7, IsAll(a[5].bstr())).bind(8, Code(a[5].bstr()));
            BindRange(q, 9, MakeRange(a[6].bstr(), a[7].bstr()));
            AnswerPage(answer, more, CollectPage(q, pageSize, [](const Statement& row, std::string& out) {
                           EmployeeShort().append(row, out);
                       }));
            return Variant::I4(1);
        });

    // GetConfiguration (BSTR code, T answer) -> 1 with the full record, 0
    // (answer left as it was) for an unknown code.
    fw.addMethod(kGetConfiguration, {VT_BSTR, VT_DISPATCH}, VT_I4, [&fw](const Args& a) {
        const auto& answer = a[1].dispatch();
        RequireHolder(answer);
        const int company = RequireCompany(fw);
        Statement& q =
            fw.store()->prepare(ConfigurationFullAnswer().select() + " WHERE c.company = ?1 AND c.code = ?2");
        q.bind(1, company).bind(2, Code(a[0].bstr()));
        if (!q.step())
            return Variant::I4(0);
        const std::string text = ConfigurationFullAnswer().format(q);
        q.clear();
        WriteText(answer, text);
        return Variant::I4(1);
    });

    // ListConfigurationCodes / ListConfigurations (I4 first, BSTR restart,
    // T unused, N more, BSTR centre, BSTR area, BSTR from, BSTR to, T answer):
    // the codes alone / "code 0x02 description".
    for (const bool withDescription : {false, true}) {
        fw.addMethod(withDescription ? kListConfigurations : kListConfigurationCodes,
                     {VT_I4, VT_BSTR, VT_DISPATCH, VT_DISPATCH, VT_BSTR, VT_BSTR, VT_BSTR, VT_BSTR, VT_DISPATCH}, VT_I4,
                     [&fw, withDescription](const Args& a) {
                         const auto& more = a[3].dispatch();
                         const auto& answer = a[8].dispatch();
                         RequireHolder(answer);
                         RequireHolder(more);
                         const int company = RequireCompany(fw);
                         const int pageSize = PageSize();
                         Statement& q = fw.store()->prepare(
                             WithKey(ConfigurationShort().select() + " WHERE c.company = ?1 AND " + kAfterKey +
                                         " AND (?5 OR c.service_center = ?6) AND (?7 OR c.service_area = ?8)"
                                         " AND c.code >= ?9 AND (?10 OR c.code <= ?11) ORDER BY c.code LIMIT ?4",
                                     "c.code"));
                         BindPaging(q, company, a, pageSize);
                         q.bind(5, IsAll(a[4].bstr())).bind(6, Code(a[4].bstr()));
                         q.bind(7, IsAll(a[5].bstr())).bind(8, Code(a[5].bstr()));
                         BindRange(q, 9, MakeRange(a[6].bstr(), a[7].bstr()));
                         AnswerPage(answer, more,
                                    CollectPage(q, pageSize, [withDescription](const Statement& row, std::string& out) {
                                        if (withDescription)
                                            ConfigurationShort().append(row, out);
                                        else
                                            row.appendColumnText(0, out);
                                    }));
                         return Variant::I4(1);
                     });
    }

    // ListMaintenanceConfigurations (I4 first, BSTR restart, T unused, N more,
    // BSTR centre, BSTR from, BSTR to, T answer): the configurations that
    // have planned maintenance, "code 0x02 description".
    fw.addMethod(kListMaintenanceConfigurations,
                 {VT_I4, VT_BSTR, VT_DISPATCH, VT_DISPATCH, VT_BSTR, VT_BSTR, VT_BSTR, VT_DISPATCH}, VT_I4,
                 [&fw](const Args& a) {
                     const auto& more = a[3].dispatch();
                     const auto& answer = a[7].dispatch();
                     RequireHolder(answer);
                     RequireHolder(more);
                     const int company = RequireCompany(fw);
                     const int pageSize = PageSize();
                     Statement& q = fw.store()->prepare(
                         WithKey(ConfigurationShort().select() + " WHERE c.company = ?1 AND " + kAfterKey +
                                     " AND (?5 OR c.service_center = ?6) AND c.code >= ?7 AND (?8 OR c.code <= ?9)"
                                     " AND EXISTS (SELECT 1 FROM planned_activities p"
                                     " WHERE p.company = c.company AND p.configuration = c.code)"
                                     " ORDER BY c.code LIMIT ?4",
                                 "c.code"));
                     BindPaging(q, company, a, pageSize);
                     q.bind(5, IsAll(a[4].bstr())).bind(6, Code(a[4].bstr()));
                     BindRange(q, 7, MakeRange(a[5].bstr(), a[6].bstr()));
                     AnswerPage(answer, more, CollectPage(q, pageSize, [](const Statement& row, std::string& out) {
                                    ConfigurationShort().append(row, out);
                                }));
                     return Variant::I4(1);
                 });
}

}  // namespace erpserver

// The four loaders of the board control: rows from the ERP, then each
// row's items, under the progress window.
#include "board/boardcontrol.h"

#include "app/messagehelper.h"
#include "app/progressdlg.h"
#include "erp/erpboardqueries.h"
#include "erp/erpreference.h"
#include "platform/afx/strings.h"
#include "platform/afx/waitcursor.h"
#include "res/resource.h"

#include <exception>
#include <string>
#include <vector>

namespace {

// How many row codes a warning names before it counts the rest.
constexpr std::size_t kNamedRows = 5;

const char* const kEngineerHeading = "Service\nEngineer";
const char* const kConfigurationHeading = "Configuration";
const char* const kLoadingEngineers = "Loading service employees data...";
const char* const kLoadingConfigurations = "Loading configuration data...";

// What went wrong in one load, for the warning at its end.
struct LoadOutcome {
    // Set when the row query returns anything but 1. It does not end the load: rows that did
    // arrive are still shown with their items.
    bool rowsFailed = false;
    bool stopped = false;
    // Code of the row in hand when an exception ended the load; empty when that happened before
    // the first row was reached.
    std::string stoppedAt;
    // Codes of rows whose item query did not return 1, in load order and untrimmed; NamedCodes
    // trims them for display.
    std::vector<std::string> unread;

    bool Complete() const { return !rowsFailed && !stopped && unread.empty(); }
};

// Puts the code in place of the first "%s" by plain text search, not printf formatting, so a
// percent sign inside a code is harmless. With code "E01", "Loading order data of: %s" becomes
// "Loading order data of: E01"; a format without "%s" comes back unchanged.
std::string StepText(const char* format, const std::string& code)
{
    std::string text(format);
    const std::size_t at = text.find("%s");
    if (at != std::string::npos) {
        text.replace(at, 2, code);
    }
    return text;
}

// Joins the codes with commas up to the limit and hands the remainder to the string resource as a
// number. Seven codes give five names and the count 2; exactly five give no count, and an empty
// list gives an empty text.
std::string NamedCodes(const std::vector<std::string>& codes)
{
    std::string named;
    for (std::size_t i = 0; i < codes.size() && i < kNamedRows; ++i) {
        named += (i > 0 ? ", " : "") + std::string(TrimRight(codes[i]));
    }
    if (codes.size() > kNamedRows) {
        named = AfxFormatString2(LoadString(IDS_CODES_AND_MORE), named, std::to_string(codes.size() - kNamedRows));
    }
    return named;
}

void ReportLoadOutcome(const LoadOutcome& outcome, const CSessionContext& context)
{
    if (outcome.Complete()) {
        return;
    }
    std::string text;
    // Puts a blank line between parts but none before the first, so any combination of the three
    // problems reads as one message.
    const auto add = [&text](const std::string& part) { text += (text.empty() ? "" : "\n\n") + part; };
    if (outcome.rowsFailed) {
        add(LoadString(IDS_ROWS_QUERY_FAILED));
    }
    if (outcome.stopped) {
        add(AfxFormatString2(LoadString(IDS_LOAD_STOPPED), std::string(TrimRight(outcome.stoppedAt))));
    }
    if (!outcome.unread.empty()) {
        add(AfxFormatString2(LoadString(IDS_ROWS_NOT_READ), NamedCodes(outcome.unread)));
    }
    CMessageHelper(context).ShowMessageBox(text, 1, MB_OK);
}

// The parts in which the four loaders differ.
struct EngineerRows {
    using RowList = CEmployeeList;
    // Read by RunLoad to decide whether the wait cursor is restored after the rows are done.
    static constexpr bool kConfigurations = false;
    const char* heading = kEngineerHeading;
    const char* firstText = kLoadingEngineers;
    static int LoadRows(const CSessionContext& c, CEmployeeList* rows) { return ErpLoadEmployees(c, rows); }
    static std::string NameOf(const CEmployeeRecord& r) { return r.Field(CEmployeeRecord::kName); }
    static void AddRow(CBoardControl& board, const CEmployeeRecord& r)
    {
        board.AddEmployeeRow(r.Field(CEmployeeRecord::kName), r.Field(CEmployeeRecord::kCode));
    }
};

// Has no LoadRows, because the two configuration loaders query different row sets; a kind derived
// from this must supply its own or RunLoad will not compile for it.
struct ConfigurationRows {
    using RowList = CConfigurationList;
    static constexpr bool kConfigurations = true;
    const char* heading = kConfigurationHeading;
    const char* firstText = kLoadingConfigurations;
    static std::string NameOf(const CConfigurationRecord& r) { return r.Field(CConfigurationRecord::kDescription); }
    static void AddRow(CBoardControl& board, const CConfigurationRecord& r) { board.AddConfigurationRow(r); }
};

struct OrdersOfEngineers : EngineerRows {
    const char* stepFormat = "Loading order data of employee: %s";
    static bool LoadAndAdd(CBoardControl& board, const CSessionContext& c, const CEmployeeRecord& row)
    {
        COrderList items;
        // Any result but 1 returns before a block is added, so a failed query leaves the row empty
        // even if some items arrived.
        if (ErpLoadOrdersOfEmployee(c, row, &items) != 1) {
            return false;
        }
        for (const COrderRecord& item : items) {
            // Relies on RunLoad having just added this row, which made it the current one.
            board.AddOrderToCurrentRow(row.Field(CEmployeeRecord::kCode), item);
        }
        return true;
    }
};

struct ActivitiesOfEngineers : EngineerRows {
    const char* stepFormat = "Loading activity data of employee: %s";
    static bool LoadAndAdd(CBoardControl& board, const CSessionContext& c, const CEmployeeRecord& row)
    {
        CActivityList items;
        if (ErpLoadActivitiesOfEmployee(c, row, &items) != 1) {
            return false;
        }
        for (const CActivityRecord& item : items) {
            board.AddActivityToCurrentRow(row.Field(CEmployeeRecord::kCode), item);
        }
        return true;
    }
};

struct OrdersOfConfigurations : ConfigurationRows {
    const char* stepFormat = "Loading order data of: %s";
    static int LoadRows(const CSessionContext& c, CConfigurationList* rows) { return ErpLoadConfigurations(c, rows); }
    static bool LoadAndAdd(CBoardControl& board, const CSessionContext& c, const CConfigurationRecord& row)
    {
        COrderList items;
        if (ErpLoadOrdersOfConfiguration(c, row, &items) != 1) {
            return false;
        }
        for (const COrderRecord& item : items) {
            board.AddOrderToCurrentRow(row.Field(CConfigurationRecord::kCode), item);
        }
        return true;
    }
};

struct PlannedActivitiesOfConfigurations : ConfigurationRows {
    const char* stepFormat = "Loading Planned Activity data of: %s";
    static int LoadRows(const CSessionContext& c, CConfigurationList* rows)
    {
        return ErpLoadMaintenanceConfigurations(c, rows);
    }
    static bool LoadAndAdd(CBoardControl& board, const CSessionContext& c, const CConfigurationRecord& row)
    {
        CPlannedActivityList items;
        if (ErpLoadPlannedActivitiesOfConfiguration(c, row, &items) != 1) {
            return false;
        }
        for (const CPlannedActivityRecord& item : items) {
            // Here the configuration code matters: it becomes user text 2 of the block, whereas
            // the order and activity calls pass it to a parameter named unused.
            board.AddPlannedActivity(row.Field(CConfigurationRecord::kCode), item);
        }
        return true;
    }
};

}  // namespace

// Common sequence of the four loaders. Kind supplies the row list type, the row query, the texts
// and the item loading, all resolved at compile time, so a new data view needs only another Kind
// and a member that calls this.
template <class Kind> int CBoardControl::RunLoad(const CSessionContext& context, const Kind& kind)
{
    AfxBeginWaitCursor();
    // Must come before Clear and the queries, since everything below works from the board's own
    // copy.
    m_context = context;
    LoadOutcome outcome;
    {
        CProgress progress;
        std::string code;
        std::string name;
        // The row being filled is on the board (its items may be missing).
        bool rowAdded = false;
        try {
            // Leaves redraw off, so the rows and blocks go in without repainting until SetRedraw
            // below.
            Clear(kind.heading);
            typename Kind::RowList rows;
            outcome.rowsFailed = Kind::LoadRows(m_context, &rows) != 1;
            progress.Start(rows.GetCount(), 1, kind.firstText);
            for (const auto& row : rows) {
                // Taken before anything that can throw, so that the handler can name this row.
                code = row.Field(0);
                name = Kind::NameOf(row);
                // Without this reset, a failure in Step or AddRow would tint the previous row and
                // give it this row's name and code.
                rowAdded = false;
                // Asked before the row is added, so Cancel never leaves a row on the board whose
                // items were not requested.
                if (!progress.Step(StepText(kind.stepFormat, code))) {
                    break;
                }
                Kind::AddRow(*this, row);
                rowAdded = true;
                if (!Kind::LoadAndAdd(*this, m_context, row)) {
                    outcome.unread.push_back(code);
                    MarkCurrentRowUnread(name, code);
                }
            }
        } catch (const std::exception&) {
            outcome.stopped = true;
            outcome.stoppedAt = code;
            // A row whose items stopped half-way must not look complete.
            if (rowAdded) {
                // An exception leaving this handler would skip the redraw, cursor and warning
                // steps below, hence the inner try.
                try {
                    MarkCurrentRowUnread(name, code);
                } catch (const std::exception&) {
                    // The control refuses the row too: the warning names it.
                }
            }
        }
        if (Kind::kConfigurations) {
            AfxRestoreWaitCursor();
        }
        // Reached after a full load, a cancel and a caught failure alike, so the board does not
        // stay frozen.
        try {
            SetRedraw(true);
        } catch (const std::exception&) {
            // The control is gone: nothing is left to draw.
        }
        // Pairs with AfxBeginWaitCursor at the top and runs before the warning box appears.
        AfxEndWaitCursor();
    }
    // The progress window is closed: the warning stands alone.
    ReportLoadOutcome(outcome, m_context);
    return outcome.Complete() ? 1 : 0;
}

// The context comes by value, so a caller may even pass the board's own m_context, which RunLoad
// overwrites.
int CBoardControl::LoadOrdersByEmployee(CSessionContext context)
{
    return RunLoad(context, OrdersOfEngineers{});
}

int CBoardControl::LoadActivitiesByEmployee(CSessionContext context)
{
    return RunLoad(context, ActivitiesOfEngineers{});
}

int CBoardControl::LoadOrdersByConfiguration(CSessionContext context)
{
    return RunLoad(context, OrdersOfConfigurations{});
}

int CBoardControl::LoadPlannedActivitiesByConfiguration(CSessionContext context)
{
    return RunLoad(context, PlannedActivitiesOfConfigurations{});
}

// The board control: turns orders, activities and planned activities into
// rows, bars and time blocks of the scheduling control, counts what it added
// since the board was last cleared, finds rows and blocks again by their
// keys, checks blocks for overlaps, reads a block back into a record and
// restyles a block after an interrupt, a proceed or a re-plan.
//
// Every main block (order, activity, planned activity) gets a bar of its
// own, numbered from 3; bars 1 (travel progress) and 2 (order or activity
// progress) are fixed and shared by the progress blocks, which carry their
// main block's user texts and its index as their group.
//
// User texts of a block: 1 order number (planned activity: activity),
// 2 engineer code, activity line or configuration code, 3 the record's tag,
// 4 the latest finish. Times go to the control in the fixed date-time text
// form (TimeToText) and come back as seconds since 1970.
#pragma once

#include "board/schedocx.h"
#include "model/activityrecord.h"
#include "model/codepairs.h"
#include "model/configurationrecord.h"
#include "model/conversions.h"
#include "model/employeerecord.h"
#include "model/orderrecord.h"
#include "model/plannedactivityrecord.h"
#include "model/sessioncontext.h"

#include <QObject>

#include <array>
#include <string>
#include <vector>

class CBoardControl : public CSchedOCX {
public:
    // Fixed colours (0x00BBGGRR).
    static constexpr COLORREF kRed = 0x0000FF;
    static constexpr COLORREF kYellow = 0x00FFFF;
    static constexpr COLORREF kGreen = 0x00FF00;
    static constexpr COLORREF kWhite = 0xFFFFFF;

    // The two fixed bars.
    static constexpr int kTravelProgressBar = 1;
    static constexpr int kOrderProgressBar = 2;

    // Background of the resource cell of a row whose items the ERP could
    // not give: the row is not free, its blocks are missing.
    static constexpr COLORREF kUnreadRowColor = 0xC8C8FF;

    // Starts with a copy of the current context; the counters are set by
    // the first Clear.
    CBoardControl() = default;
    ~CBoardControl() override;

    // Empties the board, defines the two fixed bars again and leaves redraw
    // off (the caller switches it on).
    void Clear(const std::string& heading);
    // Units (0 year .. 5 hour) and label formats of the two tiers.
    struct TierSet {
        short upperUnit, lowerUnit, upperFormat, lowerFormat;
    };
    // The tiers of timescale 1 hours .. 6 years; any other value gives that
    // value for all four.
    static TierSet TierSetOf(int timescale);
    // Timescale 1 hours .. 6 years: the units and label formats of both
    // tiers of time scale 0, with redraw off around the change.
    void SetTimeScale(int timescale);

    // The four loaders, one per data view: each takes the context as the
    // board's own, clears the board with its column heading, asks the ERP
    // for the rows and, row by row under the progress window, for each
    // row's items. Cancel stops before the next row (the rows added stay).
    // A row whose items could not be read, or that a failure stopped
    // half-way through its items, is tinted, and a load that a failure
    // stopped or left incomplete ends with one warning box naming those
    // rows. Redraw is on, the wait cursor gone and the progress
    // window closed when a loader returns. 1 when every row was loaded.
    int LoadOrdersByEmployee(CSessionContext context);
    int LoadActivitiesByEmployee(CSessionContext context);
    int LoadOrdersByConfiguration(CSessionContext context);
    int LoadPlannedActivitiesByConfiguration(CSessionContext context);

    // Adds a row at the end and makes it the current row.
    void AddEmployeeRow(const std::string& name, const std::string& code);
    void AddConfigurationRow(const CConfigurationRecord& configuration);

    // Add the record's block (with its own bar) and, for released items,
    // its progress blocks. A record without a planned start, or a row of -1,
    // adds nothing.
    void AddOrder(int row, const COrderRecord& order);
    void AddOrderToCurrentRow(const std::string& unused, const COrderRecord& order);
    void AddActivity(int row, const CActivityRecord& activity);
    void AddActivityToCurrentRow(const std::string& unused, const CActivityRecord& activity);
    // On the current row; the key becomes user text 2 of the block.
    void AddPlannedActivity(const std::string& key, const CPlannedActivityRecord& planned);

    // Seconds texts to local date-times. False, outputs untouched, when the
    // begin reads as 0; an end of 0 is taken as the begin.
    static bool ParseTimeRange(const std::string& beginSeconds, const std::string& endSeconds, dorvane::DateTime* begin,
                               dorvane::DateTime* end);
    // The hatch pattern (1..6) whose style pair has this service-procedure
    // code (compared right-trimmed, the lower number first); 0 for none and
    // for an empty code.
    int GetStyleIndex(const std::string& code) const;

    // The first row whose key matches (right-trimmed, or exactly), else -1.
    int FindRow(const std::string& key);
    int FindRowExact(const std::string& key);
    // The first block of the row that shows the record (marked blocks are
    // skipped), else -1.
    int FindOrderBlock(int row, const COrderRecord& order, const std::string& engineer);
    int FindActivityBlock(int row, const CActivityRecord& activity);

    // The record's other blocks on the board, of any row: same order number
    // (activities: and line). The block's own progress blocks and marked
    // blocks are not among them. Returns the count; GetFoundBlock(i) gives
    // entry i (-1 outside the range).
    int CollectOrderBlocks(int block, const COrderRecord& unused);
    int CollectActivityBlocks(int block, const CActivityRecord& unused);
    int GetFoundBlock(int i) const;

    // Each interval begins before the other ends; touching intervals do not
    // overlap.
    static bool IntervalsOverlap(const dorvane::DateTime& begin1, const dorvane::DateTime& end1,
                                 const dorvane::DateTime& begin2, const dorvane::DateTime& end2);
    // The first block of the row that overlaps [begin, end], skipping block
    // `skip` (-1: none) with its progress blocks and every marked block; its
    // text then "Overlapped with  <order>" and TRUE. FALSE, text untouched,
    // when none does (or the row is -1).
    bool CheckOverlap(int row, int skip, const dorvane::DateTime& begin, const dorvane::DateTime& end,
                      std::string* text);
    // The same for a block's own times against the other blocks of its row.
    bool CheckBlockOverlap(int block, std::string* text);

    // Reading records back from rows and blocks; fields not set here keep
    // what the caller's record held.
    void GetRowEmployee(int row, CEmployeeRecord* out);
    void GetRowConfiguration(int row, CConfigurationRecord* out);
    void GetBlockOrder(int block, int dataView, COrderRecord* out);
    void GetBlockActivity(int block, CActivityRecord* out);
    void GetBlockPlannedActivity(int block, CPlannedActivityRecord* out);

    // Restyle the order's block after its interrupted flag changed: the
    // markers of its bar and the tag of the block and its progress blocks.
    void MarkOrderInterrupted(int block, const COrderRecord& order);
    void MarkOrderProceeding(int block, const COrderRecord& order);
    // In the priority colour scheme: the block's bar colours by the colour
    // rules of loading, with the block's present times.
    void ColorBlockByDueDate(int block, const CSessionContext& context);
    // The record as the ERP now holds it goes on the block: its tag, on
    // the block and its progress blocks, and its bar's look (status colour,
    // style, markers), as a load would give them. The block's row, times
    // and other user texts stay.
    void RestyleOrder(int block, const COrderRecord& order);
    void RestyleActivity(int block, const CActivityRecord& activity);
    void RestylePlannedActivity(int block, const CPlannedActivityRecord& planned);

    // Lives exactly as long as this board (see dorvane::BoardRef).
    QObject* Lifetime() { return &m_lifetime; }

    CSessionContext m_context;
    int m_nRowCount = 0;
    int m_nBlockCount = 0;
    int m_nBarCount = 0;
    int m_nCurrentRow = 0;
    int m_nCurrentBlock = 0;
    int m_nBarNumber = 0;
    int m_nGroup = 0;
    std::vector<int> m_foundBlocks;
    std::array<CCodeDescPair, 6> m_stylePairs;

protected:
    void DefineOrderBar(const COrderRecord& order);
    void DefineActivityBar(const CActivityRecord& activity);
    void DefinePlannedActivityBar(const CPlannedActivityRecord& planned);
    void AddOrderProgressBlock(int row, const COrderRecord& order);
    void AddTravelProgressBlock(int row, const COrderRecord& order);
    void AddActivityProgressBlock(int row, const CActivityRecord& activity);

private:
    template <class Kind> int RunLoad(const CSessionContext& context, const Kind& kind);
    // Gives the current row the tint of a row whose items were not read.
    void MarkCurrentRowUnread(const std::string& name, const std::string& code);
    // Every attribute of a row, as the board gives it.
    void PutRow(int row, const std::string& name, const std::string& code, COLORREF color);

    struct UserTexts {
        std::string text[4];
    };
    // Colour, style and markers of a new bar.
    struct BarLook {
        COLORREF color = kWhite;
        COLORREF markerColor = kWhite;
        short style = 0;
        short startMarker = 0;
        short endMarker = 0;
        short hatch = 0;
    };

    BarLook OrderLook(const COrderRecord& order, const CSessionContext& context) const;
    BarLook ActivityLook(const CActivityRecord& activity, const CSessionContext& context) const;
    BarLook PlannedActivityLook(const CPlannedActivityRecord& planned, const CSessionContext& context) const;
    void DefineBar(const std::string& text, short attr9, short fontSize, const BarLook& look);
    void DefineBar(int bar, const std::string& text, short attr9, short fontSize, const BarLook& look);
    // The tag of a block's group; its bar is then redefined by
    // define(bar number).
    template <class DefineFn> void Restyle(int block, const std::string& tag, DefineFn define);

    // Adds a main block on its own new bar; false when the record has no
    // planned start (nothing is added then).
    template <class DefineBarFn>
    bool AddMainBlock(int row, const std::string& begin, const std::string& end, const UserTexts& user,
                      DefineBarFn defineBar);
    void AddProgressBlock(int row, const std::string& from, const std::string& to, int bar);
    void PutTimeBlock(int block, int row, time32_t begin, time32_t end, int bar, const UserTexts& user);

    void MarkOrder(int block, const COrderRecord& order, short startMarker, short endMarker);
    bool FindOverlap(int row, int skip, time32_t begin, time32_t end, std::string* text);
    int CollectBlocks(int block, bool withUser2);

    // The main block whose group the block belongs to (the block itself for
    // a main block or one the board did not add).
    int GroupOf(int block) const;
    bool IsMarked(int block);
    // A block's begin or end as seconds; false when the text is unreadable.
    bool BlockBegin(int block, time32_t* out);
    bool BlockEnd(int block, time32_t* out);

    QObject m_lifetime;
    UserTexts m_currentUser;         // user texts of the last main block
    com::Args m_barArguments;        // the last bar defined, bar number first
    std::vector<int> m_blockGroups;  // group of every block added since Clear
};

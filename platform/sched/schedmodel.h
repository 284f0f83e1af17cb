// The content of the scheduling control: rows, bars (drawing styles), time
// blocks, time scale 0 with its two tiers, colours and switches. Plain data
// with the indexes the widget needs to paint only what is visible; it knows
// nothing of pixels. Every index is an int; -1 means "none".
#pragma once

#include "platform/sched/schedtime.h"

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace sched {

// Colours are 0x00BBGGRR values.
using ColorRef = std::uint32_t;

inline constexpr ColorRef kWhite = 0xFFFFFF;

// Display modes: blocks of a row on one line, or overlapping blocks of a
// row in stacked lanes.
inline constexpr int kDisplaySingleLine = 2;
inline constexpr int kDisplayLanes = 3;

// Hatch patterns drawn over the bar colour.
enum Hatch : int {
    HatchNone = 0,
    HatchHorizontal = 1,
    HatchVertical = 2,
    HatchUpwards = 3,
    HatchDownwards = 4,
    HatchCross = 5,
    HatchDiagonalCross = 6,
};

// Marker shapes at the ends of a block.
enum MarkerStyle : int {
    MarkerNone = 0,
    MarkerInterruptedAppointment = 1,  // upward pointed marker
    MarkerBlocked = 3,                 // notched at top and bottom
    MarkerInterrupted = 5,             // upward triangle
    MarkerRightPointing = 21,          // appointment, end
    MarkerLeftPointing = 22,           // appointment, start
};

// Frame styles of a bar.
enum FrameStyle : int { FrameNone = 0, FrameDashed = 2, FrameSolid = 4 };

struct Row {
    std::string name;
    int attr3 = 0;  // kept for the caller, not drawn
    std::string key;
    std::string text5, text6, text7;  // kept for the caller, not drawn
    int lineHeight = 20;              // pixels of one lane
    ColorRef color = kWhite;          // background of the row's resource cell
    std::int32_t attr10 = 0;          // kept for the caller, not drawn
    std::string fontName = "Arial";
    int fontSize = 90;  // tenths of a point
    bool bold = false;
    bool italic = false;
};

struct Marker {
    int style = MarkerNone;
    int attr = 0;  // kept for the caller, not drawn
    ColorRef color = 0;
    int sizePercent = 75;  // of the bar's height
    int attr2 = 0;         // kept for the caller, not drawn
};

// The 25 attributes that SetBar gives after the bar number, in that order.
struct Bar {
    std::string text;                //  2 label
    int heightPercent = 75;          //  3 of the lane height
    int topPercent = 0;              //  4 of the lane height
    ColorRef color = 0xC0C0C0;       //  5
    int hatch = HatchNone;           //  6
    int frame = FrameSolid;          //  7
    int attr8 = 0;                   //  8 kept, not drawn
    int attr9 = 0;                   //  9 kept, not drawn
    std::string text10;              // 10 kept, not drawn
    bool showLabel = true;           // 11
    ColorRef labelColor = 0;         // 12 (0: black, or white on a dark bar)
    std::string fontName = "Arial";  // 13
    int fontSize = 90;               // 14 tenths of a point
    bool bold = false;               // 15
    bool italic = false;             // 16
    Marker start;                    // 17 style, 18, 19 colour, 20 size, 21
    Marker end;                      // 22 style, 23, 24 colour, 25 size, 26
    int mark = 0;                    // SetBarMark
};

struct Block {
    int row = -1;
    LocalSeconds begin = 0;
    LocalSeconds end = 0;
    std::string duration;
    int bar = 0;
    int group = 0;  // the main block of this block; its own index for a main block
    std::array<std::string, 4> user;
    int mark = 0;

    LocalSeconds last() const { return end > begin ? end : begin; }
};

struct Tier {
    int unit = UnitDay;
    int format = 0;
};

struct TimeScale {
    Tier upper{UnitWeek, 6};
    Tier lower{UnitDay, 2};
    ColorRef color = 0xF0F0F0;
    LocalSeconds start = 0;
    LocalSeconds end = 0;
    bool hasCurrent = false;
    LocalSeconds current = 0;
};

// The most rows, blocks and bars a board may hold: far above what a planning
// board needs (every block has a bar of its own, besides the two fixed
// ones), and few enough to be allocated. Larger counts are refused.
inline constexpr int kMaxRows = 1'000'000;
inline constexpr int kMaxBlocks = 2'000'000;
inline constexpr int kMaxBars = kMaxBlocks + 2;

class SchedModel {
public:
    // What a change touched: only painting, or the geometry too.
    enum Change { Paint = 1, Geometry = 2 };
    using Listener = std::function<void(int changes)>;

    SchedModel();

    void setListener(Listener l) { m_listener = std::move(l); }

    // --- counts: raising adds items at the end, lowering drops them from the
    // end; a count is held to 0 (bars: 1) .. its maximum above
    int rowCount() const { return static_cast<int>(m_rows.size()); }
    int barCount() const { return static_cast<int>(m_bars.size()); }
    int blockCount() const { return static_cast<int>(m_blocks.size()); }
    // Rows dropped take their blocks off the board (their row becomes -1).
    void setRowCount(int n);
    // Blocks whose bar is dropped are drawn with bar 0. At least bar 0 stays.
    void setBarCount(int n);
    void setBlockCount(int n);
    int currentRow() const { return m_currentRow; }
    int currentBlock() const { return m_currentBlock; }

    // The two clear steps: rows and blocks go; then the bars go back to the
    // control's own bar 0. Time scale, dates, colours and headings stay.
    void clearBoard();
    void resetBoard();

    bool validRow(int r) const { return r >= 0 && r < rowCount(); }
    bool validBar(int b) const { return b >= 0 && b < barCount(); }
    bool validBlock(int b) const { return b >= 0 && b < blockCount(); }

    // --- rows
    const Row& row(int r) const { return m_rows[r]; }
    void setRow(int r, Row value);
    void setRowName(int r, std::string name);
    void setRowKey(int r, std::string key);
    void setRowHeight(int r, int height);

    // --- bars
    const Bar& bar(int b) const { return m_bars[b]; }
    // The bar a block is drawn with (bar 0 when its own is gone).
    const Bar& barOf(const Block& k) const { return validBar(k.bar) ? m_bars[k.bar] : m_bars[0]; }
    void setBar(int b, Bar value);
    Bar& editBar(int b);  // then call barChanged()
    void barChanged() { notify(Paint); }

    // --- blocks
    const Block& block(int k) const { return m_blocks[k]; }
    // Every attribute at once; the row must exist.
    void setTimeBlock(int k, int row, LocalSeconds begin, LocalSeconds end, std::string duration, int bar, int group,
                      std::array<std::string, 4> user);
    void setBlockRow(int k, int row);
    void setBlockBegin(int k, LocalSeconds t);
    void setBlockEnd(int k, LocalSeconds t);
    void setBlockBar(int k, int bar);
    void setBlockUser(int k, int which, std::string text);  // which 0..3
    void setBlockMark(int k, int mark);

    // A marked block, or one on a marked bar, is no longer planned in its row.
    bool isMarked(int k) const;
    // A block that belongs to another block (a progress block).
    bool isDependent(int k) const;
    bool isDraggable(int k) const { return validBlock(k) && !isMarked(k) && !isDependent(k); }

    // The blocks of a row in block order.
    const std::vector<int>& blocksOfRow(int r) const { return m_rowBlocks[r]; }
    // The first block of the row after block `start` in block order, -1 when
    // none; start -1 gives the row's first block.
    int nextBlock(int start, int row) const;
    // Blocks of the row that reach into [from, to), in order of begin.
    void blocksInRange(int row, LocalSeconds from, LocalSeconds to, std::vector<int>& out) const;

    // --- display mode and lanes
    int displayMode() const { return m_displayMode; }
    void setDisplayMode(int mode);
    // Lanes a row needs (1 on a single line) and the lane of a block.
    int laneCount(int row) const;
    int laneOf(int block) const;

    // --- time scale 0 and the rest
    const TimeScale& scale() const { return m_scale; }
    void setUpperTier(Tier t);
    void setLowerTier(Tier t);
    void setScaleColor(ColorRef c);
    void setScaleStart(LocalSeconds t);
    void setScaleEnd(LocalSeconds t);
    void setScaleCurrent(std::optional<LocalSeconds> t);
    // First and end of the range shown (end after start at all times).
    LocalSeconds rangeStart() const;
    LocalSeconds rangeEnd() const;

    const std::string& columnHeading(int index) const;
    void setColumnHeading(int index, std::string text);  // index >= 0

    ColorRef barAreaColor() const { return m_barAreaColor; }
    ColorRef resourceHeaderColor() const { return m_resourceHeaderColor; }
    ColorRef resourceViewColor() const { return m_resourceViewColor; }
    void setBarAreaColor(ColorRef c);
    void setResourceHeaderColor(ColorRef c);
    void setResourceViewColor(ColorRef c);

    bool redraw() const { return m_redraw; }
    void setRedraw(bool on);

    // First day of the week (0 Monday .. 6 Sunday) and drag snap in minutes,
    // as the ERP supplies them.
    int firstDayOfWeek() const;
    int snapMinutes() const;
    int erpValue1() const { return m_erpValue1; }
    std::int32_t erpValue2() const { return m_erpValue2; }
    void setErpValue1(int v);
    void setErpValue2(std::int32_t v);

private:
    void notify(int changes);
    void attach(int k);
    void detach(int k);
    void touchRow(int r);
    void ensureSorted(int r) const;
    void ensureLanes(int r) const;

    std::vector<Row> m_rows;
    // Bars and blocks grow one by one while a board is filled; in pieces,
    // growing never moves what is there into fresh memory again.
    std::deque<Bar> m_bars;
    std::deque<Block> m_blocks;
    std::vector<std::vector<int>> m_rowBlocks;  // by block index

    // Per row, rebuilt when the row changed: blocks by begin, the longest
    // block, and the lanes.
    struct RowCache {
        bool sortedValid = false;
        bool lanesValid = false;
        std::vector<int> byBegin;
        LocalSeconds longest = 0;
        int lanes = 1;
    };
    mutable std::vector<RowCache> m_rowCache;
    mutable std::vector<int> m_lane;  // per block

    int m_currentRow = -1;
    int m_currentBlock = -1;
    int m_displayMode = kDisplaySingleLine;
    TimeScale m_scale;
    std::vector<std::string> m_headings;
    ColorRef m_barAreaColor = kWhite;
    ColorRef m_resourceHeaderColor = 0xE0E0E0;
    ColorRef m_resourceViewColor = kWhite;
    bool m_redraw = true;
    int m_erpValue1 = 0;
    std::int32_t m_erpValue2 = 15;
    Listener m_listener;
};

}  // namespace sched

/*
 * Holds the rows, bars, blocks and time scale of the board and tells one listener about changes.
 * Each row has a list of its block numbers, kept ascending by attach and detach; the order by
 * begin and the lanes are derived from it only when a query needs them. A change to a block's row
 * or times first marks the caches of the rows concerned as invalid, then notifies. Row, bar and
 * block setters subscript directly, so callers must check the numbers beforehand.
 */
#include "platform/sched/schedmodel.h"

#include <algorithm>

namespace sched {

namespace {
const std::string kEmpty;
constexpr LocalSeconds kDefaultRange = 28 * kDay;
}  // namespace

SchedModel::SchedModel() : m_bars(1), m_headings(2) {}

// Setters call this last, so a listener that reads the model at once sees the finished change.
void SchedModel::notify(int changes)
{
    if (m_listener)
        m_listener(changes);
}

// --- counts ----------------------------------------------------------------

void SchedModel::setRowCount(int n)
{
    n = std::clamp(n, 0, kMaxRows);
    const int old = rowCount();
    if (n == old)
        return;
    if (n < old) {
        // Blocks of a removed row stay on the board without a row. This has to run before the
        // lists are resized away: going from 5 rows to 3, the blocks of rows 3 and 4 get row -1.
        for (int r = n; r < old; ++r) {
            for (int k : m_rowBlocks[r])
                m_blocks[k].row = -1;
        }
    }
    m_rows.resize(n);
    m_rowBlocks.resize(n);
    m_rowCache.resize(n);
    if (n > old) {
        // Only new rows take this colour; setResourceViewColor leaves existing rows alone.
        for (int r = old; r < n; ++r)
            m_rows[r].color = m_resourceViewColor;
        m_currentRow = n - 1;
    } else if (m_currentRow >= n) {
        // With no rows left this gives -1, the same as after clearBoard.
        m_currentRow = n - 1;
    }
    notify(Geometry);
}

void SchedModel::setBarCount(int n)
{
    // At least one bar remains. Blocks keep their bar number even if that bar is dropped, so code
    // that looks up a block's bar must ask validBar first.
    n = std::clamp(n, 1, kMaxBars);
    m_bars.resize(n);
    notify(Paint);
}

void SchedModel::setBlockCount(int n)
{
    n = std::clamp(n, 0, kMaxBlocks);
    const int old = blockCount();
    if (n == old)
        return;
    if (n < old) {
        // detach reads the block's row, so it has to run while the block still exists.
        for (int k = n; k < old; ++k)
            detach(k);
        m_blocks.resize(n);
        m_lane.resize(n);
        if (m_currentBlock >= n)
            m_currentBlock = n - 1;
    } else {
        m_blocks.resize(n);
        m_lane.resize(n, 0);
        // A block that is its own group counts as a main block in isDependent.
        for (int k = old; k < n; ++k)
            m_blocks[k].group = k;
        m_currentBlock = n - 1;
    }
    notify(Geometry);
}

void SchedModel::clearBoard()
{
    m_blocks.clear();
    m_lane.clear();
    m_rows.clear();
    m_rowBlocks.clear();
    m_rowCache.clear();
    m_currentRow = -1;
    m_currentBlock = -1;
    notify(Geometry);
}

void SchedModel::resetBoard()
{
    m_bars.assign(1, Bar{});
    notify(Geometry);
}

// --- rows ------------------------------------------------------------------

void SchedModel::setRow(int r, Row value)
{
    value.lineHeight = std::clamp(value.lineHeight, 1, 32767);
    m_rows[r] = std::move(value);
    notify(Geometry);
}

void SchedModel::setRowName(int r, std::string name)
{
    m_rows[r].name = std::move(name);
    notify(Paint);
}

void SchedModel::setRowKey(int r, std::string key)
{
    m_rows[r].key = std::move(key);
    notify(Paint);
}

void SchedModel::setRowHeight(int r, int height)
{
    m_rows[r].lineHeight = std::clamp(height, 1, 32767);
    notify(Geometry);
}

// --- bars ------------------------------------------------------------------

void SchedModel::setBar(int b, Bar value)
{
    m_bars[b] = std::move(value);
    notify(Paint);
}

// Sends no notice; the caller has to call barChanged after writing. The reference doesn't outlast
// a change of the bar count.
Bar& SchedModel::editBar(int b)
{
    return m_bars[b];
}

// --- blocks ----------------------------------------------------------------

void SchedModel::attach(int k)
{
    const int r = m_blocks[k].row;
    if (!validRow(r))
        return;
    auto& list = m_rowBlocks[r];
    // Keeps the list ascending, which the binary searches in detach and nextBlock rely on: 7 goes
    // into 2, 5, 9 before the 9.
    list.insert(std::upper_bound(list.begin(), list.end(), k), k);
    touchRow(r);
}

// Finds the list through the block's current row, so it must be called before that row is changed.
void SchedModel::detach(int k)
{
    const int r = m_blocks[k].row;
    if (!validRow(r))
        return;
    auto& list = m_rowBlocks[r];
    const auto it = std::lower_bound(list.begin(), list.end(), k);
    if (it != list.end() && *it == k)
        list.erase(it);
    touchRow(r);
}

void SchedModel::touchRow(int r)
{
    if (!validRow(r))
        return;
    m_rowCache[r].sortedValid = false;
    m_rowCache[r].lanesValid = false;
}

void SchedModel::setTimeBlock(int k, int row, LocalSeconds begin, LocalSeconds end, std::string duration, int bar,
                              int group, std::array<std::string, 4> user)
{
    Block& b = m_blocks[k];
    // The order matters: detach needs the old row and attach the new one.
    if (b.row != row) {
        detach(k);
        b.row = row;
        attach(k);
    } else {
        // The list stays the same, but new times or a new group can change the order and the
        // lanes. The fields may be set afterwards, since the caches are rebuilt only at the next
        // query.
        touchRow(row);
    }
    b.begin = begin;
    b.end = end;
    b.duration = std::move(duration);
    b.bar = bar;
    b.group = group;
    b.user = std::move(user);
    notify(Geometry);
}

void SchedModel::setBlockRow(int k, int row)
{
    Block& b = m_blocks[k];
    if (b.row == row)
        return;
    detach(k);
    b.row = row;
    attach(k);
    notify(Geometry);
}

void SchedModel::setBlockBegin(int k, LocalSeconds t)
{
    m_blocks[k].begin = t;
    touchRow(m_blocks[k].row);
    notify(Geometry);
}

void SchedModel::setBlockEnd(int k, LocalSeconds t)
{
    m_blocks[k].end = t;
    touchRow(m_blocks[k].row);
    notify(Geometry);
}

void SchedModel::setBlockBar(int k, int bar)
{
    m_blocks[k].bar = bar;
    notify(Paint);
}

void SchedModel::setBlockUser(int k, int which, std::string text)
{
    m_blocks[k].user[which] = std::move(text);
    if (which == 0)
        notify(Paint);  // the label of a bar without a text of its own
}

void SchedModel::setBlockMark(int k, int mark)
{
    m_blocks[k].mark = mark;
    notify(Paint);
}

bool SchedModel::isMarked(int k) const
{
    const Block& b = m_blocks[k];
    return b.mark != 0 || (validBar(b.bar) && m_bars[b.bar].mark != 0);
}

// With 10 blocks, block 4 depends on another for group 2, but not for group 4, which is itself,
// nor for group 99, which doesn't exist.
bool SchedModel::isDependent(int k) const
{
    const int g = m_blocks[k].group;
    return g != k && validBlock(g);
}

int SchedModel::nextBlock(int start, int row) const
{
    const auto& list = m_rowBlocks[row];
    const auto it = std::upper_bound(list.begin(), list.end(), start);
    return it == list.end() ? -1 : *it;
}

void SchedModel::ensureSorted(int r) const
{
    RowCache& c = m_rowCache[r];
    if (c.sortedValid)
        return;
    c.byBegin = m_rowBlocks[r];
    // The source is ascending by number and the sort is stable, so blocks with equal begins stay
    // in number order.
    std::stable_sort(c.byBegin.begin(), c.byBegin.end(),
                     [this](int a, int b) { return m_blocks[a].begin < m_blocks[b].begin; });
    // The longest span in the row tells blocksInRange how far back it must start looking.
    c.longest = 0;
    for (int k : c.byBegin)
        c.longest = std::max(c.longest, m_blocks[k].last() - m_blocks[k].begin);
    c.sortedValid = true;
}

void SchedModel::blocksInRange(int row, LocalSeconds from, LocalSeconds to, std::vector<int>& out) const
{
    out.clear();
    if (!validRow(row))
        return;
    ensureSorted(row);
    const RowCache& c = m_rowCache[row];
    // No block that begins before from - longest can reach into the range.
    const LocalSeconds lowest = from - c.longest;
    // With from at 10000 and a longest span of 3600, the search starts at 6400: a block that
    // begins at 6000 is over by 9600.
    auto it = std::lower_bound(c.byBegin.begin(), c.byBegin.end(), lowest,
                               [this](int k, LocalSeconds t) { return m_blocks[k].begin < t; });
    for (; it != c.byBegin.end(); ++it) {
        const Block& b = m_blocks[*it];
        if (b.begin >= to)
            break;
        // Short blocks after the starting point may still end too early. A block that ends exactly
        // at from is included, one that begins exactly at to is not.
        if (b.last() >= from)
            out.push_back(*it);
    }
}

// --- lanes -----------------------------------------------------------------

void SchedModel::setDisplayMode(int mode)
{
    if (mode == m_displayMode)
        return;
    // The lane caches stay valid, as they don't depend on the mode; laneCount and laneOf just
    // ignore them outside lane mode.
    m_displayMode = mode;
    notify(Geometry);
}

void SchedModel::ensureLanes(int r) const
{
    RowCache& c = m_rowCache[r];
    if (c.lanesValid)
        return;
    ensureSorted(r);
    // Main blocks first, each in the lowest lane whose last block has ended
    // by its begin; a block of another block shares that block's lane.
    std::vector<LocalSeconds> laneEnd;
    std::vector<int> dependents;
    for (int k : c.byBegin) {
        // A dependent block may begin before its main block, so it waits until the main blocks
        // have their lanes. If the main block is in another row, the block gets a lane of its own
        // here.
        if (isDependent(k) && m_blocks[m_blocks[k].group].row == r) {
            dependents.push_back(k);
            continue;
        }
        const Block& b = m_blocks[k];
        int lane = 0;
        // A lane is free again at the very moment its last block ends: blocks from 8 to 10, 9 to
        // 11 and 10 to 12 get lanes 0, 1 and 0.
        while (lane < static_cast<int>(laneEnd.size()) && laneEnd[lane] > b.begin)
            ++lane;
        if (lane == static_cast<int>(laneEnd.size()))
            laneEnd.push_back(b.last());
        else
            laneEnd[lane] = b.last();
        m_lane[k] = lane;
    }
    for (int k : dependents)
        m_lane[k] = m_lane[m_blocks[k].group];
    // An empty row still counts one lane.
    c.lanes = std::max<int>(1, static_cast<int>(laneEnd.size()));
    c.lanesValid = true;
}

int SchedModel::laneCount(int row) const
{
    if (m_displayMode != kDisplayLanes || !validRow(row))
        return 1;
    ensureLanes(row);
    return m_rowCache[row].lanes;
}

int SchedModel::laneOf(int k) const
{
    const int r = m_blocks[k].row;
    if (m_displayMode != kDisplayLanes || !validRow(r))
        return 0;
    ensureLanes(r);
    return m_lane[k];
}

// --- time scale and the rest -----------------------------------------------

void SchedModel::setUpperTier(Tier t)
{
    m_scale.upper = t;
    notify(Geometry);
}

void SchedModel::setLowerTier(Tier t)
{
    m_scale.lower = t;
    notify(Geometry);
}

void SchedModel::setScaleColor(ColorRef c)
{
    m_scale.color = c;
    notify(Paint);
}

void SchedModel::setScaleStart(LocalSeconds t)
{
    m_scale.start = t;
    notify(Geometry);
}

void SchedModel::setScaleEnd(LocalSeconds t)
{
    m_scale.end = t;
    notify(Geometry);
}

void SchedModel::setScaleCurrent(std::optional<LocalSeconds> t)
{
    m_scale.hasCurrent = t.has_value();
    // The 0 is only a filler, so readers have to test hasCurrent first.
    m_scale.current = t.value_or(0);
    notify(Paint);
}

LocalSeconds SchedModel::rangeStart() const
{
    return m_scale.start;
}

// The result is always later than the start: an end at or before it is replaced by 28 days after
// the start.
LocalSeconds SchedModel::rangeEnd() const
{
    return m_scale.end > m_scale.start ? m_scale.end : m_scale.start + kDefaultRange;
}

const std::string& SchedModel::columnHeading(int index) const
{
    return index >= 0 && index < static_cast<int>(m_headings.size()) ? m_headings[index] : kEmpty;
}

void SchedModel::setColumnHeading(int index, std::string text)
{
    // Gaps are filled with empty headings: writing index 5 to a list of two makes it six long. A
    // negative index must be kept out by the caller.
    if (index >= static_cast<int>(m_headings.size()))
        m_headings.resize(index + 1);
    m_headings[index] = std::move(text);
    notify(Geometry);
}

void SchedModel::setBarAreaColor(ColorRef c)
{
    m_barAreaColor = c;
    notify(Paint);
}

void SchedModel::setResourceHeaderColor(ColorRef c)
{
    m_resourceHeaderColor = c;
    notify(Paint);
}

void SchedModel::setResourceViewColor(ColorRef c)
{
    m_resourceViewColor = c;
    notify(Paint);
}

// Other setters go on notifying while this is off; the flag is only stored here for others to
// read.
void SchedModel::setRedraw(bool on)
{
    if (on == m_redraw)
        return;
    m_redraw = on;
    notify(Geometry);
}

int SchedModel::firstDayOfWeek() const
{
    return m_erpValue1 >= 0 && m_erpValue1 <= 6 ? m_erpValue1 : 0;
}

// Gives 1 to 10080 minutes, a week at most: 0 becomes 1 and 20000 becomes 10080, while the stored
// value stays as written.
int SchedModel::snapMinutes() const
{
    if (m_erpValue2 <= 0)
        return 1;
    return static_cast<int>(std::min<std::int32_t>(m_erpValue2, 7 * 24 * 60));
}

void SchedModel::setErpValue1(int v)
{
    m_erpValue1 = v;
    notify(Geometry);
}

// No notice is needed for the snapping, as snapMinutes reads the value afresh on each call.
void SchedModel::setErpValue2(std::int32_t v)
{
    m_erpValue2 = v;
}

}  // namespace sched

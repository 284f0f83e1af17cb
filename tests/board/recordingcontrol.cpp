/*
 * Answers dispatch calls from a small in-memory board of rows, bars and blocks, and keeps a log
 * that tests can compare. Invoke copies its arguments and goes through InvokeRef, which logs the
 * call, applies any failure set with failOn, lets run act on the model and converts the result to
 * the type asked for. Errors inside run travel as ComError and leave InvokeRef as an HRESULT.
 * IsRead sets the log's read flag and also picks the read or write branch in run, so the id tables
 * and the switch have to agree.
 */
#include "recordingcontrol.h"

#include "model/conversions.h"

#include <algorithm>
#include <set>

using com::Args;
using com::Variant;

namespace boardtest {

namespace {

const std::map<com::DISPID, std::string>& Names()
{
    // Listing an id of 123 or above here also makes it an accepted indexed property, because
    // IsIndexed looks it up. An id missing from the table is logged as its number.
    static const std::map<com::DISPID, std::string> names = {
        {20, "PrintEnable"},
        {28, "Redraw"},
        {35, "BarCount"},
        {37, "ResourceHeaderColor"},
        {48, "RowCount"},
        {51, "ResourceViewColor"},
        {59, "ResetBoard"},
        {60, "CurrentRow"},
        {61, "DisplayMode"},
        {69, "BlockCount"},
        {82, "ClearBoard"},
        {84, "CurrentBlock"},
        {87, "BarAreaColor"},
        {101, "PrintAction"},
        {109, "SetRow"},
        {110, "SetTimeBlock"},
        {111, "SetBar"},
        {112, "GetNextBlock"},
        {115, "HitTestRow"},
        {119, "HitTestBlock"},
        {123, "TimeScaleColor"},
        {131, "UpperTierUnit"},
        {139, "UpperTierFormat"},
        {141, "LowerTierUnit"},
        {149, "LowerTierFormat"},
        {154, "TimeScaleStart"},
        {155, "TimeScaleEnd"},
        {156, "TimeScaleCurrent"},
        {160, "BarColor"},
        {172, "BarStartMarker"},
        {174, "BarStartMarkerColor"},
        {177, "BarEndMarker"},
        {179, "BarEndMarkerColor"},
        {182, "BarMark"},
        {186, "ColumnHeading"},
        {193, "RowName"},
        {195, "RowKey"},
        {199, "RowHeight"},
        {218, "BlockRow"},
        {219, "BlockBegin"},
        {220, "BlockEnd"},
        {222, "BlockBar"},
        {224, "BlockUser1"},
        {225, "BlockUser2"},
        {226, "BlockUser3"},
        {227, "BlockUser4"},
        {228, "BlockMark"},
        {230, "ErpStartValue1"},
        {235, "ErpStartValue2"},
    };
    return names;
}

// Properties without an index: no argument reads, one argument writes. Ids with their own case in
// run, such as 48, are listed too because IsRead depends on this set.
const std::set<com::DISPID> kScalars = {20, 28, 35, 37, 48, 51, 60, 61, 69, 84, 87, 101, 230, 235};
const std::set<com::DISPID> kQueries = {112, 115, 119};

bool IsIndexed(com::DISPID id)
{
    return id >= 123 && Names().count(id) && !kQueries.count(id);
}

bool IsRead(com::DISPID id, std::size_t argc)
{
    if (kQueries.count(id))
        return true;
    if (kScalars.count(id))
        return argc == 0;
    // An index alone reads; an index and a value write. RowHeight with (2) is a read, with (2, 30)
    // a write.
    return IsIndexed(id) && argc == 1;
}

[[noreturn]] void Invalid()
{
    throw com::ComError(com::E_INVALIDARG);
}

int Int(const Variant& v)
{
    return v.coercedTo(com::VT_I4).i4();
}

const std::string& Time(const Variant& v)
{
    // The parsed time only proves that the text reads. The caller's text is what gets stored, so a
    // test sees the spelling the board sent.
    time32_t t = 0;
    if (!TimeFromText(v.bstr(), &t))
        Invalid();
    return v.bstr();
}

Variant Default(com::VARTYPE vt)
{
    // A property that was never written reads as zero, false or an empty string of the requested
    // type.
    switch (vt) {
    case com::VT_I2: return Variant::I2(0);
    case com::VT_I4: return Variant::I4(0);
    case com::VT_BOOL: return Variant::Bool(false);
    case com::VT_BSTR: return Variant::BStr("");
    default: return Variant();
    }
}

}  // namespace

std::string RecordingControl::NameOf(com::DISPID id)
{
    const auto it = Names().find(id);
    return it != Names().end() ? it->second : std::to_string(id);
}

com::ULONG RecordingControl::Release()
{
    // The new count is kept in a local because m_refs is gone once the object has deleted itself.
    const com::ULONG left = --m_refs;
    if (left == 0)
        delete this;
    return left;
}

com::HRESULT RecordingControl::QueryInterface(com::Iid, void** out)
{
    if (!out)
        return com::E_POINTER;
    // Every interface id gets the same IDispatch pointer, and the caller owns the reference added
    // here.
    AddRef();
    *out = static_cast<com::IDispatch*>(this);
    return com::S_OK;
}

com::HRESULT RecordingControl::Invoke(com::DISPID id, const Args& args, com::VARTYPE resultType, Variant* result)
{
    // The copy takes the block number HitTestBlock writes back, so the caller's arguments stay as
    // they were.
    Args copy = args;
    return InvokeRef(id, copy, resultType, result);
}

com::HRESULT RecordingControl::InvokeRef(com::DISPID id, Args& args, com::VARTYPE resultType, Variant* result)
{
    std::string text = NameOf(id) + "(";
    for (std::size_t i = 0; i < args.size(); ++i)
        text += (i ? ", " : "") + com::Describe(args[i]);
    // Logged before anything can fail, so calls() also holds failed calls, with the arguments as
    // they were passed in.
    m_log.push_back({id, IsRead(id, args.size()), text + ")"});

    // The counter is tested before it drops: with after = 2, two calls pass and the third and
    // later ones fail. A failed call returns before run, so the model does not change.
    if (const auto f = m_failures.find(id); f != m_failures.end() && f->second.after-- <= 0)
        return f->second.hr;
    try {
        Variant value = run(id, args, &args);
        // VT_EMPTY means no particular type was asked for, so the value stays unconverted. The
        // conversion sits inside the try so that a ComError from it also becomes an HRESULT.
        if (resultType != com::VT_EMPTY)
            value = value.isEmpty() ? Default(resultType) : value.coercedTo(resultType);
        if (result)
            *result = std::move(value);
        return com::S_OK;
    } catch (const com::ComError& e) {
        return e.hr();
    }
}

std::vector<std::string> RecordingControl::calls() const
{
    std::vector<std::string> out;
    for (const Logged& l : m_log)
        out.push_back(l.text);
    return out;
}

std::vector<std::string> RecordingControl::writes() const
{
    std::vector<std::string> out;
    for (const Logged& l : m_log) {
        if (!l.read)
            out.push_back(l.text);
    }
    return out;
}

std::vector<std::string> RecordingControl::callsOf(const std::string& name) const
{
    std::vector<std::string> out;
    for (const Logged& l : m_log) {
        // Comparing the bracket as well keeps BarStartMarker from matching BarStartMarkerColor.
        if (l.text.compare(0, name.size() + 1, name + "(") == 0)
            out.push_back(l.text);
    }
    return out;
}

std::string RecordingControl::barAttribute(int bar, int n) const
{
    if (bar < 0 || bar >= static_cast<int>(bars.size()))
        return "";
    const Args& a = bars[static_cast<std::size_t>(bar)].attributes;
    // Attributes count from 1, so attribute 26 is at index 25. A bar without attributes gives ""
    // for every n.
    if (n < 1 || n > static_cast<int>(a.size()))
        return "";
    return com::Describe(a[static_cast<std::size_t>(n - 1)]);
}

Variant RecordingControl::run(com::DISPID id, const Args& args, Args* refs)
{
    auto row = [this](const Variant& v) {
        const int r = Int(v);
        if (r < 0 || r >= static_cast<int>(rows.size()))
            Invalid();
        return static_cast<std::size_t>(r);
    };
    auto block = [this](const Variant& v) {
        const int k = Int(v);
        if (k < 0 || k >= static_cast<int>(blocks.size()))
            Invalid();
        return static_cast<std::size_t>(k);
    };
    auto bar = [this](const Variant& v) {
        const int b = Int(v);
        if (b < 0 || b >= static_cast<int>(bars.size()))
            Invalid();
        return static_cast<std::size_t>(b);
    };
    auto count = [](const Variant& v) {
        const int n = Int(v);
        if (n < 0)
            Invalid();
        return static_cast<std::size_t>(n);
    };
    const bool read = IsRead(id, args.size());

    switch (id) {
    case 48:  // RowCount
        if (read)
            return Variant::I4(static_cast<int>(rows.size()));
        // Growing makes the last new row current: from 3 rows to 5, currentRow becomes 4. An equal
        // or smaller count leaves currentRow alone.
        if (const std::size_t n = count(args[0]); n > rows.size()) {
            rows.resize(n);
            currentRow = static_cast<int>(n) - 1;
        } else {
            rows.resize(n);
        }
        return {};
    case 69:  // BlockCount
        if (read)
            return Variant::I4(static_cast<int>(blocks.size()));
        if (const std::size_t n = count(args[0]); n > blocks.size()) {
            // New blocks start with row -1, so GetNextBlock does not find them until they are
            // given a row.
            blocks.resize(n);
            currentBlock = static_cast<int>(n) - 1;
        } else {
            blocks.resize(n);
        }
        return {};
    case 35:  // BarCount
        if (read)
            return Variant::I4(static_cast<int>(bars.size()));
        // Bar 0 always exists; a count of 0 still leaves one bar.
        bars.resize(std::max<std::size_t>(1, count(args[0])));
        return {};
    case 60: return Variant::I4(currentRow);
    case 84: return Variant::I4(currentBlock);
    case 82:  // ClearBoard
        // Bars outlast ClearBoard; ResetBoard is what takes them back to a single default one.
        rows.clear();
        blocks.clear();
        return {};
    case 59:  // ResetBoard
        bars.assign(1, Bar{});
        return {};
    case 109: {  // SetRow
        Row& r = rows[row(args[0])];
        r.name = args[1].bstr();
        r.key = args[3].bstr();
        r.height = Int(args[7]);
        return Variant::I4(0);
    }
    case 110: {  // SetTimeBlock
        Block& k = blocks[block(args[0])];
        // These two calls only check: an unknown row or bar is rejected before the block is
        // touched.
        row(args[1]);
        bar(args[5]);
        k.row = Int(args[1]);
        k.begin = Time(args[2]);
        k.end = Time(args[3]);
        k.bar = Int(args[5]);
        k.group = Int(args[6]);
        for (int u = 0; u < 4; ++u)
            k.user[static_cast<std::size_t>(u)] = args[static_cast<std::size_t>(7 + u)].bstr();
        return Variant::I4(0);
    }
    case 111: {  // SetBar
        if (args.size() != 26)
            throw com::ComError(com::DISP_E_BADPARAMCOUNT);
        Bar& b = bars[bar(args[0])];
        b.attributes = args;
        return Variant::I4(0);
    }
    case 112: {  // GetNextBlock
        const int start = Int(args[0]);
        const int r = static_cast<int>(row(args[1]));
        // The search starts after the given block, so -1 begins at block 0 and passing each result
        // back in walks the row until -1 comes out.
        for (std::size_t k = static_cast<std::size_t>(std::max(start + 1, 0)); k < blocks.size(); ++k) {
            if (blocks[k].row == r)
                return Variant::I4(static_cast<int>(k));
        }
        return Variant::I4(-1);
    }
    case 115: return Variant::I4(hitRow);
    case 119:
        if (hitBlock < 0)
            return Variant::I4(0);
        // The block number goes back through the third argument; the return value only tells
        // whether something was hit.
        if (refs)
            (*refs)[2] = Variant::I4(hitBlock);
        return Variant::I4(1);
    case 160:
    case 172:
    case 174:
    case 177:
    case 179: {  // bar attributes 5, 17, 19, 22, 24
        const std::size_t n = id == 160 ? 5 : id == 172 ? 17 : id == 174 ? 19 : id == 177 ? 22 : 24;
        Bar& b = bars[bar(args[0])];
        // A bar that never went through SetBar has no attributes yet, so it gets 26 empty ones
        // before one is read or written. BarStartMarker, for example, is attribute 17 at index 16.
        if (b.attributes.size() < n)
            b.attributes.resize(26);
        if (read)
            return b.attributes[n - 1];
        b.attributes[n - 1] = args[1];
        return {};
    }
    case 182: {  // BarMark
        Bar& b = bars[bar(args[0])];
        if (read)
            return Variant::I4(b.mark);
        b.mark = Int(args[1]);
        return {};
    }
    case 193: return Variant::BStr(rows[row(args[0])].name);
    case 195: return Variant::BStr(rows[row(args[0])].key);
    case 199:
        if (read)
            return Variant::I4(rows[row(args[0])].height);
        rows[row(args[0])].height = Int(args[1]);
        return {};
    case 218:
        if (read)
            return Variant::I4(blocks[block(args[0])].row);
        // The row is checked first, so a block cannot be moved to a row that does not exist.
        blocks[block(args[0])].row = static_cast<int>(row(args[1]));
        return {};
    case 219:
        if (read)
            return Variant::BStr(blocks[block(args[0])].begin);
        blocks[block(args[0])].begin = Time(args[1]);
        return {};
    case 220:
        if (read)
            return Variant::BStr(blocks[block(args[0])].end);
        blocks[block(args[0])].end = Time(args[1]);
        return {};
    case 222: return Variant::I4(blocks[block(args[0])].bar);
    case 224:
    case 225:
    case 226:
    case 227: {
        // Ids 224 to 227 map to user[0] to user[3].
        std::string& user = blocks[block(args[0])].user[static_cast<std::size_t>(id - 224)];
        if (read)
            return Variant::BStr(user);
        user = args[1].bstr();
        return {};
    }
    case 228:
        if (read)
            return Variant::I4(blocks[block(args[0])].mark);
        blocks[block(args[0])].mark = Int(args[1]);
        return {};
    default: break;
    }
    if (kScalars.count(id)) {
        // Looking the id up first keeps a read from adding an entry to the public map. The empty
        // result becomes the type's default in InvokeRef.
        if (read)
            return scalars.count(id) ? scalars[id] : Variant();
        scalars[id] = args[0];
        return {};
    }
    if (IsIndexed(id)) {
        // The index is part of the key, so values written for index 0 and index 1 of one property
        // stay apart.
        const std::pair<com::DISPID, int> key{id, Int(args[0])};
        if (read)
            return indexed.count(key) ? indexed[key] : Variant();
        indexed[key] = args[1];
        return {};
    }
    // An id that no table or case covers fails, so a call to an unknown member shows up as an
    // error.
    throw com::ComError(com::DISP_E_MEMBERNOTFOUND);
}

}  // namespace boardtest

/*
 * Answers calls on the scheduling control by looking them up in a table keyed by dispatch id and
 * number of arguments. The constructor fills the table once, so reading and writing a property are
 * two entries under one id. A call passes through run, which checks count and types before the
 * handler sees the arguments; the handler then checks ranges and calls the model or the view.
 * Handlers report bad values by throwing, and run turns each exception into an HRESULT. During
 * InvokeRef, m_refs points at the caller's arguments so that a handler can write one back.
 */
#include "platform/sched/scheddispatch.h"

#include <cstdint>

namespace sched {

using com::Args;
using com::Variant;

namespace {

// Ends the handler from any depth; run catches the exception and returns its code to the caller.
[[noreturn]] void Invalid()
{
    throw com::ComError(com::E_INVALIDARG);
}

// Widens VT_I2 to 32 bits, so handlers need not care which of the two integer types run let
// through.
int Int(const Variant& v)
{
    return v.coercedTo(com::VT_I4).i4();
}
bool Bool(const Variant& v)
{
    return v.boolean();
}
// The text belongs to the argument, so the reference is for use during the call only; what is to
// last has to be copied.
const std::string& Text(const Variant& v)
{
    return v.bstr();
}

// Text that ParseDateTime can't read ends the call here, before the handler has reached its model
// call.
LocalSeconds Time(const Variant& v)
{
    const auto t = ParseDateTime(Text(v));
    if (!t)
        Invalid();
    return *t;
}

// Keeps the low 24 bits and drops the top byte without an error: 0xFF123456 is stored as
// 0x00123456, and -1 as 0x00FFFFFF. A colour may therefore read back different from what was
// written.
ColorRef Color(const Variant& v)
{
    return static_cast<ColorRef>(Int(v)) & 0x00FFFFFFu;
}
// A colour that came in through Color has a zero top byte, so it never turns negative here.
Variant ColorValue(ColorRef c)
{
    return Variant::I4(static_cast<std::int32_t>(c));
}

// The model has a single time scale, so 0 is the one number accepted; the index exists only to fit
// the call's shape.
void RequireScale(const Variant& v)
{
    if (Int(v) != 0)
        Invalid();
}

// Refuses a unit that IsUnit doesn't know, since the model's tier setters store what they are
// given.
int UnitArg(const Variant& v)
{
    const int u = Int(v);
    if (!IsUnit(u))
        Invalid();
    return u;
}

}  // namespace

// The handlers capture this object and read m_model and m_view at call time, so the table is built
// once and stays usable when detach clears the pointers.
SchedDispatch::SchedDispatch(SchedModel* model, SchedView* view) : m_model(model), m_view(view)
{
    defineAll();
}

// The table stays in place. run looks at the model only after id, count and types, so a malformed
// call still gets its own error code and a well-formed one gets E_FAIL.
void SchedDispatch::detach()
{
    m_model = nullptr;
    m_view = nullptr;
}

// Registering the same id with the same number of parameters again replaces the earlier handler; a
// different number adds a second form of the call.
void SchedDispatch::define(com::DISPID id, std::vector<P> params, Handler h)
{
    // The size has to be taken before params is moved into the table entry.
    const int count = static_cast<int>(params.size());
    m_members[{id, count}] = Member{std::move(params), std::move(h)};
}

// With no argument list to write to, a handler finds m_refs null and can answer through the result
// only.
com::HRESULT SchedDispatch::Invoke(com::DISPID id, const Args& args, com::VARTYPE resultType, Variant* result)
{
    return run(id, args, nullptr, resultType, result);
}

// The same list goes in twice, once for reading and once for writing, so a value written back
// lands directly in the caller's arguments.
com::HRESULT SchedDispatch::InvokeRef(com::DISPID id, Args& args, com::VARTYPE resultType, Variant* result)
{
    return run(id, args, &args, resultType, result);
}

// The checks go from the id to the argument count, the types and the model, and the first that
// fails decides the code. Handlers rely on this: they index args without testing the size or the
// type.
com::HRESULT SchedDispatch::run(com::DISPID id, const Args& args, Args* refs, com::VARTYPE resultType, Variant* result)
{
    const auto it = m_members.find({id, static_cast<int>(args.size())});
    if (it == m_members.end()) {
        // The keys sort by id first, so this finds the id's smallest form, if it has one. RowName
        // (193) with three arguments finds the entry {193, 1} and reports a bad count; 194 lands
        // on {195, 1}, another id, and reports an unknown member.
        const auto any = m_members.lower_bound({id, 0});
        return any != m_members.end() && any->first.first == id ? com::DISP_E_BADPARAMCOUNT
                                                                : com::DISP_E_MEMBERNOTFOUND;
    }
    const Member& m = it->second;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const com::VARTYPE t = args[i].type();
        // Types must match as they are, with no conversion: a number sent as text is refused, and
        // so is an integer for a Boolean.
        const bool ok = m.params[i] == P::Int    ? (t == com::VT_I2 || t == com::VT_I4)
                        : m.params[i] == P::Bool ? t == com::VT_BOOL
                                                 : t == com::VT_BSTR;
        if (!ok)
            return com::DISP_E_TYPEMISMATCH;
    }
    if (!m_model)
        return com::E_FAIL;
    com::Ptr<SchedDispatch> self(this);  // alive while the handler runs
    // A handler can lead to another call on this object, for example through the model's listener.
    // The inner call gets its own m_refs, null under Invoke, and the outer one is put back
    // afterwards.
    Args* const outer = std::exchange(m_refs, refs);
    // Restores the outer pointer on every way out, exceptions included. It is declared after self
    // and so destroyed before it, while the object that holds m_refs is still alive.
    struct Restore {
        Args*& slot;
        Args* value;
        ~Restore() { slot = value; }
    } restore{m_refs, outer};
    try {
        // The handler has done its work before the result is converted. If the conversion fails,
        // the call returns an error and leaves result alone, but a change already made to the
        // model stays.
        Variant value = m.handler(args);
        // VT_EMPTY asks for no particular type and passes the handler's value on unconverted.
        if (resultType != com::VT_EMPTY)
            value = value.coercedTo(resultType);
        if (result)
            *result = std::move(value);
        return com::S_OK;
    } catch (const com::ComError& e) {
        return e.hr();
    } catch (const std::bad_alloc&) {
        return com::E_OUTOFMEMORY;
    } catch (...) {
        // No exception may leave through the dispatch interface, so whatever is left becomes a
        // general failure.
        return com::E_FAIL;
    }
}

// Fills the table through small helpers that live only during this function. What a stored handler
// needs from them, such as row or get, is therefore captured by value; only helpers that run here
// and are not stored capture by reference.
void SchedDispatch::defineAll()
{
    using namespace dispid;
    constexpr P I = P::Int, B = P::Bool, S = P::Text;

    // A scalar property: read with no argument, written with one.
    auto scalar = [this](com::DISPID id, P type, std::function<Variant()> get,
                         std::function<void(const Variant&)> put) {
        define(id, {}, [get](const Args&) { return get(); });
        // Without a put function the property has no one-argument form, so an attempt to write it
        // fails with DISP_E_BADPARAMCOUNT.
        if (put)
            define(id, {type}, [put](const Args& a) {
                put(a[0]);
                return Variant();
            });
    };
    // An indexed property: read with the index, written with index and value.
    auto indexed = [this](com::DISPID id, P type, std::function<Variant(const Variant&)> get,
                          std::function<void(const Variant&, const Variant&)> put) {
        // The index is always an integer; type describes only the value that follows it on a
        // write.
        define(id, {P::Int}, [get](const Args& a) { return get(a[0]); });
        define(id, {P::Int, type}, [put](const Args& a) {
            put(a[0], a[1]);
            return Variant();
        });
    };
    // Checks against the row count at the time of the call. The model subscripts with the result
    // unchecked, so row numbers from a caller have to pass through here, as bar and block numbers
    // do through the next two helpers.
    auto row = [this](const Variant& v) {
        const int r = Int(v);
        if (!m_model->validRow(r))
            Invalid();
        return r;
    };
    auto bar = [this](const Variant& v) {
        const int b = Int(v);
        if (!m_model->validBar(b))
            Invalid();
        return b;
    };
    auto block = [this](const Variant& v) {
        const int k = Int(v);
        if (!m_model->validBlock(k))
            Invalid();
        return k;
    };
    // A count from 0 to its maximum; a larger one would allocate for it.
    auto count = [](int max) {
        // Makes a checker for one maximum. The maximum itself is accepted and one more is refused;
        // the model alone would clamp the number silently instead of failing the call.
        return [max](const Variant& v) {
            const int n = Int(v);
            if (n < 0 || n > max)
                Invalid();
            return n;
        };
    };

    // --- scalar properties
    scalar(
        PrintEnable, B, [this] { return Variant::Bool(m_printEnable); },
        [this](const Variant& v) { m_printEnable = Bool(v); });
    scalar(
        Redraw, B, [this] { return Variant::Bool(m_model->redraw()); },
        [this](const Variant& v) { m_model->setRedraw(Bool(v)); });
    // A count of 0 passes the check, but the model keeps at least one bar, so the property then
    // reads back 1.
    scalar(
        BarCount, I, [this] { return Variant::I4(m_model->barCount()); },
        [this, count = count(kMaxBars)](const Variant& v) { m_model->setBarCount(count(v)); });
    scalar(
        ResourceHeaderColor, I, [this] { return ColorValue(m_model->resourceHeaderColor()); },
        [this](const Variant& v) { m_model->setResourceHeaderColor(Color(v)); });
    scalar(
        RowCount, I, [this] { return Variant::I4(m_model->rowCount()); },
        [this, count = count(kMaxRows)](const Variant& v) { m_model->setRowCount(count(v)); });
    scalar(
        ResourceViewColor, I, [this] { return ColorValue(m_model->resourceViewColor()); },
        [this](const Variant& v) { m_model->setResourceViewColor(Color(v)); });
    // Read-only: the model moves the current row itself, for example to the last row when rows are
    // added. CurrentBlock works the same way.
    scalar(
        CurrentRow, I, [this] { return Variant::I4(m_model->currentRow()); }, nullptr);
    scalar(
        DisplayMode, I, [this] { return Variant::I4(m_model->displayMode()); },
        [this](const Variant& v) {
            const int mode = Int(v);
            // The model stores whatever mode it is given, so unknown modes have to be stopped
            // here.
            if (mode != kDisplaySingleLine && mode != kDisplayLanes)
                Invalid();
            m_model->setDisplayMode(mode);
        });
    scalar(
        BlockCount, I, [this] { return Variant::I4(m_model->blockCount()); },
        [this, count = count(kMaxBlocks)](const Variant& v) { m_model->setBlockCount(count(v)); });
    scalar(
        CurrentBlock, I, [this] { return Variant::I4(m_model->currentBlock()); }, nullptr);
    scalar(
        BarAreaColor, I, [this] { return ColorValue(m_model->barAreaColor()); },
        [this](const Variant& v) { m_model->setBarAreaColor(Color(v)); });
    scalar(
        PrintAction, I, [this] { return Variant::I4(m_printAction); },
        [this](const Variant& v) {
            // The value is kept even if nothing gets printed, so it reads back as written.
            // Printing needs the value 1, a view, and PrintEnable set to true beforehand, as it
            // starts out false.
            m_printAction = Int(v);
            if (m_printAction == 1 && m_printEnable && m_view)
                m_view->printBoard();
        });
    // Takes any integer and reads it back unchanged; firstDayOfWeek and snapMinutes bring the two
    // values into range when they are used.
    scalar(
        ErpStartValue1, I, [this] { return Variant::I4(m_model->erpValue1()); },
        [this](const Variant& v) { m_model->setErpValue1(Int(v)); });
    scalar(
        ErpStartValue2, I, [this] { return Variant::I4(m_model->erpValue2()); },
        [this](const Variant& v) { m_model->setErpValue2(Int(v)); });

    // --- methods
    define(ResetBoard, {}, [this](const Args&) {
        // Resets the bars only; rows and blocks go with ClearBoard, which in turn leaves the bars.
        m_model->resetBoard();
        return Variant();
    });
    define(ClearBoard, {}, [this](const Args&) {
        m_model->clearBoard();
        return Variant();
    });
    // Builds a complete row before storing it, so a bad argument leaves the old row untouched. All
    // fields are replaced, while the blocks in the row stay.
    define(SetRow, {I, S, I, S, S, S, S, I, I, I, S, I, B, B}, [this, row](const Args& a) {
        const int r = row(a[0]);
        Row v;
        v.name = Text(a[1]);
        v.attr3 = Int(a[2]);
        v.key = Text(a[3]);
        v.text5 = Text(a[4]);
        v.text6 = Text(a[5]);
        v.text7 = Text(a[6]);
        v.lineHeight = Int(a[7]);
        if (v.lineHeight < 1)
            Invalid();
        v.color = Color(a[8]);
        v.attr10 = Int(a[9]);
        v.fontName = Text(a[10]);
        v.fontSize = Int(a[11]);
        v.bold = Bool(a[12]);
        v.italic = Bool(a[13]);
        m_model->setRow(r, std::move(v));
        return Variant::I4(0);
    });
    // Converts the indexes and times first and makes a single model call, so a bad one changes
    // nothing. The duration text is stored without being parsed, and the group number goes in
    // unchecked because isDependent ignores one that names no block.
    define(SetTimeBlock, {I, I, S, S, S, I, I, S, S, S, S}, [this, row, block, bar](const Args& a) {
        const int k = block(a[0]);
        const int r = row(a[1]);
        const LocalSeconds begin = Time(a[2]);
        const LocalSeconds end = Time(a[3]);
        const int b = bar(a[5]);
        m_model->setTimeBlock(k, r, begin, end, Text(a[4]), b, Int(a[6]),
                              {Text(a[7]), Text(a[8]), Text(a[9]), Text(a[10])});
        return Variant::I4(0);
    });
    // Takes 26 arguments: the bar, fifteen values for its look, then five for each marker, 16 to
    // 20 for the start and 21 to 25 for the end.
    define(SetBar, {I, S, I, I, I, I, I, I, I, S, B, I, S, I, B, B, I, I, I, I, I, I, I, I, I, I},
           [this, bar](const Args& a) {
               const int b = bar(a[0]);
               Bar v;
               v.text = Text(a[1]);
               v.heightPercent = Int(a[2]);
               v.topPercent = Int(a[3]);
               v.color = Color(a[4]);
               v.hatch = Int(a[5]);
               v.frame = Int(a[6]);
               v.attr8 = Int(a[7]);
               v.attr9 = Int(a[8]);
               v.text10 = Text(a[9]);
               v.showLabel = Bool(a[10]);
               v.labelColor = Color(a[11]);
               v.fontName = Text(a[12]);
               v.fontSize = Int(a[13]);
               v.bold = Bool(a[14]);
               v.italic = Bool(a[15]);
               v.start = Marker{Int(a[16]), Int(a[17]), Color(a[18]), Int(a[19]), Int(a[20])};
               v.end = Marker{Int(a[21]), Int(a[22]), Color(a[23]), Int(a[24]), Int(a[25])};
               // The mark has no argument here. As setBar replaces the whole bar, it has to be
               // carried over or every SetBar call would clear it.
               v.mark = m_model->bar(b).mark;
               m_model->setBar(b, std::move(v));
               return Variant::I4(0);
           });
    // The start block isn't checked, because it need not exist: -1 gives the row's first block. In
    // a row with blocks 2, 5 and 9, the calls -1, 2, 5 and 9 return 2, 5, 9 and -1.
    define(GetNextBlock, {I, I}, [this, row](const Args& a) {
        const int r = row(a[1]);
        return Variant::I4(m_model->nextBlock(Int(a[0]), r));
    });
    define(HitTestRow, {I, I},
           [this](const Args& a) { return Variant::I4(m_view ? m_view->hitTestRow(Int(a[0]), Int(a[1])) : -1); });
    // Returns 1 or 0 for hit or miss; the block number itself goes into the third argument. On a
    // miss that argument keeps its value.
    define(HitTestBlock, {I, I, I}, [this](const Args& a) {
        const int k = m_view ? m_view->hitTestBlock(Int(a[0]), Int(a[1])) : -1;
        if (k < 0)
            return Variant::I4(0);
        // Under Invoke there is nothing to write to, so the caller learns only that a block was
        // hit.
        if (m_refs) {
            Variant& out = (*m_refs)[2];
            // Keeps the caller's 16-bit type as long as the number fits: 32767 goes back as VT_I2,
            // 32768 as VT_I4.
            out =
                out.type() == com::VT_I2 && k <= INT16_MAX ? Variant::I2(static_cast<std::int16_t>(k)) : Variant::I4(k);
        }
        return Variant::I4(1);
    });

    // --- time scale 0
    indexed(
        TimeScaleColor, I,
        [this](const Variant& s) {
            RequireScale(s);
            return ColorValue(m_model->scale().color);
        },
        [this](const Variant& s, const Variant& v) {
            RequireScale(s);
            m_model->setScaleColor(Color(v));
        });
    // Defines one of the four tier properties; the first flag picks the upper or lower tier, the
    // second its unit or its format.
    auto tier = [&](com::DISPID id, bool upper, bool unit) {
        indexed(
            id, I,
            [this, upper, unit](const Variant& s) {
                RequireScale(s);
                const Tier& t = upper ? m_model->scale().upper : m_model->scale().lower;
                return Variant::I4(unit ? t.unit : t.format);
            },
            [this, upper, unit](const Variant& s, const Variant& v) {
                RequireScale(s);
                // Changes a copy and stores it whole, so the other field of the tier survives and
                // a refused unit leaves the tier as it was.
                Tier t = upper ? m_model->scale().upper : m_model->scale().lower;
                if (unit)
                    t.unit = UnitArg(v);
                else
                    t.format = Int(v);
                if (upper)
                    m_model->setUpperTier(t);
                else
                    m_model->setLowerTier(t);
            });
    };
    tier(UpperTierUnit, true, true);
    tier(UpperTierFormat, true, false);
    tier(LowerTierUnit, false, true);
    tier(LowerTierFormat, false, false);
    // The start isn't compared with the end, so the two can be written in either order; rangeEnd
    // supplies a range while the end isn't after the start.
    indexed(
        TimeScaleStart, S,
        [this](const Variant& s) {
            RequireScale(s);
            return Variant::BStr(FormatDateTime(m_model->scale().start));
        },
        [this](const Variant& s, const Variant& v) {
            RequireScale(s);
            m_model->setScaleStart(Time(v));
        });
    indexed(
        TimeScaleEnd, S,
        [this](const Variant& s) {
            RequireScale(s);
            return Variant::BStr(FormatDateTime(m_model->scale().end));
        },
        [this](const Variant& s, const Variant& v) {
            RequireScale(s);
            m_model->setScaleEnd(Time(v));
        });
    indexed(
        TimeScaleCurrent, S,
        [this](const Variant& s) {
            RequireScale(s);
            const TimeScale& ts = m_model->scale();
            // Without a mark, current is just 0 and no time that was set, so hasCurrent decides
            // whether there is a text to give.
            return Variant::BStr(ts.hasCurrent ? FormatDateTime(ts.current) : std::string());
        },
        [this](const Variant& s, const Variant& v) {
            RequireScale(s);
            // An empty text takes the mark away.
            if (Text(v).find_first_not_of(" \t") == std::string::npos)
                m_model->setScaleCurrent(std::nullopt);
            else
                m_model->setScaleCurrent(Time(v));
        });

    // --- bars
    auto barProperty = [&](com::DISPID id, std::function<Variant(const Bar&)> get,
                           std::function<void(Bar&, const Variant&)> put) {
        indexed(
            id, I, [this, bar, get](const Variant& b) { return get(m_model->bar(bar(b))); },
            [this, bar, put](const Variant& b, const Variant& v) {
                const int n = bar(b);
                // editBar sends no change notice of its own, so barChanged has to follow the
                // write.
                put(m_model->editBar(n), v);
                m_model->barChanged();
            });
    };
    barProperty(
        BarColor, [](const Bar& b) { return ColorValue(b.color); },
        [](Bar& b, const Variant& v) { b.color = Color(v); });
    barProperty(
        BarStartMarker, [](const Bar& b) { return Variant::I4(b.start.style); },
        [](Bar& b, const Variant& v) { b.start.style = Int(v); });
    barProperty(
        BarStartMarkerColor, [](const Bar& b) { return ColorValue(b.start.color); },
        [](Bar& b, const Variant& v) { b.start.color = Color(v); });
    barProperty(
        BarEndMarker, [](const Bar& b) { return Variant::I4(b.end.style); },
        [](Bar& b, const Variant& v) { b.end.style = Int(v); });
    barProperty(
        BarEndMarkerColor, [](const Bar& b) { return ColorValue(b.end.color); },
        [](Bar& b, const Variant& v) { b.end.color = Color(v); });
    // A nonzero bar mark makes isMarked true for every block that uses the bar.
    barProperty(
        BarMark, [](const Bar& b) { return Variant::I4(b.mark); }, [](Bar& b, const Variant& v) { b.mark = Int(v); });

    indexed(
        ColumnHeading, S, [this](const Variant& i) { return Variant::BStr(m_model->columnHeading(Int(i))); },
        [this](const Variant& i, const Variant& v) {
            const int index = Int(i);
            // Writing makes the model extend its list up to the index, so the limit holds it to
            // 256 headings. Reading needs no check, as an unknown index gives an empty text.
            if (index < 0 || index > 255)
                Invalid();
            m_model->setColumnHeading(index, Text(v));
        });

    // --- rows
    indexed(
        RowName, S, [this, row](const Variant& r) { return Variant::BStr(m_model->row(row(r)).name); },
        [this, row](const Variant& r, const Variant& v) { m_model->setRowName(row(r), Text(v)); });
    indexed(
        RowKey, S, [this, row](const Variant& r) { return Variant::BStr(m_model->row(row(r)).key); },
        [this, row](const Variant& r, const Variant& v) { m_model->setRowKey(row(r), Text(v)); });
    indexed(
        RowHeight, I, [this, row](const Variant& r) { return Variant::I4(m_model->row(row(r)).lineHeight); },
        [this, row](const Variant& r, const Variant& v) {
            const int n = row(r);
            const int h = Int(v);
            // Refuses what the model would otherwise raise to 1; heights above 32767 are still
            // clamped there.
            if (h < 1)
                Invalid();
            m_model->setRowHeight(n, h);
        });

    // --- blocks
    indexed(
        BlockRow, I, [this, block](const Variant& k) { return Variant::I4(m_model->block(block(k)).row); },
        [this, block, row](const Variant& k, const Variant& v) {
            // Both numbers are checked before the model is called. Reading can give -1, for a
            // block whose row was removed by a smaller row count.
            const int n = block(k);
            m_model->setBlockRow(n, row(v));
        });
    indexed(
        BlockBegin, S,
        [this, block](const Variant& k) { return Variant::BStr(FormatDateTime(m_model->block(block(k)).begin)); },
        [this, block](const Variant& k, const Variant& v) {
            const int n = block(k);
            // Only the begin changes; the end and the duration text stay as they are.
            m_model->setBlockBegin(n, Time(v));
        });
    indexed(
        BlockEnd, S,
        [this, block](const Variant& k) { return Variant::BStr(FormatDateTime(m_model->block(block(k)).end)); },
        [this, block](const Variant& k, const Variant& v) {
            const int n = block(k);
            m_model->setBlockEnd(n, Time(v));
        });
    indexed(
        BlockBar, I, [this, block](const Variant& k) { return Variant::I4(m_model->block(block(k)).bar); },
        [this, block, bar](const Variant& k, const Variant& v) {
            // The bar is checked when it is written, not later: lowering BarCount can leave a
            // block with the number of a bar that is gone.
            const int n = block(k);
            m_model->setBlockBar(n, bar(v));
        });
    const com::DISPID users[] = {BlockUser1, BlockUser2, BlockUser3, BlockUser4};
    // u is captured by value, so each pair of handlers keeps its own slot: BlockUser1 uses user[0]
    // and BlockUser4 user[3].
    for (int u = 0; u < 4; ++u) {
        indexed(
            users[u], S, [this, block, u](const Variant& k) { return Variant::BStr(m_model->block(block(k)).user[u]); },
            [this, block, u](const Variant& k, const Variant& v) { m_model->setBlockUser(block(k), u, Text(v)); });
    }
    indexed(
        BlockMark, I, [this, block](const Variant& k) { return Variant::I4(m_model->block(block(k)).mark); },
        [this, block](const Variant& k, const Variant& v) {
            const int n = block(k);
            m_model->setBlockMark(n, Int(v));
        });
}

}  // namespace sched

/*
 * Turns typed C++ calls into late-bound calls on a scheduling control. The small helpers wrap each
 * argument in a Variant of the type its position calls for; the members line these up in a fixed
 * order and hand them, with a dispatch id, to Call, which forwards them to com::Call. HitTestBlock
 * takes a second route through m_refInvoke because it needs an argument back. SetDispatch sets
 * both routes and has to run first. No answer is cached, so a getter asks the control again every
 * time.
 */
#include "board/schedocx.h"

#include <cstdint>
#include <utility>

using com::Args;
using com::Variant;

namespace {

// Gives the same VT_I4 as Long, under its own name for rows, bars and blocks. Row 40000 passes
// unchanged here, while Short ends at 32767.
Variant Index(int v)
{
    return Variant::I4(v);
}
Variant Short(short v)
{
    return Variant::I2(v);
}
Variant Long(std::int32_t v)
{
    return Variant::I4(v);
}
// The cast only changes signedness: a 24-bit colour such as 0xC0C0C0 arrives as the positive
// number 12632256.
Variant Color(COLORREF c)
{
    return Variant::I4(static_cast<std::int32_t>(c));
}
Variant Bool(bool v)
{
    return Variant::Bool(v);
}
Variant Text(const std::string& v)
{
    return Variant::BStr(v);
}

}  // namespace

// Both entries are replaced together: leaving out refInvoke clears an earlier one, after which
// HitTestBlock throws even though the other members still reach the control.
void CSchedOCX::SetDispatch(com::Ptr<com::IDispatch> dispatch, RefInvoke refInvoke)
{
    m_dispatch = std::move(dispatch);
    m_refInvoke = std::move(refInvoke);
}

// Setters and plain methods leave resultType at VT_EMPTY and drop the returned Variant. A getter
// names the type it then reads, VT_I4 with i4() or VT_BSTR with bstr(), so the two must be changed
// together.
Variant CSchedOCX::Call(com::DISPID id, const Args& args, com::VARTYPE resultType)
{
    return com::Call(m_dispatch.get(), id, args, resultType);
}

// ---- scalar properties

void CSchedOCX::SetPrintEnable(bool enable)
{
    Call(DISPID_PrintEnable, {Bool(enable)});
}

// No nesting count is kept here, each value is simply sent. A caller that pairs false with true
// must restore it also when a call in between throws.
void CSchedOCX::SetRedraw(bool redraw)
{
    Call(DISPID_Redraw, {Bool(redraw)});
}

void CSchedOCX::SetBarCount(int count)
{
    Call(DISPID_BarCount, {Index(count)});
}

void CSchedOCX::SetResourceHeaderColor(COLORREF color)
{
    Call(DISPID_ResourceHeaderColor, {Color(color)});
}

int CSchedOCX::GetRowCount()
{
    // Reading and writing share one id: an empty list with VT_I4 asks for the count, whereas
    // SetRowCount passes one value and expects no result.
    return Call(DISPID_RowCount, {}, com::VT_I4).i4();
}

void CSchedOCX::SetRowCount(int count)
{
    Call(DISPID_RowCount, {Index(count)});
}

void CSchedOCX::SetResourceViewColor(COLORREF color)
{
    Call(DISPID_ResourceViewColor, {Color(color)});
}

int CSchedOCX::GetCurrentRow()
{
    return Call(DISPID_CurrentRow, {}, com::VT_I4).i4();
}

void CSchedOCX::SetDisplayMode(short mode)
{
    Call(DISPID_DisplayMode, {Short(mode)});
}

int CSchedOCX::GetBlockCount()
{
    return Call(DISPID_BlockCount, {}, com::VT_I4).i4();
}

void CSchedOCX::SetBlockCount(int count)
{
    Call(DISPID_BlockCount, {Index(count)});
}

int CSchedOCX::GetCurrentBlock()
{
    return Call(DISPID_CurrentBlock, {}, com::VT_I4).i4();
}

void CSchedOCX::SetBarAreaColor(COLORREF color)
{
    Call(DISPID_BarAreaColor, {Color(color)});
}

void CSchedOCX::SetPrintAction(short action)
{
    Call(DISPID_PrintAction, {Short(action)});
}

void CSchedOCX::SetErpStartValue1(short value)
{
    Call(DISPID_ErpStartValue1, {Short(value)});
}

// Goes as 32 bits, unlike SetErpStartValue1, so a number above 32767 fits only here.
void CSchedOCX::SetErpStartValue2(std::int32_t value)
{
    Call(DISPID_ErpStartValue2, {Long(value)});
}

// ---- methods

void CSchedOCX::ResetBoard()
{
    Call(DISPID_ResetBoard, {});
}

void CSchedOCX::ClearBoard()
{
    Call(DISPID_ClearBoard, {});
}

// The control gets 14 arguments by position alone; attr3, text5 and attr10 carry their place,
// counted from 1, in their names. Swapping two texts would still compile, so keep the list below
// in parameter order.
void CSchedOCX::SetRow(int row, const std::string& name, short attr3, const std::string& key, const std::string& text5,
                       const std::string& text6, const std::string& text7, short lineHeight, COLORREF color,
                       std::int32_t attr10, const std::string& fontName, short fontSize, bool bold, bool italic)
{
    Call(DISPID_SetRow,
         {Index(row), Text(name), Short(attr3), Text(key), Text(text5), Text(text6), Text(text7), Short(lineHeight),
          Color(color), Long(attr10), Text(fontName), Short(fontSize), Bool(bold), Bool(italic)});
}

// The block comes first and its row second. Begin, end and duration are passed on as the caller's
// text, neither parsed nor checked against each other.
void CSchedOCX::SetTimeBlock(int block, int row, const std::string& begin, const std::string& end,
                             const std::string& duration, int bar, int group, const std::string& user1,
                             const std::string& user2, const std::string& user3, const std::string& user4)
{
    Call(DISPID_SetTimeBlock, {Index(block), Index(row), Text(begin), Text(end), Text(duration), Index(bar),
                               Index(group), Text(user1), Text(user2), Text(user3), Text(user4)});
}

void CSchedOCX::SetBar(int bar, Args attributes)
{
    // Shifts the attributes up by one, so attributes[0] becomes the second argument. The parameter
    // is a copy or a moved temporary, so the caller's own list does not grow.
    attributes.insert(attributes.begin(), Index(bar));
    Call(DISPID_SetBar, attributes);
}

// Nothing is inserted or checked here: the first element must already be the bar number as VT_I4,
// as Index would make it.
void CSchedOCX::SetBar(const Args& arguments)
{
    Call(DISPID_SetBar, arguments);
}

int CSchedOCX::GetNextBlock(int start, int row)
{
    return Call(DISPID_GetNextBlock, {Index(start), Index(row)}, com::VT_I4).i4();
}

// Coordinates are 16-bit, so an int such as 40000 would already have become -25536 when it
// arrives.
int CSchedOCX::HitTestRow(short x, short y)
{
    return Call(DISPID_HitTestRow, {Short(x), Short(y)}, com::VT_I4).i4();
}

short CSchedOCX::HitTestBlock(short x, short y, int* block)
{
    // Without an entry that passes the block back, a hit could not say
    // which block it found.
    if (!m_refInvoke)
        throw com::ComError(com::E_FAIL);
    // This route bypasses Call, so a missing control has to be caught here.
    if (!m_dispatch)
        throw com::ComError(com::E_POINTER);
    // A named, writable list, because the entry stores the block index in its third element. The
    // caller's *block is also sent in, so it must be initialised; a null pointer sends -1.
    Args args{Short(x), Short(y), Index(block ? *block : -1)};
    Variant result;
    // Throws before the result is read, so a failed call leaves *block untouched.
    com::ThrowIfFailed(m_refInvoke(DISPID_HitTestBlock, args, com::VT_I2, &result));
    const short hit = result.i2();
    // On a miss *block keeps the caller's value. The coercion lets i4() read the index even if the
    // entry wrote it back in another integer type, such as VT_I2.
    if (hit > 0 && block)
        *block = args[2].coercedTo(com::VT_I4).i4();
    return hit;
}

// ---- time scale 0

void CSchedOCX::SetTimeScaleColor(short scale, COLORREF color)
{
    // The scale index is a short and goes as VT_I2, unlike row, bar and block indexes; the value
    // follows it.
    Call(DISPID_TimeScaleColor, {Short(scale), Color(color)});
}

void CSchedOCX::SetUpperTierUnit(short scale, short unit)
{
    Call(DISPID_UpperTierUnit, {Short(scale), Short(unit)});
}

void CSchedOCX::SetUpperTierFormat(short scale, short code)
{
    Call(DISPID_UpperTierFormat, {Short(scale), Short(code)});
}

void CSchedOCX::SetLowerTierUnit(short scale, short unit)
{
    Call(DISPID_LowerTierUnit, {Short(scale), Short(unit)});
}

void CSchedOCX::SetLowerTierFormat(short scale, short code)
{
    Call(DISPID_LowerTierFormat, {Short(scale), Short(code)});
}

void CSchedOCX::SetTimeScaleStart(short scale, const std::string& date)
{
    Call(DISPID_TimeScaleStart, {Short(scale), Text(date)});
}

void CSchedOCX::SetTimeScaleEnd(short scale, const std::string& date)
{
    Call(DISPID_TimeScaleEnd, {Short(scale), Text(date)});
}

void CSchedOCX::SetTimeScaleCurrent(short scale, const std::string& date)
{
    Call(DISPID_TimeScaleCurrent, {Short(scale), Text(date)});
}

// ---- bars

void CSchedOCX::SetBarColor(int bar, COLORREF color)
{
    Call(DISPID_BarColor, {Index(bar), Color(color)});
}

void CSchedOCX::SetBarStartMarker(int bar, short style)
{
    Call(DISPID_BarStartMarker, {Index(bar), Short(style)});
}

void CSchedOCX::SetBarStartMarkerColor(int bar, COLORREF color)
{
    Call(DISPID_BarStartMarkerColor, {Index(bar), Color(color)});
}

void CSchedOCX::SetBarEndMarker(int bar, short style)
{
    Call(DISPID_BarEndMarker, {Index(bar), Short(style)});
}

void CSchedOCX::SetBarEndMarkerColor(int bar, COLORREF color)
{
    Call(DISPID_BarEndMarkerColor, {Index(bar), Color(color)});
}

void CSchedOCX::SetBarMark(int bar, short value)
{
    Call(DISPID_BarMark, {Index(bar), Short(value)});
}

// The column index goes as VT_I2, so Index would send the wrong type here.
void CSchedOCX::SetColumnHeading(short index, const std::string& text)
{
    Call(DISPID_ColumnHeading, {Short(index), Text(text)});
}

// ---- rows

std::string CSchedOCX::GetRowName(int row)
{
    return Call(DISPID_RowName, {Index(row)}, com::VT_BSTR).bstr();
}

std::string CSchedOCX::GetRowKey(int row)
{
    return Call(DISPID_RowKey, {Index(row)}, com::VT_BSTR).bstr();
}

void CSchedOCX::SetRowHeight(int row, short height)
{
    Call(DISPID_RowHeight, {Index(row), Short(height)});
}

// ---- blocks

int CSchedOCX::GetBlockRow(int block)
{
    return Call(DISPID_BlockRow, {Index(block)}, com::VT_I4).i4();
}

void CSchedOCX::SetBlockRow(int block, int row)
{
    Call(DISPID_BlockRow, {Index(block), Index(row)});
}

std::string CSchedOCX::GetBlockBegin(int block)
{
    return Call(DISPID_BlockBegin, {Index(block)}, com::VT_BSTR).bstr();
}

// Begin and end are separate calls: if SetBlockEnd throws after this one succeeded, the new begin
// has already been sent.
void CSchedOCX::SetBlockBegin(int block, const std::string& begin)
{
    Call(DISPID_BlockBegin, {Index(block), Text(begin)});
}

std::string CSchedOCX::GetBlockEnd(int block)
{
    return Call(DISPID_BlockEnd, {Index(block)}, com::VT_BSTR).bstr();
}

void CSchedOCX::SetBlockEnd(int block, const std::string& end)
{
    Call(DISPID_BlockEnd, {Index(block), Text(end)});
}

int CSchedOCX::GetBlockBar(int block)
{
    return Call(DISPID_BlockBar, {Index(block)}, com::VT_I4).i4();
}

std::string CSchedOCX::GetBlockUser1(int block)
{
    return Call(DISPID_BlockUser1, {Index(block)}, com::VT_BSTR).bstr();
}

std::string CSchedOCX::GetBlockUser2(int block)
{
    return Call(DISPID_BlockUser2, {Index(block)}, com::VT_BSTR).bstr();
}

void CSchedOCX::SetBlockUser2(int block, const std::string& text)
{
    Call(DISPID_BlockUser2, {Index(block), Text(text)});
}

std::string CSchedOCX::GetBlockUser3(int block)
{
    return Call(DISPID_BlockUser3, {Index(block)}, com::VT_BSTR).bstr();
}

void CSchedOCX::SetBlockUser3(int block, const std::string& text)
{
    Call(DISPID_BlockUser3, {Index(block), Text(text)});
}

std::string CSchedOCX::GetBlockUser4(int block)
{
    return Call(DISPID_BlockUser4, {Index(block)}, com::VT_BSTR).bstr();
}

// The one result of Call read as 16 bits, hence VT_I2 with i2().
short CSchedOCX::GetBlockMark(int block)
{
    return Call(DISPID_BlockMark, {Index(block)}, com::VT_I2).i2();
}

void CSchedOCX::SetBlockMark(int block, short value)
{
    Call(DISPID_BlockMark, {Index(block), Short(value)});
}

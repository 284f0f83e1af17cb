// The program's wrapper of the scheduling control: each member stands for
// one property or method of the control's dispatch interface and makes
// exactly one call by dispatch id. A property is read with its index
// arguments only and written with the new value after them.
//
// Argument types: indexes and counts of rows, bars and blocks go as VT_I4
// (a board is not limited to 16-bit indexes), every other short as VT_I2,
// colours and longs as VT_I4, BOOL as VT_BOOL, texts as VT_BSTR (UTF-8).
//
// The members catch nothing: a failed call throws com::ComError, and a
// wrapper without a control throws E_POINTER.
#pragma once

#include "model/types.h"
#include "platform/com/com.h"

#include <functional>
#include <string>

class CSchedOCX {
public:
    // Calls whose arguments come back by reference (the block of
    // HitTestBlock) need an entry that writes them back into the arguments.
    using RefInvoke = std::function<com::HRESULT(com::DISPID, com::Args&, com::VARTYPE, com::Variant*)>;

    CSchedOCX() = default;
    CSchedOCX(const CSchedOCX&) = delete;
    CSchedOCX& operator=(const CSchedOCX&) = delete;
    virtual ~CSchedOCX() = default;

    // Binds the wrapper to a control's dispatch entry (null unbinds it).
    void SetDispatch(com::Ptr<com::IDispatch> dispatch, RefInvoke refInvoke = nullptr);
    com::IDispatch* GetDispatch() const { return m_dispatch.get(); }

    // Dispatch ids of the members.
    enum : com::DISPID {
        DISPID_PrintEnable = 20,
        DISPID_Redraw = 28,
        DISPID_BarCount = 35,
        DISPID_ResourceHeaderColor = 37,
        DISPID_RowCount = 48,
        DISPID_ResourceViewColor = 51,
        DISPID_ResetBoard = 59,
        DISPID_CurrentRow = 60,
        DISPID_DisplayMode = 61,
        DISPID_BlockCount = 69,
        DISPID_ClearBoard = 82,
        DISPID_CurrentBlock = 84,
        DISPID_BarAreaColor = 87,
        DISPID_PrintAction = 101,
        DISPID_SetRow = 109,
        DISPID_SetTimeBlock = 110,
        DISPID_SetBar = 111,
        DISPID_GetNextBlock = 112,
        DISPID_HitTestRow = 115,
        DISPID_HitTestBlock = 119,
        DISPID_TimeScaleColor = 123,
        DISPID_UpperTierUnit = 131,
        DISPID_UpperTierFormat = 139,
        DISPID_LowerTierUnit = 141,
        DISPID_LowerTierFormat = 149,
        DISPID_TimeScaleStart = 154,
        DISPID_TimeScaleEnd = 155,
        DISPID_TimeScaleCurrent = 156,
        DISPID_BarColor = 160,
        DISPID_BarStartMarker = 172,
        DISPID_BarStartMarkerColor = 174,
        DISPID_BarEndMarker = 177,
        DISPID_BarEndMarkerColor = 179,
        DISPID_BarMark = 182,
        DISPID_ColumnHeading = 186,
        DISPID_RowName = 193,
        DISPID_RowKey = 195,
        DISPID_RowHeight = 199,
        DISPID_BlockRow = 218,
        DISPID_BlockBegin = 219,
        DISPID_BlockEnd = 220,
        DISPID_BlockBar = 222,
        DISPID_BlockUser1 = 224,
        DISPID_BlockUser2 = 225,
        DISPID_BlockUser3 = 226,
        DISPID_BlockUser4 = 227,
        DISPID_BlockMark = 228,
        DISPID_ErpStartValue1 = 230,
        DISPID_ErpStartValue2 = 235,
    };

    // --- scalar properties
    void SetPrintEnable(bool enable);
    void SetRedraw(bool redraw);
    void SetBarCount(int count);
    void SetResourceHeaderColor(COLORREF color);
    int GetRowCount();
    void SetRowCount(int count);
    void SetResourceViewColor(COLORREF color);
    int GetCurrentRow();
    void SetDisplayMode(short mode);
    int GetBlockCount();
    void SetBlockCount(int count);
    int GetCurrentBlock();
    void SetBarAreaColor(COLORREF color);
    void SetPrintAction(short action);
    void SetErpStartValue1(short value);
    void SetErpStartValue2(std::int32_t value);

    // --- methods
    void ResetBoard();
    void ClearBoard();
    void SetRow(int row, const std::string& name, short attr3, const std::string& key, const std::string& text5,
                const std::string& text6, const std::string& text7, short lineHeight, COLORREF color,
                std::int32_t attr10, const std::string& fontName, short fontSize, bool bold, bool italic);
    void SetTimeBlock(int block, int row, const std::string& begin, const std::string& end, const std::string& duration,
                      int bar, int group, const std::string& user1, const std::string& user2, const std::string& user3,
                      const std::string& user4);
    // The bar number and its 25 attributes in SetBar order (attribute 2 is
    // the first of `attributes`); each value carries its own type. The
    // attributes become the call's arguments, so a temporary list is not
    // copied.
    void SetBar(int bar, com::Args attributes);
    // The same with the bar number as the first of `arguments`: a caller
    // that defines many bars keeps one list and changes what differs.
    void SetBar(const com::Args& arguments);
    int GetNextBlock(int start, int row);
    int HitTestRow(short x, short y);
    // Greater than 0 when a block is at the point; its index then in *block.
    short HitTestBlock(short x, short y, int* block);

    // --- time scale 0 (scale is the time-scale index)
    void SetTimeScaleColor(short scale, COLORREF color);
    void SetUpperTierUnit(short scale, short unit);
    void SetUpperTierFormat(short scale, short code);
    void SetLowerTierUnit(short scale, short unit);
    void SetLowerTierFormat(short scale, short code);
    void SetTimeScaleStart(short scale, const std::string& date);
    void SetTimeScaleEnd(short scale, const std::string& date);
    void SetTimeScaleCurrent(short scale, const std::string& date);

    // --- bars
    void SetBarColor(int bar, COLORREF color);
    void SetBarStartMarker(int bar, short style);
    void SetBarStartMarkerColor(int bar, COLORREF color);
    void SetBarEndMarker(int bar, short style);
    void SetBarEndMarkerColor(int bar, COLORREF color);
    void SetBarMark(int bar, short value);

    void SetColumnHeading(short index, const std::string& text);

    // --- rows
    std::string GetRowName(int row);
    std::string GetRowKey(int row);
    void SetRowHeight(int row, short height);

    // --- blocks
    int GetBlockRow(int block);
    void SetBlockRow(int block, int row);
    std::string GetBlockBegin(int block);
    void SetBlockBegin(int block, const std::string& begin);
    std::string GetBlockEnd(int block);
    void SetBlockEnd(int block, const std::string& end);
    int GetBlockBar(int block);
    std::string GetBlockUser1(int block);
    std::string GetBlockUser2(int block);
    void SetBlockUser2(int block, const std::string& text);
    std::string GetBlockUser3(int block);
    void SetBlockUser3(int block, const std::string& text);
    std::string GetBlockUser4(int block);
    short GetBlockMark(int block);
    void SetBlockMark(int block, short value);

private:
    com::Variant Call(com::DISPID id, const com::Args& args, com::VARTYPE resultType = com::VT_EMPTY);

    com::Ptr<com::IDispatch> m_dispatch;
    RefInvoke m_refInvoke;
};

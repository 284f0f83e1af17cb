// The dispatch entry of the scheduling control: every property and method
// that the control's wrapper calls, by dispatch id.
//
// Shape of a call:
// - a method takes its arguments in the documented order;
// - a property is read when called with its index arguments only (none for a
//   scalar property, the index for an indexed one) and written when the new
//   value follows them; both use the same dispatch id;
// - integer parameters accept VT_I2 or VT_I4 (indexes and counts are not
//   limited to 16 bits); BOOL and text parameters take VT_BOOL and VT_BSTR;
// - results come as VT_I4, VT_BOOL or VT_BSTR and are converted to the
//   requested result type (asking VT_I2 for a value beyond 16 bits fails with
//   DISP_E_TYPEMISMATCH);
// - a parameter passed by reference (the block of HitTestBlock, 119) is
//   written back into `args` by InvokeRef; Invoke, whose arguments are
//   constant, returns the result only.
// An index, unit, time-scale number or date-time text that is out of range
// or unreadable, and a row, bar or block count beyond its maximum
// (kMaxRows, kMaxBars, kMaxBlocks), fails the call with E_INVALIDARG and
// changes nothing.
#pragma once

#include "platform/com/com.h"
#include "platform/sched/schedmodel.h"

#include <functional>
#include <map>
#include <utility>
#include <vector>

namespace sched {

namespace dispid {
inline constexpr com::DISPID PrintEnable = 20;
inline constexpr com::DISPID Redraw = 28;
inline constexpr com::DISPID BarCount = 35;
inline constexpr com::DISPID ResourceHeaderColor = 37;
inline constexpr com::DISPID RowCount = 48;
inline constexpr com::DISPID ResourceViewColor = 51;
inline constexpr com::DISPID ResetBoard = 59;
inline constexpr com::DISPID CurrentRow = 60;
inline constexpr com::DISPID DisplayMode = 61;
inline constexpr com::DISPID BlockCount = 69;
inline constexpr com::DISPID ClearBoard = 82;
inline constexpr com::DISPID CurrentBlock = 84;
inline constexpr com::DISPID BarAreaColor = 87;
inline constexpr com::DISPID PrintAction = 101;
inline constexpr com::DISPID SetRow = 109;
inline constexpr com::DISPID SetTimeBlock = 110;
inline constexpr com::DISPID SetBar = 111;
inline constexpr com::DISPID GetNextBlock = 112;
inline constexpr com::DISPID HitTestRow = 115;
inline constexpr com::DISPID HitTestBlock = 119;
inline constexpr com::DISPID TimeScaleColor = 123;
inline constexpr com::DISPID UpperTierUnit = 131;
inline constexpr com::DISPID UpperTierFormat = 139;
inline constexpr com::DISPID LowerTierUnit = 141;
inline constexpr com::DISPID LowerTierFormat = 149;
inline constexpr com::DISPID TimeScaleStart = 154;
inline constexpr com::DISPID TimeScaleEnd = 155;
inline constexpr com::DISPID TimeScaleCurrent = 156;
inline constexpr com::DISPID BarColor = 160;
inline constexpr com::DISPID BarStartMarker = 172;
inline constexpr com::DISPID BarStartMarkerColor = 174;
inline constexpr com::DISPID BarEndMarker = 177;
inline constexpr com::DISPID BarEndMarkerColor = 179;
inline constexpr com::DISPID BarMark = 182;
inline constexpr com::DISPID ColumnHeading = 186;
inline constexpr com::DISPID RowName = 193;
inline constexpr com::DISPID RowKey = 195;
inline constexpr com::DISPID RowHeight = 199;
inline constexpr com::DISPID BlockRow = 218;
inline constexpr com::DISPID BlockBegin = 219;
inline constexpr com::DISPID BlockEnd = 220;
inline constexpr com::DISPID BlockBar = 222;
inline constexpr com::DISPID BlockUser1 = 224;
inline constexpr com::DISPID BlockUser2 = 225;
inline constexpr com::DISPID BlockUser3 = 226;
inline constexpr com::DISPID BlockUser4 = 227;
inline constexpr com::DISPID BlockMark = 228;
inline constexpr com::DISPID ErpStartValue1 = 230;
inline constexpr com::DISPID ErpStartValue2 = 235;
}  // namespace dispid

// What the dispatch entry needs from the widget that shows the model.
class SchedView {
public:
    // Row at a point of the control, -1 when none.
    virtual int hitTestRow(int x, int y) const = 0;
    // Block at a point of the control, -1 when none.
    virtual int hitTestBlock(int x, int y) const = 0;
    // Print action 1: print every row, after the print dialog.
    virtual void printBoard() = 0;

protected:
    ~SchedView() = default;
};

class SchedDispatch : public com::DispatchObject {
public:
    // The model and view outlive this object or are detached first.
    SchedDispatch(SchedModel* model, SchedView* view);

    // After detach every call fails with E_FAIL.
    void detach();

    com::HRESULT Invoke(com::DISPID id, const com::Args& args, com::VARTYPE resultType, com::Variant* result) override;
    // The same, writing parameters passed by reference back into args.
    com::HRESULT InvokeRef(com::DISPID id, com::Args& args, com::VARTYPE resultType, com::Variant* result);

private:
    com::HRESULT run(com::DISPID id, const com::Args& args, com::Args* refs, com::VARTYPE resultType,
                     com::Variant* result);

private:
    enum class P { Int, Bool, Text };
    using Handler = std::function<com::Variant(const com::Args&)>;
    struct Member {
        std::vector<P> params;
        Handler handler;
    };

    void define(com::DISPID id, std::vector<P> params, Handler h);
    void defineAll();

    SchedModel* m_model;
    SchedView* m_view;
    com::Args* m_refs = nullptr;  // the arguments of InvokeRef while its handler runs
    bool m_printEnable = false;
    int m_printAction = 0;
    std::map<std::pair<com::DISPID, int>, Member> m_members;
};

}  // namespace sched

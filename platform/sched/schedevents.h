// Events of the scheduling control, sent by dispatch id to one sink.
#pragma once

#include "platform/com/com.h"

namespace sched {

namespace event {
inline constexpr com::DISPID BlockDetails = 5;        // I4 block
inline constexpr com::DISPID BlockSelected = 16;      // I4 block
inline constexpr com::DISPID RowDetails = 17;         // I4 row, I2 value (1: the row's name was double-clicked)
inline constexpr com::DISPID RowSelected = 22;        // I4 row, I2 value (1: the row's name was clicked)
inline constexpr com::DISPID ToggleDisplayMode = 34;  // I2 (0, not used)
inline constexpr com::DISPID RowHeightChanged = 35;   // I4 row, I2 height
inline constexpr com::DISPID BlockMoving = 45;        // I4 block, I2 0, I2 0
inline constexpr com::DISPID BlockMoved = 46;         // I4 block
inline constexpr com::DISPID UpperTierNext = 54;      // BSTR label, I2 unit (by reference)
inline constexpr com::DISPID LowerTierNext = 58;      // BSTR label, I2 unit (by reference)
inline constexpr com::DISPID MouseDown = -605;        // I2 button, I2 shift, I4 x, I4 y
}  // namespace event

// Mouse-down buttons and shift states.
inline constexpr short kLeftButton = 1;
inline constexpr short kRightButton = 2;
inline constexpr short kMiddleButton = 4;
inline constexpr short kShiftMask = 1;
inline constexpr short kCtrlMask = 2;
inline constexpr short kAltMask = 4;

// Receives the control's events. Block and row indexes come as VT_I4 (the
// board has no 16-bit limit); every other short as VT_I2. Parameters
// passed by reference are elements of `args` that the handler may write:
// the control reads back the unit of events 54 and 58 and applies it to the
// clicked tier (a value outside 0..5 leaves the tier as it was). The first
// argument of event 35 is the row whose border was dragged.
class SchedEventSink {
public:
    virtual void OnEvent(com::DISPID id, com::Args& args) = 0;

protected:
    ~SchedEventSink() = default;
};

}  // namespace sched

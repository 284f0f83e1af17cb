// Shared pieces of the board's tests: a board bound to the recording
// control, a context with recognisable colours, and records built from a
// few fields.
#pragma once

#include "board/boardcontrol.h"
#include "recordingcontrol.h"

#include <initializer_list>
#include <string>
#include <utility>

namespace boardtest {

using Fields = std::initializer_list<std::pair<int, std::string>>;

template <class Record> Record Make(Fields fields)
{
    Record r;
    for (const auto& [index, value] : fields)
        r.SetField(index, value);
    return r;
}

inline std::string Sec(time32_t t)
{
    return std::to_string(t);
}

// Local time on Monday 6 May 2024.
inline time32_t At(int hour, int minute = 0)
{
    return TimeFromDateTime(dorvane::DateTime(2024, 5, 6, hour, minute, 0));
}

// Status colour i is 0x100 + i, background colour i is 0x200 + i. Due
// priority: high within 24 hours, medium within 72, low beyond.
inline CSessionContext TestContext(int scheme = CViewSettings::SchemeStatus, int dataView = 1)
{
    CSessionContext context;
    context.m_viewSettings.SetColorScheme(scheme);
    context.m_viewSettings.DataView(dataView);
    for (int i = 0; i < CViewSettings::kStatusColorCount; ++i)
        context.m_viewSettings.SetStatusColor(i, 0x100 + static_cast<COLORREF>(i));
    for (int i = 0; i < CViewSettings::kBackgroundColorCount; ++i)
        context.m_viewSettings.SetBackgroundColor(i, 0x200 + static_cast<COLORREF>(i));
    context.m_colorConfig.SetTimescale(0, CCodeListEntry("24", "", 0));
    context.m_colorConfig.SetTimescale(1, CCodeListEntry("72", "", 1));
    for (int i = 2; i < CColorConfig::kRowCount; ++i)
        context.m_colorConfig.SetTimescale(i, CCodeListEntry("100000", "", 2));
    return context;
}

struct FakeBoard {
    com::Ptr<RecordingControl> control = RecordingControl::Make();
    CBoardControl board;

    explicit FakeBoard(int scheme = CViewSettings::SchemeStatus)
    {
        board.SetDispatch(control, [c = control](com::DISPID id, com::Args& args, com::VARTYPE vt,
                                                 com::Variant* result) { return c->InvokeRef(id, args, vt, result); });
        board.m_context = TestContext(scheme);
        board.Clear("Service\nEngineer");
        control->clearCalls();
    }
    const RecordingControl::Block& block(int k) const { return control->blocks.at(static_cast<std::size_t>(k)); }
};

}  // namespace boardtest

// The date-time texts: the model's fixed text form and the scheduling
// control's date-time parser. What parses writes back as the same time.
#include "model/conversions.h"
#include "platform/sched/schedtime.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // A fixed zone with daylight saving, without the time-zone database.
    setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    time32_t t = 0;
    if (TimeFromText(text, &t)) {
        time32_t again = 0;
        if (!TimeFromText(TimeToText(t), &again) || again != t)
            std::abort();
    }
    if (const auto local = sched::ParseDateTime(text)) {
        const auto back = sched::ParseDateTime(sched::FormatDateTime(*local));
        if (!back || *back != *local)
            std::abort();
    }
    (void)StrToLong(text);
    (void)StrToDouble(text);
    (void)TrimRight(text);
    if (size >= 4) {
        std::int32_t n = 0;
        std::memcpy(&n, data, sizeof n);
        (void)TimeFormat(n);
        (void)TimeToText(n);
        (void)TimeFromDateTime(TimeToDateTime(n));
    }
    return 0;
}

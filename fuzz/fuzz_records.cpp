// The record parsers of ERP answers and the bar tags: any text is read
// without fault, and a record's tag reads back as the same record.
#include "model/activityrecord.h"
#include "model/codepairs.h"
#include "model/configurationrecord.h"
#include "model/employeerecord.h"
#include "model/orderrecord.h"
#include "model/pairlists.h"
#include "model/plannedactivityrecord.h"
#include "model/servicecenterrecord.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdlib>
#include <string>

namespace {

// Writes the tag of a record read from `text`, reads it back into a fresh
// record and checks that the tag stays the same.
template <class Record> void TagRoundTrip(const std::string& text)
{
    Record first;
    first.SetFromTag(text);
    std::string tag;
    first.GetTag(tag);
    Record second;
    second.SetFromTag(tag);
    std::string again;
    second.GetTag(again);
    if (again != tag)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    const int kind = input.ConsumeIntegralInRange(0, 11);
    const std::string text = input.ConsumeRemainingBytesAsString();
    const char* c = text.c_str();
    switch (kind) {
    case 0: COrderRecord().Parse(c); break;
    case 1: TagRoundTrip<COrderRecord>(text); break;
    case 2: CActivityRecord().Parse(c); break;
    case 3: TagRoundTrip<CActivityRecord>(text); break;
    case 4: CPlannedActivityRecord().Parse(c); break;
    case 5: TagRoundTrip<CPlannedActivityRecord>(text); break;
    case 6: {
        CConfigurationRecord r;
        r.Parse(c);
        r.ParseShort(c);
        break;
    }
    case 7: {
        CEmployeeRecord r;
        r.Parse("E1", c);
        r.ParseShort(c);
        break;
    }
    case 8: {
        CServiceCenterRecord centre;
        centre.Parse(c);
        CServiceAreaRecord area;
        area.Parse(c);
        break;
    }
    case 9: {
        CCodeDescPair pair;
        pair.Parse(c);
        CCodeListEntry entry;
        entry.Parse(c);
        (void)entry.GetThresholdHours();
        CSettingPair setting;
        setting.Parse(c);
        break;
    }
    case 10: {
        COrderRecord order;
        order.SetPlannedTimes(text);
        CActivityRecord activity;
        activity.SetPlannedTimes(text);
        break;
    }
    default: {
        // Parsing over a record that holds data already.
        COrderRecord order;
        order.SetFromTag(text);
        order.Parse(c);
        break;
    }
    }
    return 0;
}

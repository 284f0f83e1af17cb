#include "model/orderrecord.h"

namespace {

using R = COrderRecord;

// The ERP's full answer for one order. The location fields 67 to 70 are
// not in it; the description fields come in the order 65, 66, 63, 64.
// clang-format off
constexpr int kFullLayout[] = {
    0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26,
    27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 50, 51,
    52, 53, 54, 55, 56, 57, 58, 59, 60, 61, 62, R::kServiceCenterDescription,
    R::kServiceAreaDescription, R::kEngineerName, R::kServiceCarDescription, 71, 72, 73, 74, 75, 76, 77,
    78, 79, 80, 81, 82, 83, 84, 85, 86, 87, 88, 89,
};
// clang-format on
static_assert(std::size(kFullLayout) == 86);

// The short answer for the orders of a row, which is also the bar tag.
// clang-format off
constexpr int kTagLayout[] = {
    R::kPlannedStart, R::kPlannedFinish, R::kEarliestStart, R::kLatestFinish, R::kStatus,
    R::kEngineerCode, R::kEmergency, R::kBlocked, R::kInterrupted, R::kAppointment, R::kTravelStart,
    R::kExecutionStart, R::kExecutionFinish, R::kLocationName, R::kLocationAddress,
    R::kLocationAddressShort, R::kLocationCity, R::kEngineerName,
};
// clang-format on
static_assert(std::size(kTagLayout) == 18);

}  // namespace

void COrderRecord::Parse(const char* answer)
{
    if (answer == nullptr) {
        return;
    }
    dorvane::FieldReader reader(answer, kAnyFieldSeparator);
    ReadLayout(reader, kFullLayout);
}

void COrderRecord::SetFromTag(std::string text)
{
    if (text.empty()) {
        return;
    }
    dorvane::FieldReader reader(text.c_str(), kAnyFieldSeparator);
    ReadLayout(reader, kTagLayout);
}

void COrderRecord::GetTag(std::string& out) const
{
    out = WriteLayout(kTagLayout, false);
}

void COrderRecord::SetPlannedTimes(std::string text)
{
    ReadTimePair(text, kPlannedStart, kPlannedFinish);
}

bool COrderList::FindByKey(COrderRecord& inout) const
{
    const std::string& key = inout.Field(COrderRecord::kOrderNumber);
    const COrderRecord* found =
        FindFirst([&key](const COrderRecord& item) { return item.Field(COrderRecord::kOrderNumber) == key; });
    if (found == nullptr) {
        return false;
    }
    inout = *found;
    return true;
}

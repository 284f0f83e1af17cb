#include "model/plannedactivityrecord.h"

namespace {

using R = CPlannedActivityRecord;

// The ERP's full answer for one planned activity.
// clang-format off
constexpr int kFullLayout[] = {
    0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, R::kPlannedStart, R::kPlannedFinish, R::kLatestFinish, 16,
    17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35,
};
// clang-format on
static_assert(std::size(kFullLayout) == 36);

// The key record of a configuration's planned activities, which is also the
// bar tag. The service type is carried twice.
// clang-format off
constexpr int kTagLayout[] = {
    R::kConfiguration, R::kActivity, R::kActivityNumber, R::kServiceType, R::kPlannedStart,
    R::kPlannedFinish, R::kEarliestStart, R::kLatestFinish, R::kAppointment, R::kStatus,
    R::kServiceType,
};
// clang-format on
static_assert(std::size(kTagLayout) == 11);

}  // namespace

void CPlannedActivityRecord::Parse(const char* answer)
{
    if (answer == nullptr) {
        return;
    }
    dorvane::FieldReader reader(answer, kAnyFieldSeparator);
    ReadLayout(reader, kFullLayout);
}

void CPlannedActivityRecord::SetFromTag(std::string text)
{
    if (text.empty()) {
        return;
    }
    dorvane::FieldReader reader(text.c_str(), kAnyFieldSeparator);
    constexpr std::size_t last = std::size(kTagLayout) - 1;
    ReadLayout(reader, std::span<const int>(kTagLayout, last));
    // The repeated service type replaces the first one only when present.
    std::string again = reader.Next();
    if (!again.empty()) {
        m_fields[kTagLayout[last]] = std::move(again);
    }
}

void CPlannedActivityRecord::GetTag(std::string& out) const
{
    out = WriteLayout(kTagLayout, true);
}

bool CPlannedActivityList::FindByKey(CPlannedActivityRecord& inout) const
{
    const std::string& configuration = inout.Field(CPlannedActivityRecord::kConfiguration);
    const std::string& activity = inout.Field(CPlannedActivityRecord::kActivity);
    const std::string& number = inout.Field(CPlannedActivityRecord::kActivityNumber);
    const CPlannedActivityRecord* found = FindFirst([&](const CPlannedActivityRecord& item) {
        return item.Field(CPlannedActivityRecord::kConfiguration) == configuration &&
               item.Field(CPlannedActivityRecord::kActivity) == activity &&
               item.Field(CPlannedActivityRecord::kActivityNumber) == number;
    });
    if (found == nullptr) {
        return false;
    }
    inout = *found;
    return true;
}

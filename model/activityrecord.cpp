/*
 * Moves an activity between its text forms and its numbered fields by way of tables that list
 * field numbers in the order of the values. The full layout is only read; the short one is read
 * and written from the same table, so a tag restores its 16 fields in another record. The list
 * lookup completes a record of which only the two-part key is filled in.
 */
#include "model/activityrecord.h"

namespace {

using R = CActivityRecord;

// The ERP's full answer for one activity.
// clang-format off
constexpr int kFullLayout[] = {
    0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26,
    27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 50, 51,
    52, 53, R::kOrderDataLong, R::kOrderDataShort, 60, 61, 62, 63, 64, 65, 66, 67, R::kDurationUnit,
};
// clang-format on
static_assert(std::size(kFullLayout) == 65);

// The short answer for the activities of an engineer, which is also the bar tag.
// clang-format off
constexpr int kTagLayout[] = {
    R::kStatus, R::kAppointment, R::kPlannedStart, R::kPlannedFinish, R::kEarliestStart,
    R::kLatestFinish, R::kExecutionStart, R::kServiceType, R::kServiceProcedure, R::kLocationName,
    R::kLocationAddress, R::kLocationAddressShort, R::kLocationCity, R::kPreferredEngineer,
    R::kEmergency, R::kEngineerDescription,
};
// clang-format on
static_assert(std::size(kTagLayout) == 16);

}  // namespace

void CActivityRecord::Parse(const char* answer)
{
    if (answer == nullptr) {
        return;
    }
    dorvane::FieldReader reader(answer, std::string_view(&kRecordSeparator, 1));
    // Position in the answer is not always the field number: counted from zero, value 54 belongs
    // to field 59 and value 55 to field 58, because the long order data comes first.
    ReadLayout(reader, kFullLayout);
}

void CActivityRecord::SetFromTag(std::string text)
{
    if (text.empty()) {
        return;
    }
    dorvane::FieldReader reader(text.c_str(), kAnyFieldSeparator);
    ReadLayout(reader, kTagLayout);
}

void CActivityRecord::GetTag(std::string& out) const
{
    out = WriteLayout(kTagLayout, true);
}

void CActivityRecord::SetPlannedTimes(std::string text)
{
    ReadTimePair(text, kPlannedStart, kPlannedFinish);
}

bool CActivityList::FindByKey(CActivityRecord& inout) const
{
    const std::string& order = inout.Field(CActivityRecord::kOrderNumber);
    const std::string& line = inout.Field(CActivityRecord::kActivityLine);
    const CActivityRecord* found = FindFirst([&](const CActivityRecord& item) {
        return item.Field(CActivityRecord::kOrderNumber) == order && item.Field(CActivityRecord::kActivityLine) == line;
    });
    if (found == nullptr) {
        return false;
    }
    // This overwrites the key fields that order and line are bound to, so it has to wait until the
    // search is over.
    inout = *found;
    return true;
}

#include "model/configurationrecord.h"

namespace {

using R = CConfigurationRecord;

// The ERP's full answer for one configuration.
// clang-format off
constexpr int kFullLayout[] = {
    0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26,
    27, 28, 29, 30, 31, 32, 33, 34, R::kOwnershipAddressLine2, R::kOwnershipAddressShort,
    R::kContactPersonName, R::kContract, R::kPageAllowed,
};
// clang-format on
static_assert(std::size(kFullLayout) == 40);

// One record of a configuration list answer.
// clang-format off
constexpr int kShortLayout[] = {
    R::kCode, R::kDescription,
};
// clang-format on

}  // namespace

void CConfigurationRecord::Parse(const char* answer)
{
    if (answer == nullptr) {
        return;
    }
    dorvane::FieldReader reader(answer, kAnyFieldSeparator);
    ReadLayout(reader, kFullLayout);
}

void CConfigurationRecord::ParseShort(const char* text)
{
    if (text == nullptr) {
        return;
    }
    dorvane::FieldReader reader(text, kAnyFieldSeparator);
    ReadLayout(reader, kShortLayout);
}

const CConfigurationRecord* CConfigurationList::Find(const CConfigurationRecord& record) const
{
    return FindFirst([&record](const CConfigurationRecord& item) { return item == record; });
}

#include "model/employeerecord.h"

namespace {

using R = CEmployeeRecord;

// The ERP's answer for one service employee (after the code, which the
// caller supplies).
// clang-format off
constexpr int kFullLayout[] = {
    R::kName, R::kForeman, R::kForemanName, R::kServiceArea, R::kServiceAreaDescription, R::kServiceCar,
    R::kServiceCarDescription, R::kLoginCode, R::kMaxOvertimePerDay, R::kServiceCenter,
    R::kServiceCenterDescription,
};
// clang-format on
static_assert(std::size(kFullLayout) == 11);

// One record of the employee list answer.
// clang-format off
constexpr int kShortLayout[] = {
    R::kCode, R::kName,
};
// clang-format on

}  // namespace

void CEmployeeRecord::Parse(std::string code, const char* answer)
{
    m_fields[kCode] = std::move(code);
    dorvane::FieldReader reader(answer, kAnyFieldSeparator);
    ReadLayout(reader, kFullLayout);
}

void CEmployeeRecord::ParseShort(const char* text)
{
    if (text == nullptr) {
        return;
    }
    dorvane::FieldReader reader(text, kAnyFieldSeparator);
    ReadLayout(reader, kShortLayout);
}

bool CEmployeeList::FindByCode(CEmployeeRecord& inout) const
{
    const std::string& code = inout.Field(CEmployeeRecord::kCode);
    const CEmployeeRecord* found =
        FindFirst([&code](const CEmployeeRecord& item) { return item.Field(CEmployeeRecord::kCode) == code; });
    if (found == nullptr) {
        return false;
    }
    inout = *found;
    return true;
}

/*
 * Fills combo boxes with record codes and finds a record's item again by its code. Each box
 * supplies a way to read the code and its sort choice, and the shared base does the adding and
 * selecting. The items hold text only, so going from a selection back to a record needs a search
 * in the caller's list.
 */
#include "model/combohelpers.h"

namespace {

const std::string& EmployeeCode(const CEmployeeRecord& record)
{
    return record.Field(CEmployeeRecord::kCode);
}

const std::string& ConfigurationCode(const CConfigurationRecord& record)
{
    return record.Field(CConfigurationRecord::kCode);
}

template <class Record> const std::string& CodeOf(const Record& record)
{
    return record.GetCode();
}

}  // namespace

namespace dorvane {

int CodeComboBase::GetSelected(std::string& out) const
{
    const int index = GetCurSel();
    if (index >= 0) {
        GetLBText(index, out);
    }
    return index;
}

int CodeComboBase::AddCode(const std::string& code, bool sorted)
{
    // The sort mode is set again on every add, so a box's AddItem must pass the same flag as its
    // Fill.
    SetSorted(sorted);
    return AddString(code);
}

int CodeComboBase::SelectCode(const std::string& code)
{
    std::string item;
    for (int index = 0; index < GetCount(); ++index) {
        // The full pass comes first because FindString accepts a prefix: with items "A10" and
        // "A1", it would find "A10" for the code "A1". An item that can't be read is skipped,
        // since the text in item may then be left from the previous round.
        if (GetLBText(index, item) >= 0 && item == code) {
            return SetCurSel(index);
        }
    }
    const int index = FindString(-1, code);
    // Starting after -1 searches from the top. A miss returns before SetCurSel, because passing it
    // -1 would clear the present selection.
    return index < 0 ? CB_ERR : SetCurSel(index);
}

}  // namespace dorvane

bool CEmployeeCombo::Fill(const CEmployeeList* list)
{
    return FillCodes(list, false, EmployeeCode);
}

int CEmployeeCombo::AddItem(CEmployeeRecord record)
{
    return AddCode(EmployeeCode(record), false);
}

int CEmployeeCombo::Select(CEmployeeRecord record)
{
    return SelectCode(EmployeeCode(record));
}

bool CConfigurationCombo::Fill(const CConfigurationList* list)
{
    return FillCodes(list, false, ConfigurationCode);
}

int CConfigurationCombo::AddItem(CConfigurationRecord record)
{
    return AddCode(ConfigurationCode(record), false);
}

int CConfigurationCombo::Select(CConfigurationRecord record)
{
    return SelectCode(ConfigurationCode(record));
}

bool CServiceCenterCombo::Fill(const CServiceCenterList* list)
{
    // The template argument must be spelled out, as FillCodes can't deduce its callable from a
    // bare template name.
    return FillCodes(list, true, CodeOf<CServiceCenterRecord>);
}

int CServiceCenterCombo::AddItem(CServiceCenterRecord record)
{
    return AddCode(record.GetCode(), true);
}

bool CServiceCenterCombo::Select(CServiceCenterRecord record)
{
    // Index 0 is a hit too, hence the comparison with zero rather than a plain truth test.
    return SelectCode(record.GetCode()) >= 0;
}

bool CServiceAreaCombo::Fill(const CServiceAreaList* list)
{
    return FillCodes(list, true, CodeOf<CServiceAreaRecord>);
}

int CServiceAreaCombo::AddItem(CServiceAreaRecord record)
{
    return AddCode(record.GetCode(), true);
}

bool CServiceAreaCombo::Select(CServiceAreaRecord record)
{
    return SelectCode(record.GetCode()) >= 0;
}

bool CSettingCombo::Fill(const CSettingList* list)
{
    return FillCodes(list, false, CodeOf<CSettingPair>);
}

int CSettingCombo::AddItem(CSettingPair record)
{
    return AddCode(record.GetCode(), false);
}

bool CSettingCombo::Select(CSettingPair record)
{
    return SelectCode(record.GetCode()) >= 0;
}

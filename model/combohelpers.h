// Combo boxes of record codes: engineers, configurations, service centres,
// service areas and named settings. The items are the codes only; the
// centre and area boxes sort them, the others show the list order.
#pragma once

#include "model/configurationrecord.h"
#include "model/employeerecord.h"
#include "model/pairlists.h"
#include "model/servicecenterrecord.h"
#include "platform/afx/combobox.h"

#include <string>

namespace dorvane {

// The operations the helpers share.
class CodeComboBase : public CComboBox {
public:
    using CComboBox::CComboBox;

    // When an item is selected its text goes to out (otherwise out is
    // unchanged); answers the selection index, CB_ERR when none.
    int GetSelected(std::string& out) const;

protected:
    // Empties the box and adds the codes in order; false at the first add
    // that fails (the box then holds the codes added so far).
    template <class List, class CodeOf> bool FillCodes(const List* list, bool sorted, CodeOf codeOf)
    {
        SetSorted(sorted);
        InitStorage(list != nullptr ? list->GetCount() : 0, 0);
        ResetContent();
        if (list == nullptr) {
            return false;
        }
        for (const auto& record : *list) {
            if (AddCode(codeOf(record), sorted) < 0) {
                return false;
            }
        }
        return true;
    }
    int AddCode(const std::string& code, bool sorted);
    // An item equal to the whole code first; only when there is none the
    // first item that starts with it (case-insensitively). Selects the hit;
    // on none the selection stays. Answers the index or CB_ERR.
    int SelectCode(const std::string& code);
};

}  // namespace dorvane

class CEmployeeCombo : public dorvane::CodeComboBase {
public:
    using CodeComboBase::CodeComboBase;
    bool Fill(const CEmployeeList* list);
    int AddItem(CEmployeeRecord record);
    // Answers the selected index, CB_ERR when no item matches.
    int Select(CEmployeeRecord record);
};

class CConfigurationCombo : public dorvane::CodeComboBase {
public:
    using CodeComboBase::CodeComboBase;
    bool Fill(const CConfigurationList* list);
    int AddItem(CConfigurationRecord record);
    // Answers the selected index, CB_ERR when no item matches.
    int Select(CConfigurationRecord record);
};

class CServiceCenterCombo : public dorvane::CodeComboBase {
public:
    using CodeComboBase::CodeComboBase;
    bool Fill(const CServiceCenterList* list);
    int AddItem(CServiceCenterRecord record);
    // True when an item was selected.
    bool Select(CServiceCenterRecord record);
};

class CServiceAreaCombo : public dorvane::CodeComboBase {
public:
    using CodeComboBase::CodeComboBase;
    bool Fill(const CServiceAreaList* list);
    int AddItem(CServiceAreaRecord record);
    // True when an item was selected.
    bool Select(CServiceAreaRecord record);
};

class CSettingCombo : public dorvane::CodeComboBase {
public:
    using CodeComboBase::CodeComboBase;
    bool Fill(const CSettingList* list);
    int AddItem(CSettingPair record);
    // True when an item was selected.
    bool Select(CSettingPair record);
};

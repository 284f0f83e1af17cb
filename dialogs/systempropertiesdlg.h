// The page "General" of the Properties sheet: which named setting the
// window works with. Choosing another setting loads it into the working
// context; New... and Delete act on the ERP at once, also when the sheet is
// cancelled afterwards.
#pragma once

#include "dialogs/propertiespage.h"
#include "model/combohelpers.h"
#include "model/pairlists.h"

#include <string>

class CSystemPropertiesDialog : public dorvane::PropertiesPage {
public:
    CSystemPropertiesDialog();

    void DoDataExchange(CDataExchange* pDX) override;
    // Lists the user's settings; the window's own setting is always among
    // them (first, when the ERP does not list it).
    BOOL OnInitDialog() override;
    // After a Delete the page is not left, nor the sheet closed with OK,
    // until a setting is chosen.
    BOOL OnKillActive() override;

    // The combo box is left: the code (trailing blanks aside) must be one of
    // the user's settings; another setting than the working context's is
    // loaded into it. A load that fails leaves the page as it was before,
    // and a box says so.
    bool OnKillfocusSetting();
    void OnNewSetting();
    void OnDeleteSetting();

    std::string m_strSettingCode;
    std::string m_strSettingDescription;
    CSettingList m_settings;

private:
    // Loads the setting into the working context; false, and the working
    // context untouched, when the load failed.
    bool SwitchTo(const CSettingPair& setting);

    CSettingCombo m_comboSetting;
    // A Delete emptied the box; no setting is chosen.
    bool m_bNoSetting = false;
};

// The page "Colors" of the Properties sheet: the priority of each of the
// ten priority-timescale rows (red, yellow, green), kept in the page until
// it is left, and the service procedure of each of the six hatch patterns,
// stored as soon as its box is left after the planner chose another one.
#pragma once

#include "dialogs/propertiespage.h"
#include "model/codepairs.h"
#include "model/pairlists.h"
#include "platform/afx/combobox.h"
#include "platform/afx/controls.h"
#include "platform/afx/imagelist.h"
#include "platform/afx/listctrl.h"

class CViewColorProperties : public dorvane::PropertiesPage {
public:
    static constexpr int kHatchRows = 6;

    CViewColorProperties();

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    // Writes the page's ten rows into the working context.
    BOOL OnKillActive() override;

    void LoadFromContext();
    void RefreshPriorityList();
    void OnItemchangedPriorityList(NMHDR* pNMHDR, LRESULT* pResult);
    void OnIconRed();
    void OnIconYellow();
    void OnIconGreen();
    void OnClear();
    void OnUndo();
    // Hatch row 1 to 6 takes the procedure chosen in its box.
    void OnKillfocusHatch(int row);

    CComboBox m_comboDiagonalCrossHatch;
    CComboBox m_comboCrossHatch;
    CComboBox m_comboDownwardsHatch;
    CComboBox m_comboUpwardsHatch;
    CComboBox m_comboVertical;
    CComboBox m_comboHorizontal;
    CListCtrl m_listPriority;
    CButton m_buttonUndo;
    CButton m_buttonClear;
    // 0 red, 1 yellow, 2 green; -1 none checked.
    int m_nIconChoice = -1;
    CImageList m_images;
    int m_nRememberedRow = -1;
    CCodeListEntry m_rows[10];
    CCodeDescList m_procedures;

private:
    CComboBox& HatchCombo(int row);
    void InsertRows();
    void SetRememberedPriority(int priority);

    // The position each hatch box showed when the page was filled.
    int m_shownHatch[kHatchRows + 1] = {};
};

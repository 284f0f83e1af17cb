// The page "Display" of the Properties sheet: the resource view and
// timescale of the board, its begin, end and view date-times, the colour
// scheme, and the four background and twelve status colours. Each change
// goes into the working context when its control is left or clicked; the
// page shows the working context again every time it is shown.
#pragma once

#include "dialogs/propertiespage.h"
#include "model/types.h"
#include "platform/afx/combobox.h"
#include "platform/afx/controls.h"
#include "platform/afx/datetimectrl.h"

class CViewPropertiesDialog : public dorvane::PropertiesPage {
public:
    CViewPropertiesDialog();

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;

    void LoadFromContext();

    void OnKillfocusDataView();
    void OnKillfocusTimeView();
    void OnBackgroundColor();
    void OnStatusColor();
    void OnSchemeStatus();
    void OnSchemePriorityTimeScale();
    // Begin <= end is stored (the pair that was left); a begin later than
    // the end is refused ("svplnm2717") and the picker left shows the
    // stored value again.
    bool OnKillfocusBegin(int nIDLeft);
    bool OnKillfocusEnd(int nIDLeft);
    // begin <= view <= end is stored; otherwise "svplnm2719".
    bool OnKillfocusView(int nIDLeft);

    CComboBox m_comboDataView;
    CDateTimeCtrl m_viewTime;
    CDateTimeCtrl m_viewDate;
    CDateTimeCtrl m_endTime;
    CDateTimeCtrl m_endDate;
    CDateTimeCtrl m_beginTime;
    CDateTimeCtrl m_beginDate;
    CButton m_buttonStatusColor;
    CButton m_buttonBackgroundColor;
    CComboBox m_comboBackground;
    CComboBox m_comboStatus;
    CComboBox m_comboTimeView;
    // 0 "Status", 1 "Priority Time Scale".
    int m_nSchemeChoice = 0;
    int m_nColorScheme = 1;
    COLORREF m_backgroundColors[4] = {};
    COLORREF m_statusColors[12] = {};

private:
    void ResetPicker(int nIDLeft, time32_t stored);
    bool CheckBeginAndEnd(int nIDLeft, bool beginPair);
    void ChooseColor(CComboBox& areas, COLORREF* pageColors, int count, bool background);
};

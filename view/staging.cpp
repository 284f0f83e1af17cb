// What the control's row-height and tier events leave for later: the row
// height for the next Reload, the tier values for the next timescale
// update of the menu or toolbar.
#include "view/dorvaneview.h"

// The height given for one row is applied to every row, so the board keeps a uniform row height
// whichever row raised the event.
void CDorvaneView::OnRowHeightChanged(int* /*row*/, short* height)
{
    const int rows = m_board.GetRowCount();
    for (int row = 0; row < rows; ++row) {
        m_board.SetRowHeight(row, *height);
    }
    m_bRowHeightChanged = TRUE;
    m_nRowHeight = *height;
}

// Both tier handlers step through here, so a click on either tier moves the whole timescale. The
// view settings change at once, while the tier values wait in members: from Weeks, the view
// becomes Months and the members take the tier set of Months.
CBoardControl::TierSet CDorvaneView::StepTimescale()
{
    // A stored time view outside the six cases falls through to Days.
    int next = CViewSettings::Days;
    switch (m_context.m_viewSettings.TimeView()) {
    case CViewSettings::Hours: next = CViewSettings::Days; break;
    case CViewSettings::Days: next = CViewSettings::Weeks; break;
    case CViewSettings::Weeks: next = CViewSettings::Months; break;
    case CViewSettings::Months: next = CViewSettings::Quarters; break;
    case CViewSettings::Quarters: next = CViewSettings::Years; break;
    case CViewSettings::Years: next = CViewSettings::Hours; break;
    default: break;
    }
    m_context.m_viewSettings.TimeView(next);
    const CBoardControl::TierSet tiers = CBoardControl::TierSetOf(next);
    // A further step before ApplyStagedTiers overwrites these, so only the latest tier set is
    // kept.
    m_nUpperUnit = tiers.upperUnit;
    m_nLowerUnit = tiers.lowerUnit;
    m_nUpperFormat = tiers.upperFormat;
    m_nLowerFormat = tiers.lowerFormat;
    return tiers;
}

void CDorvaneView::OnUpperTierNextScale(std::string* /*label*/, short* unit)
{
    *unit = StepTimescale().upperUnit;
    m_bUpperTierChanged = TRUE;
}

void CDorvaneView::OnLowerTierNextScale(std::string* /*label*/, short* unit)
{
    *unit = StepTimescale().lowerUnit;
    m_bLowerTierChanged = TRUE;
}

void CDorvaneView::ApplyStagedTiers()
{
    // The upper handler already returned its own unit through the out parameter, leaving the lower
    // unit and both formats to set here.
    if (m_bUpperTierChanged) {
        m_board.SetLowerTierUnit(0, m_nLowerUnit);
        m_board.SetUpperTierFormat(0, m_nUpperFormat);
        m_board.SetLowerTierFormat(0, m_nLowerFormat);
        m_bUpperTierChanged = m_bLowerTierChanged = FALSE;
    }
    if (m_bLowerTierChanged) {
        m_board.SetUpperTierUnit(0, m_nUpperUnit);
        m_board.SetUpperTierFormat(0, m_nUpperFormat);
        m_board.SetLowerTierFormat(0, m_nLowerFormat);
        m_bUpperTierChanged = m_bLowerTierChanged = FALSE;
    }
}

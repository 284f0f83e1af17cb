// The boxes of every detail-sheet page: for each control of the page's
// template, the record field it shows and the rule it is shown by, in the
// template's tab order.
#pragma once

#include "dialogs/detailpage.h"

#include <span>

namespace dorvane {

extern const std::span<const DetailBox> kOrderGeneralBoxes;
extern const std::span<const DetailBox> kOrderTimesBoxes;
extern const std::span<const DetailBox> kOrderSalesBoxes;
extern const std::span<const DetailBox> kOrderExternBoxes;
extern const std::span<const DetailBox> kOrderInvoicingBoxes;
extern const std::span<const DetailBox> kOrderFinancialsBoxes;
extern const std::span<const DetailBox> kActivityGeneralBoxes;
extern const std::span<const DetailBox> kActivityTimesBoxes;
extern const std::span<const DetailBox> kActivityRequirementsBoxes;
extern const std::span<const DetailBox> kActivityActualsBoxes;
extern const std::span<const DetailBox> kActivityCallBoxes;
extern const std::span<const DetailBox> kPlannedGeneralBoxes;
extern const std::span<const DetailBox> kPlannedPlanningBoxes;
extern const std::span<const DetailBox> kPlannedExecutionBoxes;
extern const std::span<const DetailBox> kPlannedSubcontractingBoxes;
extern const std::span<const DetailBox> kConfigGeneralBoxes;
extern const std::span<const DetailBox> kConfigServiceDataBoxes;
extern const std::span<const DetailBox> kConfigLocationBoxes;
extern const std::span<const DetailBox> kEngineerBoxes;
extern const std::span<const DetailBox> kEngineerSkillsBoxes;

}  // namespace dorvane

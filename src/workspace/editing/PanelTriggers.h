#pragma once

#include <functional>

namespace quarvo::core {
class TdmLocalStore;
}

namespace quarvo::workspace {

class TMain;

namespace editing {

// What the detail-panel controls run.
struct PanelTriggerActions {
    std::function<void()> recalcEstimate;  // estimate recalculation
    std::function<void()> recalcSchedule;  // schedule recalculation
    std::function<void()> buyerLeft;       // "Sold to:" left
};

// The actions of the program: the edit that set the trigger off is posted first, so that the
// re-read shows it rather than dropping it.
PanelTriggerActions panelTriggerActions(core::TdmLocalStore& store);

// Wires the triggers of the detail panels:
// - "Material cost included" of the estimate (IB_CBMatCostIncl) and of the schedule
//   (IB_CheckBox3): a click that switched the flag runs the recalculation;
// - the estimate's "Stone Type:" (IB_LookupCombo11), the product drop-down in the estimate
//   items' grid (IB_LookupCombo7) and the schedule's "Stock Code:" (IB_LookupCombo12): the
//   drop-down closing with a changed link runs the recalculation;
// - "Sold to:" (IB_LookupCombo16): leaving it fills in the buyer.
void connectPanelTriggers(TMain& window, const PanelTriggerActions& actions);

}  // namespace editing
}  // namespace quarvo::workspace

/*
 * Hooks detail-panel controls to recalculation actions. Check boxes fire after a click that
 * changed the linked value, lookup combos when they close with a change, and the buyer combo when
 * the focus leaves it. panelTriggerActions supplies the actions; the two recalculations post the
 * pending master and item edits before re-reading.
 */
#include "workspace/editing/PanelTriggers.h"

#include "core/datamodule/TdmLocalStore.h"
#include "platform/data/LiveQuery.h"
#include "platform/dataui/TIB_CheckBox.h"
#include "platform/dataui/TIB_LookupCombo.h"
#include "platform/dataui/TvornGrid.h"
#include "workspace/TMain.h"
#include "workspace/editing/RecordCommands.h"
#include "platform/ui/GuardedSlot.h"
#include "platform/ui/HandlerFailure.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFocusEvent>

namespace quarvo::workspace::editing {

namespace {

// Runs an action when the watched control loses the focus to anything but its own list.
class LeaveWatch : public QObject {
public:
    // The watch is parented to the control, so Qt deletes it along with the control.
    LeaveWatch(QWidget* control, std::function<void()> action) : QObject(control), action_(std::move(action))
    {
        control->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    try {
        // Focus lost to a popup, or while the combo's own list is visible, is not a leave. Without
        // this check, opening the list would already run the action.
        if (event->type() == QEvent::FocusOut && static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason &&
            !listOpen(watched) && action_) {
            // A failure is told once the focus change is over.
            try {
                // A failure of the action is handed on to run later, so it does not break the
                // focus change in progress.
                action_();
            } catch (...) {
                ui::Application::handleExceptionLater(std::current_exception(), watched);
            }
        }
        // The event is always passed on, so the control still loses the focus normally.
        return QObject::eventFilter(watched, event);
    } catch (...) {
        // A failure in the filter itself is reported, and the event is swallowed.
        ui::handlerFailed(watched, event);
        return true;
    }

private:
    static bool listOpen(QObject* watched)
    {
        auto* combo = qobject_cast<QComboBox*>(watched);
        return combo && combo->view() && combo->view()->isVisible();
    }
    std::function<void()> action_;
};

// A flag box: the action runs after a click that switched the row's value.
void onFlagClicked(dataui::TIB_CheckBox* box, const std::function<void()>& action)
{
    if (!box)
        return;
    // The shared value holds the link's value at press time and is compared at click time. A press
    // released outside the box gives no click, and the next press overwrites the value.
    auto before = std::make_shared<QVariant>();
    QObject::connect(box, &QAbstractButton::pressed, box, ui::guarded([box, before] { *before = box->link().value(); }));
    QObject::connect(box, &QAbstractButton::clicked, box, ui::guarded([box, before, action] {
        if (box->link().value() != *before && action)
            action();
    }));
}

void onChangedCloseUp(dataui::TIB_LookupCombo* combo, const std::function<void()>& action)
{
    if (!combo)
        return;
    // Only a close-up that reports a changed link runs the action.
    QObject::connect(combo, &dataui::TIB_LookupCombo::closedUp, combo, ui::guarded([action](bool changed) {
        if (changed && action)
            action();
    }));
}

}  // namespace

PanelTriggerActions panelTriggerActions(core::TdmLocalStore& store)
{
    PanelTriggerActions actions;
    actions.recalcEstimate = [&store] {
        // The master and item edits are posted before recalculating, because the re-read would
        // otherwise drop them.
        store.IB_QEstimates.postPending();
        store.IB_QEstimateItems.postPending();
        RecalcEstimateItems(store);
    };
    actions.recalcSchedule = [&store] {
        store.IB_QJSchedule.postPending();
        store.IB_QJScheduleItems.postPending();
        RecalcScheduleItems(store);
    };
    actions.buyerLeft = [&store] { applyBuyer(store.IB_QBPSales, store.IB_QBPSalesName); };
    return actions;
}

void connectPanelTriggers(TMain& window, const PanelTriggerActions& actions)
{
    const auto box = [&window](const char* name) {
        return window.findChild<dataui::TIB_CheckBox*>(QString::fromLatin1(name));
    };
    const auto combo = [&window](const char* name) {
        return window.findChild<dataui::TIB_LookupCombo*>(QString::fromLatin1(name));
    };
    onFlagClicked(box("IB_CBMatCostIncl"), actions.recalcEstimate);
    onFlagClicked(box("IB_CheckBox3"), actions.recalcSchedule);
    onChangedCloseUp(combo("IB_LookupCombo11"), actions.recalcEstimate);
    onChangedCloseUp(combo("IB_LookupCombo12"), actions.recalcSchedule);
    if (window.vornGrid9) {
        window.vornGrid9->OnLookupEditor = [action = actions.recalcEstimate](dataui::TvornGrid&, const QString& column,
                                                                             dataui::TIB_LookupCombo* editor) {
            // The column name is compared case-insensitively. Editors for other columns are left
            // unhooked.
            if (column.compare(QLatin1String("LUPRODTYPE"), Qt::CaseInsensitive) != 0)
                return;
            // The editor gets the name IB_LookupCombo7 each time it is created for this column.
            editor->setObjectName(QStringLiteral("IB_LookupCombo7"));
            onChangedCloseUp(editor, action);
        };
    }
    if (auto* buyer = combo("IB_LookupCombo16"))
        new LeaveWatch(buyer, actions.buyerLeft);
}

}  // namespace quarvo::workspace::editing

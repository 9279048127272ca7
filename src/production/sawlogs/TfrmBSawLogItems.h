#pragma once

#include "production/sawlogs/SawLogItemsWindow.h"

namespace quarvo::production {

// "Bridge/Wire Saw Logs": the slabs on an open bridge/wire saw log, the billets keyed from the
// sheet, and their submission.
class TfrmBSawLogItems : public SawLogItemsWindow {
    Q_OBJECT
public:
    explicit TfrmBSawLogItems(core::TdmLocalStore& dm, QWidget* owner = nullptr);
    ~TfrmBSawLogItems() override;

    QButtonGroup* rgTarget = nullptr;  // "To Billets" / "To Slabs"; nothing reads it

    void BitBtn1Click() override;
    SubmitOutcome lastOutcome = SubmitOutcome::Refused;

protected:
    void activated() override;
};

extern TfrmBSawLogItems* frmBSawLogItems;

}  // namespace quarvo::production

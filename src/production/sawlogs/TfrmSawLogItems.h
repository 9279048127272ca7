#pragma once

#include "production/sawlogs/SawLogItemsWindow.h"

class QCheckBox;

namespace quarvo::production {

// "Gang/Wire Saw Logs": the blocks on an open gang/wire saw log, the slabs keyed from the
// filled-in sheet, and their submission.
class TfrmSawLogItems : public SawLogItemsWindow {
    Q_OBJECT
public:
    explicit TfrmSawLogItems(core::TdmLocalStore& dm, QWidget* owner = nullptr);
    ~TfrmSawLogItems() override;

    QButtonGroup* rgBlockResidual = nullptr;  // 0 "Full Block Used", 1 "Part Block Remains"
    QCheckBox* cbmTagReceived = nullptr;
    QLabel* IB_Label2 = nullptr;              // "Residual"
    dataui::TIB_Edit *IB_EditRlength = nullptr, *IB_EditRWidth = nullptr, *IB_EditRHeight = nullptr;
    DataReadout *IB_TextRVolume = nullptr, *IB_TextRMass = nullptr;

    void rgBlockResidualClick();
    void cbmTagReceivedClick();
    void BitBtn1Click() override;
    // The outcome of the last "Submit".
    SubmitOutcome lastOutcome = SubmitOutcome::Refused;

protected:
    void activated() override;

private:
    void enableResidual(bool on, bool withReadouts);
};

// The window while it exists.
extern TfrmSawLogItems* frmSawLogItems;

}  // namespace quarvo::production

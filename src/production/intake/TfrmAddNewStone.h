#pragma once

#include "production/common/ToolWindow.h"
#include "production/intake/AddStoneData.h"

class QLabel;
class QMenu;
class QPushButton;
class QSplitter;

namespace quarvo::core { class TdmLocalStore; }
namespace quarvo::dataui {
class TIB_Date;
class TIB_Edit;
class TvornGrid;
}

namespace quarvo::production {

class DataText;

// "Add Purchased Stone": staged purchased blocks, grouped in batches, completed here and
// turned into inventory by "Insert Batch". The lists edit in the default transaction;
// "Insert Batch" writes in the window's own.
class TfrmAddNewStone : public ToolWindow {
    Q_OBJECT
public:
    explicit TfrmAddNewStone(core::TdmLocalStore& store, QWidget* owner = nullptr);
    ~TfrmAddNewStone() override;

    AddStoneData data;

    void BitBtn4Click();  // New Batch
    void BitBtn1Click();  // Insert Batch
    void BitBtn2Click();  // Recalculate
    void ToggleActive2Click();
    void HideDocumentList1Click();
    void ShowDocumentList1Click();
    void CopyDown1Click();
    void Exit1Click();
    // Shows the five totals.
    void showTotals();

    dataui::TvornGrid* vornGrid1 = nullptr;  // batches
    dataui::TvornGrid* vornGrid2 = nullptr;  // staged blocks
    DataText* batchNumber = nullptr;
    dataui::TIB_Date* batchDate = nullptr;
    dataui::TIB_Edit* batchReference = nullptr;
    QPushButton *BitBtn4 = nullptr, *BitBtn1 = nullptr, *BitBtn2 = nullptr, *BitBtn3 = nullptr;
    QPushButton *HideBatches = nullptr, *ShowBatches = nullptr;
    QLabel *TotalVolume = nullptr, *TotalOVolume = nullptr, *TotalMass = nullptr, *TotalOMass = nullptr,
           *ItemCount = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QMenu* PopupMenu2 = nullptr;

protected:
    void FormClose() override;

private:
    void buildMenus();

    core::TdmLocalStore& store_;
    QSplitter* splitter_ = nullptr;
    QWidget* batchPanel_ = nullptr;
    QWidget* stonePanel_ = nullptr;
};

// The window while it exists (cleared when it goes).
inline TfrmAddNewStone* frmAddNewStone = nullptr;

}  // namespace quarvo::production

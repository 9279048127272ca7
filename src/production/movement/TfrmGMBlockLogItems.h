#pragma once

#include "production/common/ToolWindow.h"
#include "production/common/WindowTransaction.h"
#include "platform/data/DataSource.h"
#include "platform/data/LiveQuery.h"

#include <memory>

class QMenu;
class QPushButton;
class QSplitter;

namespace quarvo::core { class TdmLocalStore; }
namespace quarvo::dataui {
class TIB_CheckBox;
class TIB_Date;
class TIB_Edit;
class TIB_LookupCombo;
class TvornGrid;
}

namespace quarvo::production {

class DataText;

// "Block Movement Picking Slips": slips that move blocks to one destination area, submitted
// once when the move is requested and once when it is done.
class TfrmGMBlockLogItems : public ToolWindow {
    Q_OBJECT
public:
    explicit TfrmGMBlockLogItems(core::TdmLocalStore& store, QWidget* owner = nullptr);
    ~TfrmGMBlockLogItems() override;

    void FormActivate();
    void Exit1Click();
    void ToggleActive2Click();
    void NewPickingSlip1Click();
    void Refresh2Click();
    void Filteronactive1Click();
    void PrintPickingSlip1Click();
    void BitBtn1Click();

    // The window's own lookups (the default transaction).
    data::LiveQuery IB_QProjectLookup;
    data::LiveQuery IB_QDestination;
    data::DataSource dsProjectLookup{QStringLiteral("dsProjectLookup"), &IB_QProjectLookup};
    data::DataSource dsDestination{QStringLiteral("dsDestination"), &IB_QDestination};
    // The window's own transaction and statement object.
    std::unique_ptr<WindowTransaction> IB_Transaction1;

    dataui::TvornGrid* vornGrid1 = nullptr;  // slips
    dataui::TvornGrid* vornGrid2 = nullptr;  // blocks of the slip
    DataText* IB_Text5 = nullptr;
    dataui::TIB_Edit* IB_Edit1 = nullptr;
    dataui::TIB_Date* IB_Date1 = nullptr;
    dataui::TIB_LookupCombo* IB_LookupCombo1 = nullptr;
    dataui::TIB_LookupCombo* IB_LookupCombo2 = nullptr;
    dataui::TIB_CheckBox* IB_CheckBox2 = nullptr;  // requested
    dataui::TIB_CheckBox* IB_CheckBox1 = nullptr;  // complete
    QPushButton* BitBtn1 = nullptr;                // Submit
    QPushButton* BitBtn2 = nullptr;                // Picking Slip
    QMenu* PopupMenu1 = nullptr;
    QMenu* PopupMenu2 = nullptr;
    QAction* Filteronactive1 = nullptr;

protected:
    void FormClose() override;
    void changeEvent(QEvent* event) override;

private:
    // The slips, their blocks and the lookups, in the order they open.
    QList<data::LiveQuery*> lists();
    void FormCreate();
    void buildMenus();
    void setupLookups();

    core::TdmLocalStore& store_;
    QSplitter* splitter_ = nullptr;
    QWidget* panel_ = nullptr;
    QWidget* upperPanel_ = nullptr;
};

// The window while it exists (cleared when it goes).
inline TfrmGMBlockLogItems* frmGMBlockLogItems = nullptr;

}  // namespace quarvo::production

#pragma once

#include "production/common/ToolWindow.h"

#include <QVariantList>

class QCheckBox;
class QLabel;
class QMenu;
class QPushButton;
class QSplitter;

namespace quarvo::core { class TdmLocalStore; }
namespace quarvo::data { class LiveQuery; }
namespace quarvo::dataui {
class TIB_CheckBox;
class TIB_Edit;
class TvornGrid;
}

namespace quarvo::production {

class DataRadioGroup;
class DataText;

// "Gang/Wire Saw Request": the saw requests of the schedules with their lines. All editing
// happens in the data module's default transaction; closing the window saves the edits.
class TfrmSawRequest : public ToolWindow {
    Q_OBJECT
public:
    explicit TfrmSawRequest(core::TdmLocalStore& store, QWidget* owner = nullptr);
    ~TfrmSawRequest() override;

    // Commands (also the menu items' handlers).
    void Exit1Click();
    void ToggleActive2Click();
    void Print1Click();
    void CopyDown1Click();
    void NewRequest1Click();

    dataui::TvornGrid* vornGrid1 = nullptr;  // requests
    dataui::TvornGrid* vornGrid2 = nullptr;  // lines
    DataText* IB_Text5 = nullptr;
    dataui::TIB_Edit* IB_Edit2 = nullptr;
    QPushButton* BitBtn1 = nullptr;
    DataText *IB_Text1 = nullptr, *IB_Text2 = nullptr, *IB_Text3 = nullptr;
    dataui::TIB_CheckBox* IB_CheckBox1 = nullptr;
    DataRadioGroup* IB_RadioGroup1 = nullptr;
    QMenu* PopupMenu1 = nullptr;  // request list and upper panel
    QMenu* PopupMenu2 = nullptr;  // lines
    QVariantList RequestRow;

protected:
    void FormClose() override;

private:
    // The requests, their lines and the lookups, in the order they open.
    QList<data::LiveQuery*> lists();
    void FormCreate();
    void buildMenus();
    void vornGrid2Enter(dataui::TvornGrid& grid);

    core::TdmLocalStore& store_;
    QSplitter* splitter_ = nullptr;
    QWidget* panel_ = nullptr;
    QWidget* upperPanel_ = nullptr;
};

// The window while it exists (cleared when it goes).
inline TfrmSawRequest* frmSawRequest = nullptr;

}  // namespace quarvo::production

#pragma once

#include "platform/data/LiveQuery.h"
#include "production/common/ToolWindow.h"

class QFormLayout;
class QLabel;

namespace quarvo::core {
class TdmLocalStore;
}
namespace quarvo::data {
class DataSource;
}
namespace quarvo::dataui {
class TvornGrid;
}

namespace quarvo::production {

class TIB_Text;

// A small read-only window that shows who created and last changed the current record of a
// work area, and when; its readouts follow the current row of the shared data sources.
class TAuditWindow : public ToolWindow {
    Q_OBJECT
public:
    TAuditWindow(const QString& caption, QWidget* owner);

protected:
    // A readout named `name` bound to `field` of `source` (unbound when source is null).
    TIB_Text* readout(const QString& name, data::DataSource* source, const QString& field);
    // A labelled line of readouts.
    void addLine(const QString& caption, std::initializer_list<QWidget*> readouts);
    QFormLayout* form_;
};

// "Block Audit": the current block.
class TBlockEdit : public TAuditWindow {
    Q_OBJECT
public:
    TBlockEdit(core::TdmLocalStore& store, QWidget* owner);
};

// "Slab Audit": the current slab, with its project and work order.
class TSlabEdit : public TAuditWindow {
    Q_OBJECT
public:
    TSlabEdit(core::TdmLocalStore& store, QWidget* owner);
};

// "Billet Audit": the current billet, with its project, work order and schedule.
class TBilletEdit : public TAuditWindow {
    Q_OBJECT
public:
    TBilletEdit(core::TdmLocalStore& store, QWidget* owner);
};

// The stamps of a window whose source the opener chooses: IB_Text7 the creation stamp,
// IB_Text8 the update stamp, IB_Text17 the updating user, IB_Text18 the creating user.
class TStampedAuditWindow : public TAuditWindow {
    Q_OBJECT
public:
    TStampedAuditWindow(const QString& caption, QWidget* owner);
    // Binds the four readouts to `source` with the given stamp columns and USERUPDATE, USERCREATE.
    void bindStamps(data::DataSource* source, const QString& createField, const QString& updateField);

    TIB_Text *IB_Text7 = nullptr, *IB_Text8 = nullptr, *IB_Text17 = nullptr, *IB_Text18 = nullptr;
};

// "Audit": the current estimate item or sale item, as the opener binds it.
class TItemEdit : public TStampedAuditWindow {
    Q_OBJECT
public:
    explicit TItemEdit(QWidget* owner);
};

// "Schedule Audit": the current schedule item, with the billets cut for it and their length.
class TSchedItemEdit : public TStampedAuditWindow {
    Q_OBJECT
public:
    TSchedItemEdit(core::TdmLocalStore& store, QWidget* owner);

    // The billets whose link points at the current schedule item, and their total length.
    data::LiveQuery IB_Query1;
    data::LiveQuery IB_Query2;
    data::DataSource* DataSource1 = nullptr;
    data::DataSource* DataSource2 = nullptr;
    dataui::TvornGrid* IB_Grid1 = nullptr;
    // The total after "Billets:", in metres.
    QLabel* TotalLength = nullptr;

protected:
    void FormClose() override;

private:
    void showTotal();
};

// The total length of the billets (millimetres) shown in metres; empty when there is none.
QString billetTotalText(const QVariant& millimetres);

extern TBlockEdit* BlockEdit;
extern TSlabEdit* SlabEdit;
extern TBilletEdit* BilletEdit;
extern TItemEdit* ItemEdit;
extern TSchedItemEdit* SchedItemEdit;

// The "Item Audit" command for the open work area: Inventory (0) the block, slab and billet
// windows; Estimates (3) and By-product Sales (4) the item window bound to the estimate or sale
// items; Schedules (5) the schedule-item window. Each is created once; the item windows are
// bound anew every time.
void openItemAudit(core::TdmLocalStore& store, QWidget* owner, int area);

}  // namespace quarvo::production

#pragma once

#include "core/datamodule/events/UserMessages.h"
#include "production/common/DataReadout.h"
#include "production/common/MainHooks.h"
#include "production/common/ToolWindow.h"
#include "production/common/WindowTransaction.h"
#include "production/sawlogs/SawLogSubmissions.h"

#include <QColor>
#include <QDate>
#include <QVariantList>

#include <functional>

class QButtonGroup;
class QFrame;
class QGridLayout;
class QLabel;
class QMenu;
class QPushButton;
class QRadioButton;
class QSplitter;
class QVBoxLayout;

namespace quarvo::core {
class TdmLocalStore;
}
namespace quarvo::data {
class DataSource;
class LiveQuery;
}
namespace quarvo::dataui {
class TIB_Edit;
class TvornGrid;
}

namespace quarvo::production {

// What tells the two saw-log windows apart.
struct SawLogWindowSetup {
    QString caption;
    data::DataSource* listSource;   // the blocks (slabs) on an open log
    data::DataSource* linesSource;  // their log lines
    QList<data::LiveQuery*> openOrder;
    QList<data::LiveQuery*> closeOrder;
    QString lineKey;                // key column of a log line
    QStringList copyColumns;        // what "Copy Down" copies
    QStringList copyBlank;          // what must be empty in the next line
    int* panelWidth;                // the setting that keeps the right panel's width
    int panelMinimum;
    QString numberColumn;           // BLOCKNO or SLABNO, shown above the panel
    QString sawTitles[2];           // the two saws
    QString totalTitle;             // "Total Slab Volume:"
    QString linesTitle;             // "Slabs Logged:"
    const double* total;            // the data module's running volume total
    core::MessageReceiver receiver;
};

// A marker painted at the right edge of the comments cell of the list: from
// (slot - 1) * 5 to slot * 5 pixels left of the edge, when `on` holds for the painted row.
struct RowMarker {
    int slot;
    std::function<bool(dataui::TvornGrid&, int row)> on;
    QColor color;
};

// The frame both saw-log windows share: the list of blocks (slabs) on an open log on the left;
// on the right the current one's number, its usable size, the saw, the volume total, "Submit"
// and the grid of its log lines. The window's own transaction runs the submission.
class SawLogItemsWindow : public ToolWindow {
    Q_OBJECT
public:
    SawLogItemsWindow(core::TdmLocalStore& dm, SawLogWindowSetup setup, QWidget* owner = nullptr);
    ~SawLogItemsWindow() override;

    // What the submission asks of the main window, and today's date (tests replace them).
    MainHooks hooks = MainHooks::ofMainWindow();
    std::function<QDate()> today = [] { return QDate::currentDate(); };

    dataui::TvornGrid* vornGrid1 = nullptr;  // the list
    dataui::TvornGrid* vornGrid2 = nullptr;  // the log lines
    DataReadout* IB_Text5 = nullptr;
    QLabel* IB_Label1 = nullptr;             // "Useable"
    DataReadout *IB_TextULength = nullptr, *IB_TextUWidth = nullptr, *IB_TextUHeight = nullptr,
                *IB_TextUVolume = nullptr, *IB_TextUMass = nullptr;
    QButtonGroup* rgSawType = nullptr;
    QLabel* StaticText2 = nullptr;           // the volume total
    QPushButton* BitBtn1 = nullptr;          // "Submit"
    QMenu* listMenu = nullptr;
    QMenu* linesMenu = nullptr;
    QVariantList ItemRow;

    // The saw chosen (-1: none).
    int sawType() const;

    void FormActivate();
    void OnUmUpdateVolumeTotal();
    void OnUmUpdateLogItemState();
    void ToggleActive2Click();
    void CopyDown1Click();
    void RefreshLogItems();
    void Exit1Click();
    virtual void BitBtn1Click() = 0;

protected:
    // Runs once the window is built (FormCreate): colours, the lists opened in order, the
    // panel width, the total shown, then the placement.
    void FormCreate();
    void FormClose() override;
    // Called on every activation and message 1086.
    virtual void activated() = 0;
    bool event(QEvent* event) override;

    // Opens the lists that are closed (at creation, and on activation those that could not be
    // read); true when any was. A reconnect opens them again itself.
    bool openLists();
    // Lets the data module count the lines of the list's current row.
    void countLines();
    // Points the five usable-size readouts at the given columns.
    void bindUseable(const QStringList& columns);
    // Titles and markers of the list.
    void paintList(const QList<QPair<QString, int>>& titles, int markerColumn, const QList<RowMarker>& markers);
    // The window's own transaction and the context of its submission.
    SawLogContext context();

    core::TdmLocalStore& dm;
    SawLogWindowSetup setup_;
    WindowTransaction transaction_;
    QGridLayout* upper = nullptr;  // the controls above the total; the windows add theirs
    QVBoxLayout* lower = nullptr;  // between the total and the log lines
    QFrame* upperPanel = nullptr;
    QSplitter* splitter_ = nullptr;
    QWidget* rightPanel_ = nullptr;
    QLabel* linesBar_ = nullptr;
};

}  // namespace quarvo::production

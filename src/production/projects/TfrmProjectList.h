#pragma once

#include <QWidget>

#include <functional>

class QMenu;

namespace quarvo::core {
class TdmLocalStore;
}
namespace quarvo::dataui {
class TvornGrid;
}

namespace quarvo::production {

// "New Project": a project and one empty work order of it, each posted, then saved.
void newProject(core::TdmLocalStore& store, const std::function<void()>& saveEdits);

// The name cell's markers, counted from the cell's right edge (slot 1 is 0-5 pixels): blue
// while active, red for a group project, maroon when the type flag is not set, green for
// program stone. Returns (slot, colour) pairs.
QList<std::pair<int, QColor>> projectMarkers(const QString& active, const QString& groupType, const QString& type,
                                             const QString& program);

// "Project Listing": the shared projects with their details and work orders. A tool window
// that stays on top; every change is made in the default transaction ("Save Edits" keeps it).
class TfrmProjectList : public QWidget {
    Q_OBJECT
public:
    explicit TfrmProjectList(core::TdmLocalStore& store, QWidget* owner = nullptr);
    ~TfrmProjectList() override;

    // Acts only while the project grid is the window's active control.
    void ToggleActive2Click();
    void NewProject1Click();

    dataui::TvornGrid* vornGrid1 = nullptr;
    dataui::TvornGrid* vornGrid2 = nullptr;
    QMenu* popup = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    core::TdmLocalStore& store_;
};

extern TfrmProjectList* frmProjectList;

// "View Project List": creates the window once and shows it.
void showProjectList(core::TdmLocalStore& store, QWidget* owner);

}  // namespace quarvo::production

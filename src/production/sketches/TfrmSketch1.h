#pragma once

#include "platform/data/DataSource.h"
#include "platform/data/LiveQuery.h"

#include <QWidget>

class QMenu;
class QMimeData;

namespace quarvo::core {
class TdmLocalStore;
}
namespace quarvo::dataui {
class TIB_Image;
}

namespace quarvo::production {

// One of the two sketches of the schedule item current in the data module ("Sketch 1" shows
// SKETCH1, "Sketch 2" SKETCH2). The picture can be pasted, imported, copied and deleted; every
// change is posted into the current schedule item in the default transaction and kept by
// "Save Edits". A tool window that stays on top; its placement is kept under its caption.
class TfrmSketch1 : public QWidget {
    Q_OBJECT
public:
    explicit TfrmSketch1(core::TdmLocalStore& store, QWidget* owner = nullptr);
    ~TfrmSketch1() override;

    // Both queries follow the current schedule item; the opener binds one of them.
    data::LiveQuery IB_QSketch1;
    data::LiveQuery IB_QSketch2;
    data::DataSource dsSketch;
    dataui::TIB_Image* IB_Image1 = nullptr;
    QMenu* popup = nullptr;

    // The pop-up menu's commands. Each returns whether the picture changed.
    bool pasteFromClipboard(const QMimeData* clipboard);
    bool importSketch(const QString& file);
    void copyToClipboard() const;
    bool deleteSketch();
    // Asks for a picture file ("Import Sketch File") and imports it.
    void importSketchFromFile();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    bool store(const QImage& picture);
};

extern TfrmSketch1* frmSketch1;
extern TfrmSketch1* frmSketch2;

// "Sketch 1" (which 1) and "Sketch 2" (which 2): opens the window once.
void openSketch(core::TdmLocalStore& store, QWidget* owner, int which);

// The text of the information box when the clipboard holds no picture.
extern const QString kNoClipboardPicture;

}  // namespace quarvo::production

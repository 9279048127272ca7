#pragma once

#include <QList>
#include <QObject>
#include <QPixmap>

namespace quarvo::core {

// The image store: image lists only, no behaviour. Created second at start (dmImages).
// All images are painted by the program itself.
class TdmImages : public QObject {
    Q_OBJECT
public:
    explicit TdmImages(QObject* parent = nullptr);
    ~TdmImages() override;

    // Command symbols of the tool bar (24 x 24), normal, hot (under the mouse) and disabled.
    QList<QPixmap> ImageListToolBar, ImageListToolBarHot, ImageListToolBarDisabled;
    // The same symbols for menus (16 x 16), normal and disabled.
    QList<QPixmap> ImageListMenus, ImageListMenusDisabled;
    // The same symbols for links (16 x 16), normal, hot and disabled.
    QList<QPixmap> ImageListLinks, ImageListLinksHot, ImageListLinksDisabled;
    // Record navigator buttons (30 x 20): first, prior, next, last, insert, delete, edit,
    // post, cancel, refresh; normal, hot and disabled.
    QList<QPixmap> ImageListNavigator, ImageListNavigatorHot, ImageListNavigatorDisabled;
    // The nine title glyphs of the grids, in the order up-sortable, down-sortable,
    // both-sortable, natural-sortable, up, down, both-up, both-down, natural.
    QList<QPixmap> ImageListGrids;
    // Record state marks: 0 active, 1 inactive.
    QList<QPixmap> GeneralActiveImages;
    // The title glyphs of the project and saw-log lists (the grids' nine, same order).
    QList<QPixmap> ImageListProjectList;

    // Every list, for walks over all of them (fourteen).
    QList<const QList<QPixmap>*> allLists() const;
};

// The single instance, set while it exists.
extern TdmImages* dmImages;

}  // namespace quarvo::core

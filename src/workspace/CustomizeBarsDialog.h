#pragma once

#include "workspace/BarLayout.h"

#include <QDialog>

class QAction;
class QListWidget;

namespace quarvo::workspace {

// Lets the user choose the commands of the tool bar and their order: every command on the
// left, the tool bar's entries on the right.
class CustomizeBarsDialog : public QDialog {
    Q_OBJECT
public:
    CustomizeBarsDialog(const QList<QAction*>& commands, const QList<BarItem>& toolBar, QWidget* parent = nullptr);
    QList<BarItem> toolBarItems() const;

private:
    void addCommand();
    void addSeparator();
    void removeEntry();
    void moveEntry(int step);
    void addEntry(const BarItem& item);

    QList<QAction*> commands_;
    QListWidget* available_;
    QListWidget* chosen_;
};

}  // namespace quarvo::workspace

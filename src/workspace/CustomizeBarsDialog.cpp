/*
 * A dialog that edits the tool bar as a list. The left list shows every command passed in, and the
 * right list starts from the tool bar's current items. The buttons add commands, insert
 * separators, and remove or reorder rows of the right list. Each right-hand row stores its command
 * name and original caption in item roles, so toolBarItems can rebuild the items from the rows in
 * their current order. The dialog only reads the actions it is given.
 */
#include "workspace/CustomizeBarsDialog.h"
#include "platform/ui/GuardedSlot.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace quarvo::workspace {

namespace {
// kItemRole holds a command's object name; kCaptionRole holds the caption the entry came with,
// ampersands kept, so an unchanged entry comes back from toolBarItems with that same caption.
constexpr int kItemRole = Qt::UserRole;
constexpr int kCaptionRole = Qt::UserRole + 1;

// Strips every ampersand for display, so "Sa&ve Edits" becomes "Save Edits".
QString plain(QString caption)
{
    return caption.remove(QLatin1Char('&'));
}
}  // namespace

CustomizeBarsDialog::CustomizeBarsDialog(const QList<QAction*>& commands, const QList<BarItem>& toolBar,
                                         QWidget* parent)
    : QDialog(parent), commands_(commands)
{
    setWindowTitle(QStringLiteral("Customize"));
    available_ = new QListWidget(this);
    chosen_ = new QListWidget(this);
    for (QAction* command : commands_) {
        // Each left-hand row reads "data: caption", with the action's data as a string and its
        // caption without ampersands, and keeps the action's object name for addCommand to use.
        auto* row = new QListWidgetItem(
            QStringLiteral("%1: %2").arg(command->data().toString(), plain(command->text())), available_);
        row->setData(kItemRole, command->objectName());
    }
    for (const BarItem& item : toolBar)
        addEntry(item);

    auto* add = new QPushButton(QStringLiteral("Add >"), this);
    auto* separator = new QPushButton(QStringLiteral("Separator >"), this);
    auto* remove = new QPushButton(QStringLiteral("< Remove"), this);
    auto* up = new QPushButton(QStringLiteral("Up"), this);
    auto* down = new QPushButton(QStringLiteral("Down"), this);
    connect(add, &QPushButton::clicked, this, ui::guarded(this, &CustomizeBarsDialog::addCommand));
    connect(separator, &QPushButton::clicked, this, ui::guarded(this, &CustomizeBarsDialog::addSeparator));
    connect(remove, &QPushButton::clicked, this, ui::guarded(this, &CustomizeBarsDialog::removeEntry));
    connect(up, &QPushButton::clicked, this, ui::guarded([this] { moveEntry(-1); }));
    connect(down, &QPushButton::clicked, this, ui::guarded([this] { moveEntry(1); }));
    connect(available_, &QListWidget::itemDoubleClicked, this, ui::guarded(this, &CustomizeBarsDialog::addCommand));

    auto* buttons = new QVBoxLayout;
    for (QPushButton* button : {add, separator, remove, up, down})
        buttons->addWidget(button);
    buttons->addStretch();

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Commands:"), this), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Tool bar:"), this), 0, 2);
    grid->addWidget(available_, 1, 0);
    grid->addLayout(buttons, 1, 1);
    grid->addWidget(chosen_, 1, 2);

    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(box);
    resize(640, 420);
}

void CustomizeBarsDialog::addEntry(const BarItem& item)
{
    QString text = QStringLiteral("----");
    // A separator shows as "----"; otherwise the entry's own caption wins, and failing that, the
    // caption of the command with the same object name.
    if (!item.isSeparator()) {
        text = plain(item.title);
        if (text.isEmpty())
            for (QAction* command : commands_)
                if (command->objectName() == item.action)
                    text = plain(command->text());
        if (text.isEmpty())
            return;  // a command this program does not have
    }
    auto* row = new QListWidgetItem(text, chosen_);
    row->setData(kItemRole, item.action);
    row->setData(kCaptionRole, item.title);
}

void CustomizeBarsDialog::addCommand()
{
    // Nothing happens without a current row; the added entry has no caption of its own, so it
    // shows the command's caption.
    if (QListWidgetItem* current = available_->currentItem())
        addEntry(actionItem(current->data(kItemRole).toString()));
}

void CustomizeBarsDialog::addSeparator()
{
    addEntry(separatorItem());
}

void CustomizeBarsDialog::removeEntry()
{
    // With no current row, currentRow is -1, takeItem returns null and deleting null does nothing.
    delete chosen_->takeItem(chosen_->currentRow());
}

void CustomizeBarsDialog::moveEntry(int step)
{
    const int from = chosen_->currentRow();
    const int to = from + step;
    // Example: on the first row, Up gives to = -1 and returns; on the last of three rows, Down
    // gives to = 3 and returns.
    if (from < 0 || to < 0 || to >= chosen_->count())
        return;
    chosen_->insertItem(to, chosen_->takeItem(from));
    // Keeps the moved row selected, so repeated Up or Down presses go on moving it.
    chosen_->setCurrentRow(to);
}

QList<BarItem> CustomizeBarsDialog::toolBarItems() const
{
    QList<BarItem> items;
    for (int row = 0; row < chosen_->count(); ++row) {
        const QListWidgetItem* entry = chosen_->item(row);
        items.append(actionItem(entry->data(kItemRole).toString(), entry->data(kCaptionRole).toString()));
    }
    return items;
}

}  // namespace quarvo::workspace

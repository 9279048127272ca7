#include "platform/dataui/DataLink.h"

#include "platform/data/ColumnDecl.h"
#include "platform/data/DataSource.h"
#include "platform/data/LiveQuery.h"
#include "platform/data/PostChecks.h"
#include "platform/dataui/ControlColors.h"
#include "platform/dataui/FollowDataSource.h"

#include <QApplication>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

namespace quarvo::dataui {

namespace {

const char* const kCaptionProperty = "dataCaption";

QString labelText(const QLayoutItem* item)
{
    const auto* label = item ? qobject_cast<const QLabel*>(item->widget()) : nullptr;
    return label ? label->text() : QString();
}

// The part of a row's caption that belongs to one of its boxes: "Row/Pos/Ht:" names the second
// box "Pos" (boxes after the named ones, and boxes under an undivided caption, take it whole).
QString partOf(const QString& caption, int index)
{
    const QStringList parts = data::plainCaption(caption).split(QLatin1Char('/'));
    return parts.size() > 1 && index < parts.size() ? parts[index].trimmed() : caption;
}

// Where `control` sits in a form's row of boxes: its place among the row's controls, or -1.
int placeInRow(const QLayout* line, const QWidget* control)
{
    int count = 0;
    for (int i = 0; i < line->count(); ++i)
        if (QWidget* w = line->itemAt(i)->widget()) {
            if (w == control)
                return count;
            ++count;
        }
    return -1;
}

// The text of a label standing just before `control` in a row of boxes ("Transport:" in
// "Volume: [ ] m3 Mass: [ ] t Transport: [ ]"); empty when a box or nothing stands there.
QString labelBefore(const QLayout* line, const QWidget* control)
{
    QWidget* previous = nullptr;
    for (int i = 0; i < line->count(); ++i)
        if (QWidget* w = line->itemAt(i)->widget()) {
            if (w == control) {
                const auto* label = qobject_cast<const QLabel*>(previous);
                return label ? label->text() : QString();
            }
            previous = w;
        }
    return {};
}

// Every link in existence, so that a query about to post, re-read or discard reaches the controls
// over it that hold typed text not yet written.
QList<DataLink*>& liveLinks()
{
    static QList<DataLink*> links;
    return links;
}

void hookControls()
{
    static const bool hooked = [] {
        data::LiveQuery::addEditorHook([](data::LiveQuery& query, data::LiveQuery::EditorAction action) {
            for (DataLink* link : QList<DataLink*>(liveLinks()))
                if (link->query() == &query)
                    link->settle(action);
        });
        // A row posted by itself (a command that edits and posts it) asks the controls too.
        data::addPostCheck([](data::LiveQuery& query) {
            for (DataLink* link : QList<DataLink*>(liveLinks()))
                if (link->query() == &query)
                    link->settle(data::LiveQuery::EditorAction::Write);
        });
        return true;
    }();
    (void)hooked;
}

}  // namespace

void setControlCaption(QWidget* control, const QString& caption)
{
    control->setProperty(kCaptionProperty, caption);
}

QString controlCaption(const QWidget* control)
{
    const QVariant set = control->property(kCaptionProperty);
    if (set.isValid())
        return set.toString();
    const QWidget* parent = control->parentWidget();
    if (!parent)
        return {};
    for (const QLabel* label : parent->findChildren<QLabel*>())
        if (label->buddy() == control)
            return label->text();
    for (const QFormLayout* form : parent->findChildren<QFormLayout*>()) {
        for (int row = 0; row < form->rowCount(); ++row) {
            QLayoutItem* field = form->itemAt(row, QFormLayout::FieldRole);
            if (!field)
                continue;
            if (field->widget() == control)
                return labelText(form->itemAt(row, QFormLayout::LabelRole));
            const int place = field->layout() ? placeInRow(field->layout(), control) : -1;
            if (place < 0)
                continue;
            const QString own = labelBefore(field->layout(), control);
            return !own.isEmpty() ? own : partOf(labelText(form->itemAt(row, QFormLayout::LabelRole)), place);
        }
    }
    // A label just left of the box in a grid of labels and boxes.
    for (const QGridLayout* grid : parent->findChildren<QGridLayout*>()) {
        const int index = grid->indexOf(control);
        if (index < 0)
            continue;
        int row = 0, column = 0, rows = 0, columns = 0;
        grid->getItemPosition(index, &row, &column, &rows, &columns);
        if (column > 0)
            return labelText(grid->itemAtPosition(row, column - 1));
    }
    // Last, a box without a label of its own that says in itself what it takes ("Length").
    if (const auto* line = qobject_cast<const QLineEdit*>(control))
        return line->placeholderText();
    return {};
}

DataLink::DataLink(QWidget* control, std::function<void()> refresh)
    : QObject(control), control_(control), refresh_(std::move(refresh))
{
    hookControls();
    liveLinks().append(this);
}

DataLink::~DataLink()
{
    liveLinks().removeAll(this);
}

void DataLink::settle(data::LiveQuery::EditorAction action)
{
    if (settle_)
        settle_(action);
}

void DataLink::setDataSource(data::DataSource* source)
{
    followDataSource(this, source_, source, [this](data::LiveQuery* query) { attach(query); });
}

void DataLink::setDataField(const QString& column)
{
    column_ = column.toUpper();
    changed();
}

void DataLink::attach(data::LiveQuery* query)
{
    if (query_)
        disconnect(query_, nullptr, this, nullptr);
    query_ = query;
    if (query_) {
        connect(query_, &data::LiveQuery::currentRowChanged, this, &DataLink::changed);
        connect(query_, &data::LiveQuery::rowChanged, this, [this](int row) {
            if (row == query_->currentRow())
                changed();
        });
        connect(query_, &data::LiveQuery::rowsReset, this, &DataLink::changed);
        connect(query_, &data::LiveQuery::stateChanged, this, &DataLink::changed);
        connect(query_, &QObject::destroyed, this, &DataLink::changed);
    }
    changed();
}

void DataLink::changed()
{
    if (!writing_ && refresh_)
        refresh_();
    if (switchedOff_)
        control_->setEnabled(false);
    applyStateColor();
}

void DataLink::setSwitchedOff(bool off)
{
    switchedOff_ = off;
    if (!off)
        control_->setEnabled(active());
    changed();
}

bool DataLink::active() const
{
    return query_ && query_->isOpen() && query_->currentRow() >= 0 && !column_.isEmpty()
           && query_->columnIndex(column_) >= 0;
}

QVariant DataLink::value() const
{
    return active() ? query_->value(column_) : QVariant();
}

data::ColumnDecl DataLink::decl() const
{
    return query_ ? query_->decl(column_) : data::ColumnDecl{};
}

const data::ColumnInfo* DataLink::columnInfo() const
{
    return query_ && !column_.isEmpty() ? query_->columnInfo(query_->columnIndex(column_)) : nullptr;
}

bool DataLink::canModify() const
{
    if (switchedOff_ || !active() || (source_ && !source_->autoEdit()))
        return false;
    const data::ColumnDecl d = decl();
    if (query_->readOnly() || d.readOnly || d.computed)
        return false;
    // A column the live statement does not write would only take typing and lose it.
    const bool inserting = query_->state() == data::DatasetState::Insert;
    return (query_->canEdit() || inserting) && query_->writesColumn(column_, inserting);
}

bool DataLink::write(const QVariant& value)
{
    if (!canModify())
        return false;
    writing_ = true;
    try {
        query_->setTypedValue(column_, value, controlCaption(control_));
    } catch (...) {
        writing_ = false;
        changed();
        throw;
    }
    writing_ = false;
    applyStateColor();
    return true;
}

void DataLink::applyStateColor()
{
    const ControlColors& colors = controlColors();
    QColor color;
    if (query_ && query_->isOpen()) {
        switch (query_->state()) {
        case data::DatasetState::Edit: color = colors.editing; break;
        case data::DatasetState::Insert: color = colors.inserting; break;
        default: color = canModify() ? colors.browsing : colors.readOnly; break;
        }
    }
    QPalette p = control_->palette();
    const QColor base = color.isValid() ? color : QApplication::palette(control_).color(QPalette::Base);
    if (p.color(QPalette::Base) != base) {
        p.setColor(QPalette::Base, base);
        control_->setPalette(p);
    }
}

}  // namespace quarvo::dataui

/*
 * Builders that create a data-aware control as a child of a panel, bind it to a data source and
 * column, and name it after the column; row and stamps place such controls in a form layout.
 */
#pragma once

#include "platform/data/DataSource.h"
#include "platform/dataui/TIB_CheckBox.h"
#include "platform/dataui/TIB_Date.h"
#include "platform/dataui/TIB_Edit.h"
#include "platform/dataui/TIB_LookupCombo.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QString>

// Small builders for the detail controls of the work areas.
namespace quarvo::workspace::kit {

// The object name defaults to the column; pass a name to give the control a different object name,
// for example when two controls show the same column.
inline dataui::TIB_Edit* edit(QWidget* parent, data::DataSource& source, const QString& column,
                              bool readOnly = false, const QString& name = {})
{
    auto* control = new dataui::TIB_Edit(parent);
    control->setObjectName(name.isEmpty() ? column : name);
    control->setDataSource(&source);
    control->setDataField(column);
    control->setReadOnly(readOnly);
    return control;
}

inline dataui::TIB_Memo* memo(QWidget* parent, data::DataSource& source, const QString& column)
{
    auto* control = new dataui::TIB_Memo(parent);
    control->setObjectName(column);
    control->setDataSource(&source);
    control->setDataField(column);
    // Caps the memo's height at 70 pixels, however much room the form has.
    control->setMaximumHeight(70);
    return control;
}

inline dataui::TIB_CheckBox* check(QWidget* parent, const QString& caption, data::DataSource& source,
                                   const QString& column, bool readOnly = false)
{
    auto* control = new dataui::TIB_CheckBox(parent);
    control->setObjectName(column);
    control->setText(caption);
    control->setDataSource(&source);
    control->setDataField(column);
    control->setReadOnly(readOnly);
    return control;
}

inline dataui::TIB_Date* date(QWidget* parent, data::DataSource& source, const QString& column)
{
    auto* control = new dataui::TIB_Date(parent);
    control->setObjectName(column);
    control->setDataSource(&source);
    control->setDataField(column);
    return control;
}

inline dataui::TIB_LookupCombo* lookup(QWidget* parent, data::DataSource& lookupSource, const QString& display,
                                       const QString& name)
{
    auto* control = new dataui::TIB_LookupCombo(parent);
    control->setObjectName(name);
    // Bound to the lookup's own data source, not to the row being edited, and shows its display
    // column; the object name must be given, since no column supplies one.
    control->setDataSource(&lookupSource);
    control->setDisplayField(display);
    return control;
}

// A labelled row of one or more controls.
inline void row(QFormLayout* form, const QString& caption, std::initializer_list<QWidget*> controls)
{
    // A single control goes straight into the form; several share a horizontal layout, left to
    // right in the order given.
    if (controls.size() == 1) {
        form->addRow(caption, *controls.begin());
        return;
    }
    auto* line = new QHBoxLayout;
    for (QWidget* control : controls)
        line->addWidget(control);
    form->addRow(caption, line);
}

// "Created:"/"Updated:" with their stamps and users, read only.
inline void stamps(QWidget* parent, QFormLayout* form, data::DataSource& source, const QString& created,
                   const QString& updated)
{
    // Two read-only rows, each showing a stamp column with the user column beside it; USERCREATE
    // and USERUPDATE are fixed, and only the stamp columns vary.
    row(form, QStringLiteral("Created:"), {edit(parent, source, created, true),
                                           edit(parent, source, QStringLiteral("USERCREATE"), true)});
    row(form, QStringLiteral("Updated:"), {edit(parent, source, updated, true),
                                           edit(parent, source, QStringLiteral("USERUPDATE"), true)});
}

}  // namespace quarvo::workspace::kit

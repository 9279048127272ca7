#pragma once

#include <QString>
#include <QVariant>

#include <optional>

namespace quarvo::data {

// How a column of a live query is presented and written. Declared by name; a column without a
// declaration is a plain editable column.
struct ColumnDecl {
    QString name;                 // column name as the select names it (upper case)
    bool flag = false;            // shown as a check box
    QVariant checkedValue = QStringLiteral("Y");    // stored when checked ("Y", 2, -1, ...)
    QVariant uncheckedValue = QStringLiteral("N");  // stored when not checked ("N", 1, 0, ...)
    bool required = false;        // post refuses a null value
    bool upperCase = false;       // typed text is turned to upper case
    bool trimmed = false;         // blanks at both ends removed when set
    bool computed = false;        // shown, never written back
    bool readOnly = false;        // cannot be changed by the user
    bool dateOnly = false;        // time part not shown or entered
    bool money = false;           // shown as currency
    bool calculated = false;      // not in the select: filled by the calculate-fields handler
    QMetaType::Type calculatedType = QMetaType::Double;  // type of a calculated column
    QString displayFormat;        // e.g. "###,###,##0.00" or "dd.mm.yy"
    QString title;                // grid title (empty: the column name)
    QString editLabel;            // label of its edit control, when it has one
    int displayWidth = 0;         // grid width in characters, 0: default
    // Bounds of a number the user may set, inside those of the column's type: a value below
    // `minimum` (or equal to it, when `aboveMinimum`) or above `maximum` is refused.
    std::optional<double> minimum;
    bool aboveMinimum = false;
    std::optional<double> maximum;
    Qt::Alignment alignment = {}; // 0: default for the type
};

// A control's caption as a refusal names it, without its accelerator mark and closing colon
// ("&Length:" -> "Length").
QString plainCaption(const QString& caption);
// The caption a column is known by: its declared title, else its edit label, as plainCaption
// gives it; empty when it has neither.
QString declaredCaption(const ColumnDecl& decl);

// A column shown by a grid bound to the query, in order.
struct GridColumn {
    QString name;
    QString title;          // empty: the declaration's title or the name
    QString displayFormat;  // empty: the declaration's format
    int width = 0;          // pixels, 0: default
    bool visible = true;    // false: known to the grid but hidden until a column view shows it
};

// One entry of the orders a grid title click can choose. `ascending` and `descending` are
// ORDER BY texts: column names or 1-based positions, several separated by commas
// ("JOBNAME, GSREQIND", "9"). An empty descending text adds DESC to each item of ascending.
struct OrderItem {
    QString column;      // the grid column whose title selects it
    QString ascending;
    QString descending;
};

}  // namespace quarvo::data

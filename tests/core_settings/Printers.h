/*
 * Gives googletest readable forms of QString, QVariant and QDateTime in failure messages.
 */
#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>

#include <ostream>

// Readable test failure messages for Qt values.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

// The type name shows when an integer is compared with a double that prints the same.
inline void PrintTo(const QVariant& value, std::ostream* out)
{
    *out << value.typeName() << ' ' << value.toString().toStdString();
}

inline void PrintTo(const QDateTime& value, std::ostream* out)
{
    *out << value.toString(Qt::ISODateWithMs).toStdString();
}

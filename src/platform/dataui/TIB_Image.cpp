/*
 * A label that shows the picture held as bytes in a column of the current row. refresh(), run on
 * each link change, decodes the bytes into picture_, and resizeEvent rescales that cached image
 * without decoding again. setPicture() encodes to PNG and writes through the link, then refreshes
 * only if the write succeeded.
 */
#include "platform/dataui/TIB_Image.h"

#include "platform/ui/HandlerFailure.h"

#include <QBuffer>
#include <QResizeEvent>
#include <QPixmap>

namespace quarvo::dataui {

TIB_Image::TIB_Image(QWidget* parent) : QLabel(parent), link_(new DataLink(this, [this] { refresh(); }))
{
    setAlignment(Qt::AlignCenter);
    // Without this the label's minimum size would follow the scaled pixmap, so the label could
    // never shrink.
    setMinimumSize(1, 1);
    refresh();
}

QByteArray TIB_Image::encode(const QImage& picture)
{
    QByteArray bytes;
    if (picture.isNull())
        return bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return bytes;
}

QImage TIB_Image::decode(const QVariant& value)
{
    if (value.isNull())
        return {};
    // Bytes that are not a readable image give a null QImage, which shows as an empty label.
    return QImage::fromData(value.toByteArray());
}

bool TIB_Image::setPicture(const QImage& picture)
{
    if (!link_->write(picture.isNull() ? QVariant() : QVariant(encode(picture))))
        return false;
    refresh();
    return true;
}

bool TIB_Image::hasPicture() const
{
    // An empty byte array counts as no picture, even when the value is not null.
    return !link_->value().toByteArray().isEmpty();
}

void TIB_Image::refresh()
{
    picture_ = decode(link_->value());
    showScaled();
}

void TIB_Image::showScaled()
{
    if (picture_.isNull()) {
        setPixmap(QPixmap());
        return;
    }
    // Each resize scales again from picture_, so shrinking and then growing keeps full quality.
    setPixmap(QPixmap::fromImage(picture_).scaled(size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void TIB_Image::resizeEvent(QResizeEvent* event)
try {
    QLabel::resizeEvent(event);
    showScaled();
} catch (...) {
    ui::handlerFailed(this, event);
}

}  // namespace quarvo::dataui

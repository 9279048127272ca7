#pragma once

#include "platform/dataui/DataLink.h"

#include <QImage>
#include <QLabel>

namespace quarvo::dataui {

// A picture bound to a BLOB column of the current row. The column holds the picture file's
// bytes (any format the toolkit reads); a new picture is stored as PNG.
class TIB_Image : public QLabel {
    Q_OBJECT
public:
    explicit TIB_Image(QWidget* parent = nullptr);
    void setDataSource(data::DataSource* source) { link_->setDataSource(source); }
    void setDataField(const QString& column) { link_->setDataField(column); }
    DataLink& link() { return *link_; }

    // The picture shown (null when the column is empty or holds no readable picture).
    const QImage& picture() const { return picture_; }
    // Stores a picture into the column (null clears it). Returns false when refused.
    bool setPicture(const QImage& picture);
    bool clearPicture() { return setPicture(QImage()); }
    // Whether the column holds anything (a picture size above 0).
    bool hasPicture() const;

    // The bytes stored for a picture, and the picture from stored bytes.
    static QByteArray encode(const QImage& picture);
    static QImage decode(const QVariant& value);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void refresh();
    void showScaled();
    DataLink* link_;
    QImage picture_;
};

}  // namespace quarvo::dataui

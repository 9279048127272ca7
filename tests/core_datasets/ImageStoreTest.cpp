/*
 * Checks that constructing TdmImages makes it the global dmImages and that each of its fourteen
 * pixmap lists is non-empty. It also checks that every pixmap draws at least one non-transparent
 * pixel. Further checks cover the navigator glyph size, that the nine grid glyphs differ pairwise,
 * and that normal and disabled toolbar sets match in length but differ in look.
 */
#include "core/datamodule/TdmImages.h"

#include <QImage>

#include <gtest/gtest.h>

namespace quarvo::core {
namespace {

// True as soon as any pixel has non-zero alpha, so a fully transparent or zero-sized pixmap counts
// as blank.
bool painted(const QPixmap& pixmap)
{
    const QImage image = pixmap.toImage();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) != 0)
                return true;
    return false;
}

TEST(ImageStore, ListsAndTheirImages)
{
    TdmImages images;
    EXPECT_EQ(dmImages, &images);
    ASSERT_EQ(images.allLists().size(), 14);
    for (const QList<QPixmap>* list : images.allLists()) {
        ASSERT_FALSE(list->isEmpty());
        for (const QPixmap& image : *list)
            EXPECT_TRUE(painted(image));
    }
    for (const QPixmap& image : images.ImageListNavigator)
        EXPECT_EQ(image.size(), QSize(30, 20));
    // The nine sort glyphs, each different from the others.
    ASSERT_EQ(images.ImageListGrids.size(), 9);
    ASSERT_EQ(images.ImageListProjectList.size(), 9);
    for (int i = 0; i < 9; ++i)
        for (int j = i + 1; j < 9; ++j)
            EXPECT_NE(images.ImageListGrids[i].toImage(), images.ImageListGrids[j].toImage()) << i << " " << j;
    // Normal, hot and disabled sets hold the same symbols in different colours.
    ASSERT_EQ(images.ImageListToolBar.size(), images.ImageListToolBarDisabled.size());
    // Only the first pair is compared; the sizes must match first so the index is valid in both.
    EXPECT_NE(images.ImageListToolBar[0].toImage(), images.ImageListToolBarDisabled[0].toImage());
}

}  // namespace
}  // namespace quarvo::core

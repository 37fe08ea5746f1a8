// The toolbar and modem-light pictures drawn offscreen: each picture draws
// something of its own at both icon sizes, the separator draws nothing, and
// the icons show the pictures the build drew into the program, which are
// those drawn again here.
#include <gtest/gtest.h>

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QPixmap>

#include "editor/core/tests/test_app.h"
#include "editor/core/toolicons.h"
#include "editor/core/toolpictures.h"

namespace {

constexpr int kLastPicture = static_cast<int>(kLastToolPicture);

// Pixels with any coverage at all.
int InkedPixels(const QPixmap& pm) {
  const QImage img = pm.toImage().convertToFormat(QImage::Format_ARGB32);
  int n = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if (qAlpha(img.pixel(x, y)) != 0) ++n;
  return n;
}

QImage Image(const QPixmap& pm) { return pm.toImage().convertToFormat(QImage::Format_ARGB32); }

class ToolIconsTest : public ::testing::Test {
 protected:
  void SetUp() override { TestApp<QApplication>(); }
};

TEST_F(ToolIconsTest, EveryPictureDrawsAtBothSizes) {
  for (int size : {16, 32}) {
    EXPECT_EQ(InkedPixels(DrawToolPicture(ToolPicture::None, size)), 0) << size;
    for (int i = 1; i <= kLastPicture; ++i) {
      const QPixmap pm = DrawToolPicture(static_cast<ToolPicture>(i), size);
      EXPECT_EQ(pm.size(), QSize(size, size));
      // At least a line's worth of the picture, never a filled square.
      const int inked = InkedPixels(pm);
      EXPECT_GE(inked, size) << "picture " << i << " at " << size;
      EXPECT_LT(inked, size * size) << "picture " << i << " at " << size;
    }
  }
}

TEST_F(ToolIconsTest, NoTwoPicturesAlike) {
  for (int size : {16, 32}) {
    for (int a = 1; a <= kLastPicture; ++a)
      for (int b = a + 1; b <= kLastPicture; ++b)
        EXPECT_NE(Image(DrawToolPicture(static_cast<ToolPicture>(a), size)),
                  Image(DrawToolPicture(static_cast<ToolPicture>(b), size)))
            << "pictures " << a << " and " << b << " at " << size;
  }
}

// The pictures the program holds are the pictures drawn, pixel for pixel,
// at both sizes: a change to a drawing reaches the program with the build.
TEST_F(ToolIconsTest, IconsShowThePicturesDrawn) {
  for (int i = 0; i <= kLastPicture; ++i) {
    const auto picture = static_cast<ToolPicture>(i);
    const QIcon icon = ToolIcon(picture);
    for (int size : {16, 32})
      EXPECT_EQ(Image(icon.pixmap(QSize(size, size))), Image(DrawToolPicture(picture, size)))
          << "picture " << i << " at " << size;
  }
}

TEST_F(ToolIconsTest, IconHoldsBothSizes) {
  const QIcon icon = ToolIcon(ToolPicture::Save);
  const QList<QSize> sizes = icon.availableSizes();
  EXPECT_TRUE(sizes.contains(QSize(16, 16)));
  EXPECT_TRUE(sizes.contains(QSize(32, 32)));
  EXPECT_EQ(Image(icon.pixmap(QSize(16, 16))), Image(DrawToolPicture(ToolPicture::Save, 16)));
}

// Each size is drawn when a request first needs it, and every request is
// answered as by a plain icon holding both sizes, whatever was asked first.
TEST_F(ToolIconsTest, IconAnswersAsAPlainIconWithBothSizes) {
  QIcon plain;
  plain.addPixmap(DrawToolPicture(ToolPicture::Timer, 16));
  plain.addPixmap(DrawToolPicture(ToolPicture::Timer, 32));
  const int asked[] = {16, 12, 32, 24, 48};
  for (const int first : asked) {
    const QIcon icon = ToolIcon(ToolPicture::Timer);
    for (const int n : {first, 16, 24, 12, 32, 48}) {
      const QSize size(n, n);
      EXPECT_EQ(icon.actualSize(size), plain.actualSize(size)) << first << " " << n;
      EXPECT_EQ(Image(icon.pixmap(size)), Image(plain.pixmap(size))) << first << " " << n;
      EXPECT_EQ(Image(icon.pixmap(size, QIcon::Disabled)), Image(plain.pixmap(size, QIcon::Disabled)))
          << first << " " << n;
    }
  }
}

TEST_F(ToolIconsTest, ModemLightsDifferAndUnknownIsBothDark) {
  for (int a = 1; a <= 6; ++a) {
    EXPECT_GT(InkedPixels(ModemLightPixmap(a)), 16) << a;
    for (int b = a + 1; b <= 6; ++b) EXPECT_NE(Image(ModemLightPixmap(a)), Image(ModemLightPixmap(b))) << a << " " << b;
  }
  EXPECT_EQ(Image(ModemLightPixmap(0)), Image(ModemLightPixmap(1)));
  EXPECT_EQ(Image(ModemLightPixmap(7)), Image(ModemLightPixmap(1)));
}

}  // namespace

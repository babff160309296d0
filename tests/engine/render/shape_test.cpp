// The shadow's blur: the same pixels as three plain box blurs, one a row and one a column at a time.
#include "engine/render/shape.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace engine {
namespace {

// The blur written the plain way: each line copied out and walked with a running sum, samples outside counting 0.
void PlainBoxPass(unsigned char* p, int n, int step, int r) {
  std::vector<unsigned char> line(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) line[size_t(i)] = p[ptrdiff_t(i) * step];
  const int window = 2 * r + 1;
  for (int i = 0; i < n; ++i) {
    int sum = 0;
    for (int k = i - r; k <= i + r; ++k) sum += k >= 0 && k < n ? line[size_t(k)] : 0;
    p[ptrdiff_t(i) * step] = static_cast<unsigned char>((sum + window / 2) / window);
  }
}

void PlainBlur(unsigned char* pixels, int width, int height, int stride, int r) {
  for (int pass = 0; pass < 3; ++pass) {
    for (int y = 0; y < height; ++y) PlainBoxPass(pixels + size_t(y) * size_t(stride), width, 1, r);
    for (int x = 0; x < width; ++x) PlainBoxPass(pixels + x, height, stride, r);
  }
}

TEST(BlurAlphaTest, GivesThePlainBoxBlursPixelForPixel) {
  struct Row {
    int width, height, stride;
    float radius;
    int halfWidth;  // what the radius comes to: a third of it, at least 1
  };
  const Row rows[] = {
      {40, 30, 40, 9, 3},     // rows and columns alike
      {37, 53, 40, 14, 5},    // padding at the end of each row, which stays as it was
      {5, 90, 8, 30, 10},     // a window wider than the rows
      {90, 4, 92, 30, 10},    // and taller than the columns
      {1, 1, 4, 2, 1},        // one pixel
      {64, 64, 64, 400, 21},  // a radius beyond the image's size is cut to it
  };
  std::mt19937 random(7);
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << row.width << "x" << row.height << " radius " << row.radius);
    std::vector<unsigned char> image(size_t(row.stride) * size_t(row.height));
    for (auto& p : image) p = static_cast<unsigned char>(random() % 4 == 0 ? 255 : random() % 256);
    auto expected = image;
    PlainBlur(expected.data(), row.width, row.height, row.stride, row.halfWidth);
    BlurAlpha(image.data(), row.width, row.height, row.stride, row.radius);
    EXPECT_EQ(image, expected);
  }
}

}  // namespace
}  // namespace engine

// The UI's draws as the renderer merges them: flat panels join the texture next to them through
// its white texel (their vertices pointed at it), a texture without one keeps them apart, and a
// clip rect stays a draw of its own.
#include <gtest/gtest.h>

#include "platform/render/UiBatches.h"

namespace tw {
namespace {

std::shared_ptr<Texture2D> Picture(int w, int h, int whiteX, int whiteY, int whiteSize) {
  auto t = std::make_shared<Texture2D>(w, h);
  for (int y = whiteY; y < whiteY + whiteSize; ++y) {
    for (int x = whiteX; x < whiteX + whiteSize; ++x) t->SetPixel(x, y, Color::white());
  }
  return t;
}

TEST(UiBatchesTest, FlatPanelsJoinTheTextureBesideThemWhereItHasAWhiteTexel) {
  auto font = Picture(16, 8, 5, 2, 3);  // one 3 x 3 white block, centred on texel (6, 3)
  auto icon = Picture(8, 8, 0, 0, 1);   // a single white texel: none to draw flat colour through
  ASSERT_TRUE(UiBatches::FindWhiteTexel(*font));
  EXPECT_FLOAT_EQ(UiBatches::FindWhiteTexel(*font)->x, 6.5f / 16);
  EXPECT_FLOAT_EQ(UiBatches::FindWhiteTexel(*font)->y, 3.5f / 8);
  EXPECT_FALSE(UiBatches::FindWhiteTexel(*icon));

  UIDrawList list;
  const Color red{1, 0, 0, 1};
  list.AddQuad({0, 0, 10, 10}, red);       // panel
  list.AddQuad({1, 1, 5, 5}, red, font);   // its label
  list.AddQuad({0, 20, 10, 10}, red);      // the next panel
  list.AddQuad({1, 21, 5, 5}, red, icon);  // an icon
  list.AddQuad({0, 40, 10, 10}, red);      // a panel after the icon
  list.PushClip({0, 0, 50, 50});
  list.AddQuad({0, 60, 10, 10}, red, font);  // a clipped label
  list.PopClip();
  ASSERT_EQ(list.batches().size(), 6u);

  std::vector<UIVertex> vertices = list.vertices();
  auto draws = UiBatches::Merge(list, vertices, [](const Texture2D& t) { return UiBatches::FindWhiteTexel(t); });
  ASSERT_EQ(draws.size(), 4u);
  EXPECT_EQ(draws[0].texture, font);  // panel, label, next panel
  EXPECT_EQ(draws[0].indexCount, 18u);
  EXPECT_EQ(draws[1].texture, icon);
  EXPECT_EQ(draws[2].texture, nullptr);  // the icon has no white texel
  EXPECT_EQ(draws[3].texture, font);
  EXPECT_TRUE(draws[3].clip);
  uint32_t covered = 0;
  for (const auto& d : draws) covered += d.indexCount;
  EXPECT_EQ(covered, list.indices().size());

  // The panels drawn through the font sample its white texel; the label keeps its own uvs, and
  // the panel after the icon keeps the renderer's plain white.
  for (int v = 0; v < 4; ++v) EXPECT_EQ(vertices[v].uv, (Vector2{6.5f / 16, 3.5f / 8})) << v;
  for (int v = 8; v < 12; ++v) EXPECT_EQ(vertices[v].uv, (Vector2{6.5f / 16, 3.5f / 8})) << v;
  for (int v = 4; v < 8; ++v) EXPECT_EQ(vertices[v].uv, list.vertices()[v].uv) << v;
  for (int v = 16; v < 20; ++v) EXPECT_EQ(vertices[v].uv, list.vertices()[v].uv) << v;
}

}  // namespace
}  // namespace tw

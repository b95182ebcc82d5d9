// Sprites: windows of a texture with a pivot and a world scale, refused when they make no sense,
// and drawn by an Image as exactly their window.
#include <gtest/gtest.h>

#include "platform/runtime/Engine.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/UIDrawList.h"

namespace tw {
namespace {

TEST(SpriteTest, WindowsOutsideTheTextureOrWithoutAreaOrScaleAreRefused) {
  auto texture = std::make_shared<Texture2D>(64, 32);
  struct Case {
    const char* name;
    std::shared_ptr<Texture2D> texture;
    Rect window;
    float pixelsPerUnit;
    bool made;
  };
  const Case cases[] = {
      {"whole", texture, {0, 0, 64, 32}, 32, true},
      {"inner window", texture, {16, 8, 32, 16}, 100, true},
      {"no texture", nullptr, {0, 0, 1, 1}, 32, false},
      {"empty texture", std::make_shared<Texture2D>(0, 0), {0, 0, 0, 0}, 32, false},
      {"past the right edge", texture, {40, 0, 32, 32}, 32, false},
      {"negative corner", texture, {-1, 0, 8, 8}, 32, false},
      {"no area", texture, {0, 0, 0, 8}, 32, false},
      {"no scale", texture, {0, 0, 8, 8}, 0, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Sprite::Create(c.texture, c.window, {0.5f, 0.5f}, c.pixelsPerUnit) != nullptr, c.made) << c.name;
  }
  auto whole = Sprite::Whole(texture, 32);
  ASSERT_TRUE(whole);
  EXPECT_FLOAT_EQ(whole->worldSize().x, 2.0f);
  EXPECT_FLOAT_EQ(whole->worldSize().y, 1.0f);
  EXPECT_FLOAT_EQ(whole->pivot().x, 0.5f);
}

TEST(SpriteTest, AnImageDrawsTheWindowKeepingItsAspectAndFillsWithinIt) {
  Engine engine;
  auto texture = std::make_shared<Texture2D>(64, 32);
  Image* image = engine.CreateGameObject("Picture")->AddComponent<Image>();
  image->SetSprite(Sprite::Create(texture, {16, 8, 32, 16}, {0.5f, 0.5f}, 32));
  EXPECT_TRUE(image->HasSprite());
  EXPECT_EQ(image->ResolvedTexture(), texture);

  UIDrawList list;
  image->preserveAspect = true;
  image->Draw(list, Rect{0, 0, 100, 100});
  ASSERT_EQ(list.vertices().size(), 4u);
  // The 2:1 window fits 100 x 50, centred; its corners map to the window's texture coordinates.
  EXPECT_FLOAT_EQ(list.vertices()[0].position.y, 25.0f);
  EXPECT_FLOAT_EQ(list.vertices()[2].position.y, 75.0f);
  EXPECT_FLOAT_EQ(list.vertices()[0].uv.x, 0.25f);
  EXPECT_FLOAT_EQ(list.vertices()[0].uv.y, 0.25f);
  EXPECT_FLOAT_EQ(list.vertices()[2].uv.x, 0.75f);
  EXPECT_FLOAT_EQ(list.vertices()[2].uv.y, 0.75f);

  list.Clear();
  image->preserveAspect = false;
  image->type = ImageType::Filled;
  image->fillMethod = FillMethod::Horizontal;
  image->fillAmount = 0.5f;
  image->Draw(list, Rect{0, 0, 100, 100});
  ASSERT_EQ(list.vertices().size(), 4u);
  EXPECT_FLOAT_EQ(list.vertices()[2].uv.x, 0.5f);

  // Copied between images with the sprite name, and gone when the source has none.
  Image* copy = engine.CreateGameObject("Copy")->AddComponent<Image>();
  copy->CopySpriteFrom(*image);
  EXPECT_EQ(copy->loadedSprite(), image->loadedSprite());
  copy->CopySpriteFrom(*engine.CreateGameObject("Blank")->AddComponent<Image>());
  EXPECT_FALSE(copy->HasSprite());
}

}  // namespace
}  // namespace tw

#include <gtest/gtest.h>

#include "platform/MaterialPieces.h"
#include "platform/MeshDrawer.h"
#include "platform/Scene.h"

using namespace platform;

TEST(MaterialPiecesTest, BarsAndMetersShowTheirShareOfThePicture) {
    Scene scene;
    auto& mesh = scene.CreateObject("bar").AddComponent<MeshDrawer>();
    mesh.size = {4, 1};
    mesh.material = "bar";
    mesh.sprite = {"bar_fill"};
    mesh.SetColor({1, 0, 0, 1});
    mesh.SetFloat("_LerpFill", 0.5f);
    mesh.SetFloat("_LerpCharge", 0.75f);
    auto bar = MaterialPieces(mesh);
    ASSERT_EQ(bar.size(), 2u);
    EXPECT_FLOAT_EQ(bar[0].right, -2 + 4 * 0.75f);  // the charge first, underneath
    EXPECT_FLOAT_EQ(bar[0].u1, 0.75f);
    EXPECT_FLOAT_EQ(bar[0].tint.g, 0.5f);  // lighter
    EXPECT_FLOAT_EQ(bar[1].right, 0);
    EXPECT_FLOAT_EQ(bar[1].u1, 0.5f);
    EXPECT_EQ(bar[1].tint, (Color{1, 0, 0, 1}));

    mesh.SetFloat("_LerpCharge", 0);
    mesh.SetFloat("_LerpFill", 1.5f);  // held at full
    bar = MaterialPieces(mesh);
    ASSERT_EQ(bar.size(), 1u);
    EXPECT_FLOAT_EQ(bar[0].right, 2);

    mesh.material = "load";
    mesh.SetFloat("_Load", 0.25f);
    const auto meter = MaterialPieces(mesh);
    ASSERT_EQ(meter.size(), 1u);
    EXPECT_FLOAT_EQ(meter[0].top, -0.5f + 0.25f);
    EXPECT_FLOAT_EQ(meter[0].v0, 0.75f);  // the picture's bottom quarter
    mesh.sprite = {};
    EXPECT_TRUE(MaterialPieces(mesh)[0].roundedBox);
    mesh.SetFloat("_Load", 0);
    EXPECT_TRUE(MaterialPieces(mesh).empty());
    mesh.material = "plain";
    EXPECT_TRUE(MaterialPieces(mesh).empty());  // nothing to show without a picture
}

#include "frontend/imgui_layer.h"

#include <gtest/gtest.h>
#include <imgui.h>

#include <future>

#include "gl_fixture.h"

namespace frontend {
namespace {

// The atlas made on another thread while the window opens is the one the layer draws with.
TEST(ImGuiLayerTest, FontsBuiltOnAnotherThreadAreTheOnesInUse) {
    std::future<ImGuiLayer::Fonts> pending =
        std::async(std::launch::async, &ImGuiLayer::BuildFonts, 1.0f);
    auto window = testing::OpenOffscreenWindow(64, 64);
    ASSERT_TRUE(window);
    ImGuiLayer::Fonts fonts = pending.get();
    ASSERT_TRUE(fonts.atlas);
    ImFont* ui = fonts.ui;
    ImGuiLayer layer;
    std::string error;
    ASSERT_TRUE(layer.Init(*window, std::move(fonts), &error)) << error;
    EXPECT_EQ(layer.uiFont(), ui);
    EXPECT_EQ(ImGui::GetIO().Fonts, ui->ContainerAtlas);
    EXPECT_FLOAT_EQ(layer.uiFont()->FontSize, ImGuiLayer::kUiFontPixels);
    ASSERT_NE(layer.arabicFont(), nullptr);
    EXPECT_NE(layer.arabicFont()->FindGlyphNoFallback(0x0627), nullptr) << "alef";
}

// Fonts made for another pixel scale than the window's are made again: the debug
// font would be drawn at the wrong size otherwise.
TEST(ImGuiLayerTest, FontsForAnotherPixelScaleAreMadeAgain) {
    auto window = testing::OpenOffscreenWindow(64, 64);
    ASSERT_TRUE(window);
    ImGuiLayer layer;
    std::string error;
    ASSERT_TRUE(layer.Init(*window, ImGuiLayer::BuildFonts(2.0f), &error)) << error;
    EXPECT_FLOAT_EQ(layer.debugFont()->FontSize, ImGuiLayer::kDebugFontPixels * layer.pixelScale());
}

TEST(ImGuiLayerTest, AMissingFontFileIsNamed) {
    auto window = testing::OpenOffscreenWindow(64, 64);
    ASSERT_TRUE(window);
    ImGuiLayer::Fonts fonts;
    fonts.missingFile = "/no/such/font.ttf";
    ImGuiLayer layer;
    std::string error;
    EXPECT_FALSE(layer.Init(*window, std::move(fonts), &error));
    EXPECT_NE(error.find("/no/such/font.ttf"), std::string::npos) << error;
}

}  // namespace
}  // namespace frontend

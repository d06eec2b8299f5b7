/*
 * Checks a material as a store of named properties: values set by name or through the main
 * shorthands are read back by name. It also covers what a read of an unset property returns and
 * logs, and that a copied material no longer shares state with its source.
 */
#include "engine/render/material.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"

using namespace engine;

namespace {

TEST(Material, PropertiesByNameAndTheMainShorthands) {
    Material m("Skybox/Gradient");
    m.SetColor("_Color1", Color(0.1f, 0.2f, 0.3f));
    // Without a name the colour goes to "_Color", as the read below shows, so it leaves "_Color1"
    // alone.
    m.SetColor(Color::red());
    m.SetFloat("_Outline", 0.001f);
    m.SetMainTexture("Roads/Asphalt2");
    m.SetMainTextureOffset({0, 1.06f});

    EXPECT_EQ(m.GetColor("_Color1"), Color(0.1f, 0.2f, 0.3f));
    EXPECT_EQ(m.GetColor("_Color"), Color::red());
    EXPECT_FLOAT_EQ(m.GetFloat("_Outline"), 0.001f);
    EXPECT_EQ(m.GetTexture("_MainTex"), "Roads/Asphalt2");
    EXPECT_EQ(m.GetTextureOffset("_MainTex"), Vector2(0, 1.06f));
    // The scale was never set, so setting texture and offset must leave it at one.
    EXPECT_EQ(m.GetTextureScale("_MainTex"), Vector2(1, 1));
    for (const char* p : {"_Color1", "_Color", "_Outline", "_MainTex"})
        EXPECT_TRUE(m.HasProperty(p)) << p;
    EXPECT_FALSE(m.HasProperty("_Color2"));
}

TEST(Material, MissingColourOrFloatIsAnErrorNamingIt) {
    Material sky("Skybox/Gradient");
    sky.name = "Sky3";
    LogCapture log;
    EXPECT_EQ(sky.GetColor("_Color2"), Color::clear());
    EXPECT_EQ(sky.GetFloat("_Outline"), 0.0f);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "'Sky3'"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "'_Color2'"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "'_Outline'"));
    // An unset texture is a valid state, not an error.
    log.Clear();
    EXPECT_EQ(sky.GetTexture("_MainTex"), "");
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST(Material, CopyIsIndependentAndKeepsShaderAndKeywords) {
    Material car("Toon/Outlined");
    car.SetColor(Color::white());
    car.EnableKeyword("_EMISSION");
    // The copy is taken after the keyword is enabled, so it starts with it. Disabling it on the
    // copy then shows that the keyword sets are separate.
    Material garage(car);
    garage.SetColor(Color::black());
    garage.DisableKeyword("_EMISSION");
    EXPECT_EQ(garage.shader(), "Toon/Outlined");
    EXPECT_EQ(car.color(), Color::white());
    EXPECT_TRUE(car.IsKeywordEnabled("_EMISSION"));
    EXPECT_FALSE(garage.IsKeywordEnabled("_EMISSION"));
}

}  // namespace

#pragma once
// The entries of the testers' debug panel: jump to a level, switch ads off,
// open every car, recolour the level, hide the banner, and the scene variants
// used for store pictures. Each action that reloads sets its flag or level
// first, so the new scene is built with it.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/debug_panel.h"

class DebugOptions final : public engine::DebugOptionsContainer {
  public:
    static DebugOptions* Current;
    // Every car counts as owned for the rest of the run (read by the car shop).
    static bool OpenAllCarFlag;

    int LevelStatus() const { return _levelnumber; }
    void SetLevelStatus(int level);
    const std::string& Color1Hex() const { return color1Hex_; }
    void SetColor1Hex(std::string text);
    const std::string& Color2Hex() const { return color2Hex_; }
    void SetColor2Hex(std::string text);
    const std::string& FogColorHex() const { return fogColorHex_; }
    void SetFogColorHex(std::string text);

    void Go();
    void On();
    void OpenAllCar();
    void Hide();
    void Player();
    void Enemy();
    void EmptyTheUI();

    // Subscribers hear the name of each property that changed ("LevelStatus").
    std::vector<std::function<void(std::string_view property)>> PropertyChanged;

    std::vector<engine::DebugEntry> Entries() override;

    // Run once by the panel service when it starts: makes Current and registers it.
    static void OnStartup();

  private:
    void Raise(std::string_view property);
    // Stores a colour text; exactly six hexadecimal digits recolour the level.
    void SetColour(std::string& field, std::string text, std::string_view property);
    static void Reload();

    int _levelnumber = 1;
    std::string color1Hex_, color2Hex_, fogColorHex_;
};

#pragma once
// The child tags by which the layers of a running scene find each other, and the drawing orders
// they are added at. Every layer over the main menu or over any scene is drawn at its own tag, so
// a later panel covers an earlier one; the battle scene's layers are drawn in the order added.

struct SceneTags {
    // The battle scene's layers.
    static constexpr int kWorld = 1;      // GameLayer
    static constexpr int kHud = 2;        // UiLayer
    static constexpr int kPkOverlay = 4;  // LoadingPKLayer, while a room is sought
    static constexpr int kJoystick = 1;   // Rocker, inside the HUD

    // The main menu's panels.
    static constexpr int kLeaderboards = 11;   // RankingListLayer
    static constexpr int kShop = 12;           // ShopLayer
    static constexpr int kActivities = 13;     // ActivityLayer
    static constexpr int kSettings = 14;       // SettingLayer
    static constexpr int kShareAndAbout = 15;  // WeiXinLayer
    static constexpr int kHelp = 16;           // HelpLayer

    // Over any scene.
    static constexpr int kGoldShop = 999;  // BuyGoldOrDiamondLayer
    static constexpr int kTip = 1000;      // TipLayer, the modal tip dialog; one at a time
    static constexpr int kToast = 1001;    // Global::showInfo

    // Drawing orders of layers that no one looks up by tag.
    static constexpr int kResultZOrder = 100;      // above the world and the HUD, below tip dialogs
    static constexpr int kImagePickerZOrder = 17;  // above every main-menu panel
};

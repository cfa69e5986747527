#pragma once
// Connects the front end to the parts that call it back: the battle opens the result panel when
// the player dies, the database hands every stored account to the service client, and the login
// flows move on to the loading screen. Installed once at launch.

class FrontHooks {
public:
    static void install();

    // How the result panel opens over the battle: the panel sits above the front end and offers
    // it when its file is loaded; install() hands it to the battle.
    using ResultPanelOpener = void (*)(int kills, int score);
    static void setResultPanelOpener(ResultPanelOpener opener);
};

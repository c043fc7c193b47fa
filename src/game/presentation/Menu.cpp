#include "game/presentation/Menu.h"

void Menu::SetStartScreen(const std::string& caption) {
    startCaption_ = caption;
    screen_ = Screen::Start;
}
void Menu::SetDefaultGameScreen() {
    screen_ = Screen::Game;
}
void Menu::SetTutorialGameScreen() {
    screen_ = Screen::Tutorial;
}
void Menu::SetExpandedMenuScreen() {
    screen_ = Screen::Menu;
}
void Menu::SetSkipTurn(bool skipTurn) {
    skipTurn_ = skipTurn;
}
void Menu::FlushProgress() {}

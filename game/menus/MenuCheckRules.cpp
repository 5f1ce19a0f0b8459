// What the menus' behaviours assume of their scenes, for the content checker.

#include "game/common/CheckRules.h"
#include "game/common/ObjectNames.h"
#include "game/menus/AdManager.h"
#include "game/menus/BackgroundMusicScript.h"
#include "game/menus/JoystickChangeAxis.h"
#include "game/menus/LoadMainMenuScene.h"
#include "game/menus/MainMenu.h"
#include "game/menus/MainMenuLoader.h"

namespace dash {

namespace {

void addMenuRules(CheckRules& rules) {
    rules.namedObjects.push_back({ruleText(AdManager::kClassName), ruleText(names::kBackgroundMusic)});
    rules.navigation.push_back({ruleText(MainMenu::kClassName), "PlayGame", 1});
    rules.navigation.push_back({ruleText(LoadMainMenuScene::kClassName), "LoadNextScene", 1});
    rules.navigation.push_back({ruleText(LoadMainMenuScene::kClassName), "LoadPreviousScene", -1});
    rules.navigation.push_back({ruleText(MainMenuLoader::kClassName), "MainMenuLoad", -1});
    // The advertisement card plays over a run, so its manager marks a play scene.
    rules.playClasses.push_back(ruleText(AdManager::kClassName));
    rules.musicClass = ruleText(BackgroundMusicScript::kClassName);
    rules.assetFields.push_back({ruleText(JoystickChangeAxis::kClassName), "axisSprite", "pictures"});
}

const bool kMenuRules = addCheckRules(addMenuRules);

}  // namespace

}  // namespace dash

#pragma once

// Registers the account screens: the storyboard "LoginAndRegister" (initial
// scene: the login screen inside its navigation controller, scene
// "LoginNavigationController"; the other scenes by class name). Call once at
// start-up, before the first login is presented.
void registerAccountScenes();

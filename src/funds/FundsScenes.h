#pragma once

// Registers the funds screens: bank cards, recharge, withdraw and their
// records (storyboard "userInfo"). Call once at start-up, before the shell's scenes.
void registerFundsScenes();

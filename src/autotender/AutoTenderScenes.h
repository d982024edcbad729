#pragma once

// Registers the automatic-investing screens (storyboard "userInfo"). Call once
// at start-up, before the shell's scenes.
void registerAutoTenderScenes();

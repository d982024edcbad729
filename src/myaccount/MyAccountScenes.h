#pragma once

// Registers the account tab's screens (storyboard "userInfo", and the notice
// list of "more"). Call once at start-up, before the shell's scenes.
void registerMyAccountScenes();

// One per group of screens, each in its own file.
void registerAccountHomeScenes(); // account tab root, asset statistics, messages, notices
void registerRecordScenes();      // investment records, record detail, payback plans, borrower screens

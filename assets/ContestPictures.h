#pragma once

// The window pictures (":/pictures/contest/...", ":/pictures/scoreboard/...") and the program icon
// (":/icons/contest-draw-<size>.png") are built into the contest_pictures library. Call this once, before the
// first picture is loaded, so the linker keeps the resources and they are registered.
void contestPicturesInit();

#pragma once
// The size of the screen (window or headless canvas) in pixels.
namespace engine::Screen {

int width();
int height();
void SetSize(int width, int height);

}  // namespace engine::Screen

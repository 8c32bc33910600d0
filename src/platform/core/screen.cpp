#include "platform/core/screen.h"

namespace engine::Screen {
namespace {
int gWidth = 540;
int gHeight = 960;
}  // namespace

int width() { return gWidth; }
int height() { return gHeight; }
void SetSize(int width, int height) {
  gWidth = width;
  gHeight = height;
}

}  // namespace engine::Screen

// Poses shared within a frame: each clip, play time and looping gets its own sampling,
// bit for bit the clip's own, however many are asked for in one frame.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/anim/animation_clip.h"
#include "platform/anim/pose_cache.h"

namespace {
using namespace engine;

AnimationClip Clip(float scaleAtEnd) {
  AnimationClip clip;
  clip.length = 1.0f;
  ClipCurve lift;
  lift.keys = {{0.0f, glm::vec4(0)}, {1.0f, glm::vec4(0, 2, 0, 0)}};
  ClipCurve grow;
  grow.property = ClipProperty::Scale;
  grow.keys = {{0.0f, glm::vec4(1)}, {1.0f, glm::vec4(scaleAtEnd)}};
  clip.curves = {lift, grow};
  return clip;
}

bool SameBits(const glm::vec4& a, const glm::vec4& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

void ExpectSampled(PoseCache& poses, const AnimationClip& clip, float playTime, bool looping) {
  SCOPED_TRACE(testing::Message() << playTime << (looping ? " looping" : " held"));
  const glm::vec4* pose = poses.Pose(clip, playTime, looping);
  const float time = clip.LocalTime(playTime, looping);
  for (size_t i = 0; i < clip.curves.size(); ++i) {
    EXPECT_TRUE(SameBits(pose[i], AnimationClip::Sample(clip.curves[i], time))) << "curve " << i;
  }
}

TEST(PoseCacheTest, EachClipPlayTimeAndLoopingGetsItsOwnPoseEvenWhenManyAreAskedForInAFrame) {
  const AnimationClip small = Clip(2.0f), large = Clip(5.0f);
  PoseCache poses;
  for (int frame = 0; frame < 2; ++frame) {
    poses.NewFrame();
    // More distinct poses than the cache starts with room for, each asked for twice; play
    // times run past the clip's end, where looping and held clips part.
    for (int pass = 0; pass < 2; ++pass) {
      for (int i = 0; i < 700; ++i) {
        const float playTime = static_cast<float>(i + frame) / 350.0f;
        for (bool looping : {false, true}) {
          ExpectSampled(poses, small, playTime, looping);
          ExpectSampled(poses, large, playTime, looping);
        }
      }
    }
  }
}

TEST(PoseCacheTest, AnimatorsAtTheSameTimeShareOneSampling) {
  AnimationClip clip = Clip(2.0f);
  PoseCache poses;
  poses.NewFrame();
  const glm::vec4 first = poses.Pose(clip, 0.5f, true)[0];
  clip.curves[0].keys[1].value = glm::vec4(0, 8, 0, 0);  // a second sampling would see this
  EXPECT_TRUE(SameBits(poses.Pose(clip, 0.5f, true)[0], first));
  poses.NewFrame();
  EXPECT_EQ(poses.Pose(clip, 0.5f, true)[0].y, 4.0f);
}

}  // namespace

#pragma once
// The game's product events: what a team needs to see how players get through the first
// loop and what they do after it (docs/EVENTS.md lists each, with its attributes). They go
// through the analytics client, so each does nothing when it does not send: no key or
// endpoint, or the player does not share usage data.
#include <cstdint>
#include <string>

namespace game {

class ProductEvents {
 public:
  // The guide shows a step: its number (1 the first), its name, and the seconds since the
  // first launch (of this install).
  static void GuideStep(int32_t number, const char* name);
  static void BeeBought(int32_t price, int32_t beesAfter);
  static void ToolUpgraded(int32_t level, int32_t price);
  // A jar paid its coins; the jars and coins of a game minute make one record.
  static void JarPaid(int32_t coins);
  // A switch of the pause overlay: the key it is kept under in the save, and its new state.
  static void SettingSwitched(const std::string& setting, bool on);
  static void ProgressReset();
  // The game's own errors: the save could not be written (once a spell of failures), and
  // a client that gave up on its service for this launch ("attribution").
  static void SaveNotWritten();
  static void ClientGaveUp(const char* client);
};

}  // namespace game

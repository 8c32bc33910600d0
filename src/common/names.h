#pragma once
// The names the game code compares against scene data: tags, layers, animation
// parameters and the keys of the stored progress.

namespace game::tags {
inline constexpr const char* Player = "Player";
inline constexpr const char* Tool = "Tool";
inline constexpr const char* Flower = "Flower";
inline constexpr const char* Garden_1 = "Garden_1";
inline constexpr const char* Garden_2 = "Garden_2";
inline constexpr const char* HoneyComb = "HoneyComb";
inline constexpr const char* Honey = "Honey";
inline constexpr const char* HoneyFlow = "HoneyFlow";
inline constexpr const char* HoneyBox = "HoneyBox";
inline constexpr const char* HoneyJar = "HoneyJar";
inline constexpr const char* HoneyJar2 = "HoneyJar2";
}  // namespace game::tags

namespace game::layers {
inline constexpr const char* Flower1 = "Flower1";
inline constexpr const char* Flower2 = "Flower2";
inline constexpr const char* Honey = "Honey";
inline constexpr const char* Honey2 = "Honey2";
}  // namespace game::layers

namespace game::anim {
inline constexpr const char* isWalking = "isWalking";
inline constexpr const char* isRunning = "isRunning";
inline constexpr const char* jump = "jump";
inline constexpr const char* drop = "drop";
inline constexpr const char* rotate = "rotate";
inline constexpr const char* reverse_rot = "reverse_rot";
inline constexpr const char* grow = "grow";
inline constexpr const char* wither = "wither";
inline constexpr const char* morph = "morph";
inline constexpr const char* is_collecting = "is_collecting";
inline constexpr const char* buy_trigger = "buy_trigger";
}  // namespace game::anim

namespace game::keys {
inline constexpr const char* money = "money";
inline constexpr const char* bee_count = "bee_count";
inline constexpr const char* upgrade_level = "upgrade_level";
// The player's "share usage data" choice: 1 (the default) or 0.
inline constexpr const char* share_usage = "share_usage";
// The install the analytics records belong to (bytes): a random id, and when it was made
// (nanoseconds since 1970, in decimal). Gone while sharing is off, and with a new game.
inline constexpr const char* install_id = "install_id";
inline constexpr const char* install_time = "install_time";
}  // namespace game::keys

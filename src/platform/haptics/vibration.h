#pragma once
// Short vibrations of the device for moments of play (a jar picked up, something bought).
// Only a phone's browser offers them; elsewhere there is nothing to vibrate and a pulse
// does nothing.
namespace engine::Vibration {

// Whether this device can vibrate at all (the settings show their switch only then).
bool Available();
// The player's switch: off, pulses do nothing. On at start.
void SetEnabled(bool enabled);
bool Enabled();
// One pulse of `milliseconds`.
void Pulse(int milliseconds);

}  // namespace engine::Vibration

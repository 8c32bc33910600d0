#pragma once
// What the bot has done so far, as it saw it happen on the screen.
namespace app::autoplay {

struct Tally {
  int beesBought = 0;
  int upgradesBought = 0;
  int jarsPickedUp = 0;    // "HoneyJar"
  int jars2PickedUp = 0;   // "HoneyJar2"
  int plotsTended = 0;     // plots planted and watered
  int scrapeTrips = 0;     // rides onto the comb and back
  int errandsGivenUp = 0;  // errands whose time ran out
};

}  // namespace app::autoplay

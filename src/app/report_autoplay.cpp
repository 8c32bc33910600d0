#include "app/autoplay/bot.h"
#include "app/report_sections.h"
#include "platform/core/scene.h"

namespace app {
namespace {

// What the autoplay bot did, as it saw it on the screen; nothing without --autoplay.
void ReportAutoplay(engine::Scene& scene, engine::Report& report) {
  const autoplay::Bot* bot = scene.Service<autoplay::Bot>();
  if (!bot) return;
  const autoplay::Tally& t = bot->tally();
  report.Set("autoplay.bees_bought", t.beesBought);
  report.Set("autoplay.upgrades_bought", t.upgradesBought);
  report.Set("autoplay.jars.HoneyJar", t.jarsPickedUp);
  report.Set("autoplay.jars.HoneyJar2", t.jars2PickedUp);
  report.Set("autoplay.plots_tended", t.plotsTended);
  report.Set("autoplay.scrape_trips", t.scrapeTrips);
  report.Set("autoplay.errands_given_up", t.errandsGivenUp);
  report.Set("autoplay.doing", bot->Doing());
}

}  // namespace

BEEYARD_REPORT_SECTION(autoplay, ReportAutoplay);

}  // namespace app

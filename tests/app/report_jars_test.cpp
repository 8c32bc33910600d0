// The report's jar keys on the pickup yard.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/report_sections.h"
#include "platform/core/game_object.h"
#include "support/pickup_fixture.h"

namespace {

nlohmann::json Report(engine::Scene& scene) {
  engine::Report report;
  app::WriteReportSections(scene, report);
  return nlohmann::json::parse(report.Dump());
}

// While the player rides the scraping tool its object, pickup volume included, is off.
TEST(ReportJars, JarsPickedUpStayCountedWhileThePlayerIsSwitchedOff) {
  testing_support::PickupFixture yard;
  yard.Spawn("Jar2", {0.0f, 0.5f, 0.5f});
  yard.Frames(30);  // lifted, shrunk and paid
  ASSERT_EQ(Report(yard.scene())["jars"]["picked_up"], 1);
  yard.Player().gameObject().SetActive(false);
  yard.Frames(1);
  EXPECT_EQ(Report(yard.scene())["jars"]["picked_up"], 1);
}

}  // namespace

/*
 * Adds the state of the attribution and analytics clients to the report. Both "started" values are
 * written in every case, and the details of a client follow only once it has started, so a missing
 * detail can be told from a client that never ran.
 */
#include "app/report_sections.h"
#include "platform/clients/analytics_client.h"
#include "platform/clients/attribution_client.h"
#include "platform/clients/clients_session.h"

namespace app {
namespace {

// Whether the two clients run and what they were started with; their keys never appear here.
void ReportAnalytics(engine::Scene&, engine::Report& report) {
  using engine::AnalyticsClient;
  using engine::AttributionClient;
  report.Set("analytics.attribution.started", AttributionClient::Started());
  if (AttributionClient::Started()) {
    report.Set("analytics.attribution.listener", AttributionClient::ListenerName());
    report.Set("analytics.attribution.appId", AttributionClient::AppId());
  }
  // Started, sending and the sharing choice are reported separately, so the report shows when a
  // client is running but not sending.
  report.Set("analytics.client.started", AnalyticsClient::Started());
  report.Set("analytics.client.sending", AnalyticsClient::Sending());
  report.Set("analytics.shareUsage", engine::UsageSharingOn());
  // The setup is read only after a start, when there are values it was started with. The log level
  // is written as its number, not as a name.
  if (AnalyticsClient::Started()) {
    const AnalyticsClient::Setup& setup = AnalyticsClient::CurrentSetup();
    report.Set("analytics.client.crashReporting", setup.crashReporting);
    report.Set("analytics.client.logEnabled", setup.logEnabled);
    report.Set("analytics.client.logLevel", static_cast<int>(setup.logLevel));
  }
}

}  // namespace

BEEYARD_REPORT_SECTION(analytics, ReportAnalytics);

}  // namespace app

#include "platform/clients/clients_session.h"

#include <chrono>
#include <mutex>

#include "platform/clients/analytics_client.h"
#include "platform/clients/attribution_client.h"
#include "platform/clients/client_settings.h"
#include "platform/clients/frame_answers.h"
#include "platform/clients/random_id.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>

extern "C" void beeyard_clients_watch_page();
extern "C" EMSCRIPTEN_KEEPALIVE void beeyard_clients_page_left() { engine::EndClientsSession(); }
extern "C" EMSCRIPTEN_KEEPALIVE void beeyard_clients_page_hidden() {
  engine::AnalyticsClient::Stop(std::chrono::steady_clock::now());
}
extern "C" EMSCRIPTEN_KEEPALIVE void beeyard_clients_page_shown() { engine::AnalyticsClient::BeginNextSession(); }
#endif

namespace engine {
namespace {

constexpr size_t kOutboxCapacity = 1000;

struct SessionState {
  std::string outboxPath;
  bool sharing = true;
  std::mutex outboxLock;
  // Held from its first use to the session's end: a client done with it early must not
  // close the file while the other opens it, which would find it taken and keep its
  // records in memory only.
  std::shared_ptr<Outbox> outbox;
  Install install;
};

SessionState& Session() {
  static SessionState state;
  return state;
}

void CloseClientsOutbox() {
  std::lock_guard<std::mutex> held(Session().outboxLock);
  Session().outbox.reset();
}

}  // namespace

void BeginClientsSession(const std::string& savePath) {
  CloseClientsOutbox();
  Session().outboxPath = OutboxPathFor(savePath);
  Session().sharing = true;
#ifdef __EMSCRIPTEN__
  // A page is never closed by the game: its session ends when the browser leaves it.
  beeyard_clients_watch_page();
#endif
}

void EndClientsSession() {
  // One bound for both: the game's exit waits for the two clients together.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ClientTimings{}.exitFlushMs);
  AnalyticsClient::Stop(deadline);
  AttributionClient::Stop(deadline);
  RunFrameAnswers();
  CloseClientsOutbox();  // a worker still under way keeps it until it is done
}

const std::string& ClientsOutboxPath() { return Session().outboxPath; }

std::shared_ptr<Outbox> OpenClientsOutbox(std::string& warning) {
  std::lock_guard<std::mutex> held(Session().outboxLock);
  if (!Session().outbox) Session().outbox = Outbox::Open(Session().outboxPath, kOutboxCapacity, warning);
  return Session().outbox;
}

void SetUsageSharing(bool on) {
  // Stored first, so a client that asks UsageSharingOn while being told sees the new choice.
  Session().sharing = on;
  AnalyticsClient::OnSharingChanged(on);
  AttributionClient::OnSharingChanged(on);
}

bool UsageSharingOn() { return Session().sharing; }

void NoteGamePaused(bool paused) { AnalyticsClient::OnGamePaused(paused); }

Install NewInstall() {
  auto now = std::chrono::system_clock::now().time_since_epoch();
  return {RandomHexId(4), std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()};
}

void SetInstall(Install install) { Session().install = std::move(install); }

const Install& CurrentInstall() { return Session().install; }

}  // namespace engine

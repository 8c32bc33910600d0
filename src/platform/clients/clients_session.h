#pragma once
// The session around the two outside clients: where their outbox lives (beside the save),
// the player's "share usage data" switch, and the end of the session, when the last
// records get a short, bounded chance to leave.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/clients/outbox.h"

namespace engine {

// Called when the save is opened, before the scene starts the clients.
void BeginClientsSession(const std::string& savePath);
// Called when the session ends: the analytics client sends its session end and both
// clients stop, waiting at most the exit bound (half a second); then their last answers run.
void EndClientsSession();
const std::string& ClientsOutboxPath();
// The session's outbox, opened on first use (by a worker: it touches the disk), shared
// by both clients and kept open until the session ends; `warning` is set when it could only be made in memory.
std::shared_ptr<Outbox> OpenClientsOutbox(std::string& warning);

// The player's choice, on (the default) or off. Off stops sending at once and empties the
// outbox; on lets the clients send again. The game stores the choice itself.
void SetUsageSharing(bool on);
bool UsageSharingOn();

// The game stands still (the pause overlay, a hidden window or page) or goes on.
void NoteGamePaused(bool paused);

// The install the records belong to: a random id made at the first launch (or when the
// player turns sharing back on), and when that was. The game keeps both in its save; none
// (an empty id) while sharing is off.
struct Install {
  std::string id;
  int64_t timeUnixNano = 0;
};
// A new install: a random id (128 bits) and the moment now.
Install NewInstall();
void SetInstall(Install install);
const Install& CurrentInstall();

}  // namespace engine

#pragma once
// Opens a game session for a test: a scene that does not load throws its loader's message,
// which fails the test that asked for it.
#include <memory>
#include <stdexcept>
#include <string>

#include "app/game_session.h"

namespace testing_support {

inline std::unique_ptr<app::GameSession> OpenSession(const app::SessionOptions& options) {
  engine::Result<std::unique_ptr<app::GameSession>> session = app::GameSession::Open(options);
  if (!session) throw std::runtime_error(session.Error());
  return std::move(session).Value();
}

}  // namespace testing_support

#pragma once
#include "platform/private_header.h"
// Crash reports: a game that dies of a fatal signal or an uncaught exception leaves a
// small report (what happened, when, the analytics session and the build it happened in,
// a backtrace, the version, the frame, the last log lines) in the state folder; the next launch hands it to the
// analytics client. On the desktop the report is written from the signal handler with async-signal-safe calls only; the
// web build keeps uncaught errors and WebAssembly traps in the browser's storage.
#include <string>
#include <vector>

#include "platform/clients/otlp_logs.h"

namespace engine {

// $XDG_STATE_HOME/beeyard (~/.local/state/beeyard when unset or not absolute).
std::string CrashFolder();

// From now on a crash writes its report into `folder`, which is made when missing, naming
// the analytics session `sessionId`.
void InstallCrashReports(const std::string& folder, const std::string& sessionId);
// The handlers that were there before, back (sharing switched off, tests).
void RemoveCrashReports();

// The reports earlier launches left in `folder`, newest first and at most a few, removed
// from it as they are read.
std::vector<std::string> TakeCrashReports(const std::string& folder);

// A report as an analytics log record, stamped with the time of the crash: its backtrace
// with readable function names, and no folder of the machine anywhere (a path keeps only
// its last part: "/home/ann/Games/beeyard(...)" becomes "beeyard(...)"). `first` come
// before the report's own attributes (the install the report is sent for).
std::string CrashRecord(const std::string& report, LogAttributes first = {});

}  // namespace engine

#pragma once
// The player's lasting progress: 32-bit integers under text keys, and byte records under
// keys of their own, kept in one database file across launches. Every Set commits at once, so a game killed at any
// moment finds the last committed values on its next launch, never a half-written one.
//
// A save belongs to one copy of the game at a time, and the store only ever changes files
// that are its own. It refuses a save (RefusalReason; the game then does not start, and
// the store plays from memory, writing nothing) that
// - is in use by another copy of the game;
// - is held by another program (a backup tool, a database shell) for longer than a short
//   wait: played, it would show a fresh game over the saved progress;
// - has a second name on the disk (a hard link): the latest commits of a game killed
//   while playing under one name would not be seen under the other, and undo its play;
// - at a path the user gave, is not a save of this game (another program's database, a
//   text file, a folder), or is a link to nothing;
// - was written by a newer version of the game.
// Every other problem is reported in one log line and play goes on:
// - a save of ours that cannot be read, or in the game's own data folder any file that is
//   not a save, is moved aside (progress.db.broken-<time>) and play starts from
//   first-launch defaults;
// - a save that is read-only (file or folder) is played from, and never written;
// - a folder at the default path is left alone and the session plays from memory;
// - a save removed during play (or its folder) is made again with the whole progress; a
//   file put in its place during play is left as it is, and the session saves no more;
// - when writing fails (full disk, file-size limit), the values stay in memory and the
//   next Set writes them all again. The write-ahead log stays a few pages long, so a disk
//   with a little room left keeps the game saving.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/result.h"

namespace engine {

// How hard each Set pushes its commit to the disk.
enum class SaveSync {
  // Write-ahead log, synchronous=NORMAL: a commit is atomic and survives the game being
  // killed at any moment. A power cut or an OS crash may take the save back to an earlier
  // commit (seconds old), but never leaves a half-written value or a broken file.
  // No disk flush per Set: the flushes of folding the log back into the file, every few
  // Sets, are made on a thread of the store's own.
  Normal,
  // synchronous=FULL: each Set also waits until the disk has the commit, so it survives
  // a power cut too. Costs one disk flush per Set.
  Full,
};

// $XDG_DATA_HOME/beeyard/progress.db, or ~/.local/share/beeyard/progress.db when
// XDG_DATA_HOME is unset, empty or not an absolute path.
std::string DefaultSavePath();

// Moves the save at `path` aside for a player who starts over: under a time-stamped name
// beside it (progress.db.reset-20261224-101500), its companion files with it; nothing is
// deleted. No store may have the file open. The new name, or why it could not be moved.
Result<std::string> SetSaveAsideForNewGame(const std::string& path);

class Prefs {
 public:
  // Opens and claims the save at `path`, creating it and its folders on first launch. Never
  // fails: problems are logged or the save refused, and the store then runs from memory.
  static Prefs Open(const std::string& path, SaveSync sync = SaveSync::Normal);

  // Empty, or one line naming the path and why the save is not played ("... is in use by
  // another copy of the game"); a game must then not start.
  const std::string& RefusalReason() const;

  Prefs(Prefs&&) noexcept;
  Prefs& operator=(Prefs&&) noexcept;
  ~Prefs();  // writes any values a failed Set left unsaved, if it now can

  bool HasKey(std::string_view key) const;
  int32_t Get(std::string_view key, int32_t fallback) const;
  // Stores the value and commits it. Returns false when it could not be written yet;
  // the value is then kept and read back by Get, and written with the next Set. Inside a
  // Batch the value is only kept (true), and committed when the batch ends.
  bool Set(std::string_view key, int32_t value);

  // Byte records beside the integer keys, in the same save and the same transactions: a
  // SetBytes made inside an open Prefs::Batch commits with the batch's integer Sets.
  bool HasBytes(std::string_view key) const;
  // The stored bytes, or empty when there are none; the view stays valid until the next
  // SetBytes/EraseBytes of that key.
  std::string_view GetBytes(std::string_view key) const;
  // Stores and commits (or joins the open batch). Returns false when it could not be written
  // yet; the bytes are then kept and written with the next change, like Set. A record whose
  // size does not grow reuses its buffer: no allocation.
  bool SetBytes(std::string_view key, std::string_view bytes);
  void EraseBytes(std::string_view key);

  // Called as a spell of failed writes begins, with the line the store logs (and at once
  // when set during one): the save does not have the latest progress.
  void OnWriteFailure(std::function<void()> failed);

  // Several values in one commit: every Set made while a batch lives is held back, and
  // when the outermost batch ends they are all committed in one transaction, so a game
  // killed at any moment keeps all of them or none. A purchase is one: the coins paid
  // reach the save only together with what they bought.
  class Batch {
   public:
    explicit Batch(Prefs& prefs);
    ~Batch();
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

   private:
    Prefs& prefs_;
  };

 private:
  struct Impl;
  explicit Prefs(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine

// The outbox file: bounded, lasting, and never mistaken for another file (the save).
#include "platform/clients/outbox.h"

#include <gtest/gtest.h>

#include "platform/store/prefs.h"
#include "support/run_binary.h"

namespace {
using engine::Outbox;
using testing_support::ReadFile;
using testing_support::TempDir;

// The default capacity of 3 is small so that a test overflows it with four records. The warning
// goes by reference, so the caller reads why an outbox fell back to memory.
std::unique_ptr<Outbox> Open(const std::string& path, std::string& warning, size_t capacity = 3) {
  return Outbox::Open(path, capacity, warning);
}

TEST(Outbox, KeepsTheNewestRecordsAcrossLaunches) {
  TempDir dir;
  std::string path = dir.File("progress-outbox.db"), warning;
  {
    // This block must end before the next Open: an outbox still holding the file would make the
    // second one start empty.
    auto outbox = Open(path, warning);
    outbox->Add({"a", "b"});
    // Four records against a capacity of 3: "a", the oldest, is dropped, which leaves b, c and d.
    outbox->Add({"c", "d"});
    outbox->SetFact("install.id", "1234");
  }
  auto outbox = Open(path, warning);
  EXPECT_EQ(warning, "");
  Outbox::Batch batch = outbox->Oldest(10);
  EXPECT_EQ(batch.records, (std::vector<std::string>{"b", "c", "d"}));
  EXPECT_EQ(outbox->Fact("install.id"), "1234");
  // Oldest(2) gives b and c without taking them out; Remove then deletes that batch, leaving d.
  outbox->Remove(outbox->Oldest(2));
  EXPECT_EQ(outbox->Oldest(10).records, std::vector<std::string>{"d"});
  outbox->Clear();
  EXPECT_EQ(outbox->Size(), 0u);
  // Clear empties the records only; facts stay.
  EXPECT_EQ(outbox->Fact("install.id"), "1234");
}

TEST(Outbox, OtherFilesAreLeftAsTheyWereAndTheOutboxLivesInMemory) {
  TempDir dir;
  std::string save = dir.File("progress.db");
  engine::Prefs::Open(save).Set("money", 77);
  std::string text = dir.Write("notes.db", "not a database at all, just some text\n");
  for (const std::string& path : {save, text}) {
    std::string before = ReadFile(path), warning;
    auto outbox = Open(path, warning);
    EXPECT_NE(warning.find("is not an outbox of this game"), std::string::npos) << warning;
    outbox->Add({"kept in memory"});
    EXPECT_EQ(outbox->Size(), 1u);
    // Closing comes before the comparison, so a write made on closing would show too.
    outbox.reset();
    EXPECT_EQ(ReadFile(path), before) << path;
  }
  EXPECT_EQ(engine::Prefs::Open(save).Get("money", 0), 77);
}

TEST(Outbox, ASecondCopyOfTheGameDoesNotShareIt) {
  TempDir dir;
  std::string path = dir.File("progress-outbox.db"), warning;
  auto first = Open(path, warning);
  first->Add({"first"});
  auto second = Open(path, warning);
  EXPECT_NE(warning.find("another copy of the game has it open"), std::string::npos) << warning;
  EXPECT_EQ(second->Size(), 0u);
  EXPECT_EQ(first->Size(), 1u);
}

TEST(Outbox, SitsBesideTheSaveUnderAnotherName) {
  EXPECT_EQ(engine::OutboxPathFor("/d/progress.db"), "/d/progress-outbox.db");
  // A path without the .db ending gets the whole suffix appended.
  EXPECT_EQ(engine::OutboxPathFor("/d/save"), "/d/save-outbox.db");
  EXPECT_EQ(engine::OutboxPathFor("beeyard/progress"), "beeyard/progress-outbox.db");
}

}  // namespace

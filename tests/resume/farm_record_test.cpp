// The farm's record in the save: what is written comes back as it was, and bytes that are
// not a record this game wrote are refused with a reason, never half read.
#include <gtest/gtest.h>

#include <string>

#include "resume/farm_record.h"

namespace {
using game::DecodeFarm;
using game::EncodeFarm;
using game::FarmRecord;
using game::FlowerRecord;
using game::PlotRecord;

// A plot half way through a cycle: a sprout, a flower a bee took, one withering away and
// one gone, with the comb half full and a jar standing.
FarmRecord AFarm() {
  FarmRecord farm;
  // The values differ from one another, so a field written or read in another's place shows up in
  // the comparison.
  farm.guideStep = 6;
  farm.guidePlot = 1;
  farm.coinsOwed = 20;
  PlotRecord& plot = farm.plots.emplace_back();
  plot.planted = 4;
  // Flags and flower indexes run in parallel, one entry a cell. Cell 0 may be planted and has no
  // flower; cells 1, 2 and 3 point at flowers 0, 1 and 2. Flower 3, the one gone, belongs to no
  // cell.
  plot.cellFlags = {PlotRecord::AllowedToPlant, PlotRecord::Wet, PlotRecord::Wet | PlotRecord::AllowedToWater, 0};
  plot.cellFlower = {PlotRecord::kNoFlower, 0, 1, 2};
  plot.flowers = {{0, 0, {1.0f, 0.0f, 2.0f}, 1.0f, 0.021f},
                  {FlowerRecord::Grown, 1, {2.0f, 0.0f, 2.0f}, 1.0f, 0.024f},
                  {FlowerRecord::Grown | FlowerRecord::Dry | FlowerRecord::Withering, 0, {3, 0, 2}, 0.25f, 0.02f},
                  {FlowerRecord::Gone}};
  // The lists hold indexes into the four flowers, so 0 to 3 are valid. A flower may stand in two
  // lists at once: flower 1 is in NotGrown and Active, flower 3 in Collected and Withered.
  plot.lists[PlotRecord::NotGrown] = {0, 1};
  plot.lists[PlotRecord::Active] = {1};
  plot.lists[PlotRecord::Collected] = {2, 3};
  plot.lists[PlotRecord::Withered] = {3};
  // The second plot keeps its defaults, which takes a plot without any set values through the same
  // round trip.
  farm.plots.emplace_back();
  farm.comb = {0, 1, 2, 0, 0, 1};
  farm.jars = {{2, {-4.5f, 0.25f, 7.0f}}};
  return farm;
}

void ExpectSame(const FarmRecord& a, const FarmRecord& b) {
  EXPECT_EQ(a.guideStep, b.guideStep);
  EXPECT_EQ(a.guidePlot, b.guidePlot);
  EXPECT_EQ(a.coinsOwed, b.coinsOwed);
  // A differing count ends this function here, before the loop could index past the shorter list.
  ASSERT_EQ(a.plots.size(), b.plots.size());
  for (size_t i = 0; i < a.plots.size(); ++i) {
    const PlotRecord &p = a.plots[i], &q = b.plots[i];
    EXPECT_EQ(p.planted, q.planted);
    EXPECT_EQ(p.cellFlags, q.cellFlags);
    EXPECT_EQ(p.cellFlower, q.cellFlower);
    EXPECT_EQ(p.lists, q.lists);
    ASSERT_EQ(p.flowers.size(), q.flowers.size());
    for (size_t f = 0; f < p.flowers.size(); ++f) {
      EXPECT_EQ(p.flowers[f].flags, q.flowers[f].flags);
      EXPECT_EQ(p.flowers[f].kind, q.flowers[f].kind);
      EXPECT_EQ(p.flowers[f].position, q.flowers[f].position);
      EXPECT_EQ(p.flowers[f].scale, q.flowers[f].scale);
      // Floats are compared exactly: a value such as 0.024f must come back unrounded.
      EXPECT_EQ(p.flowers[f].deltaGrow, q.flowers[f].deltaGrow);
    }
  }
  EXPECT_EQ(a.comb, b.comb);
  ASSERT_EQ(a.jars.size(), b.jars.size());
  // Needs a record with at least one jar, as AFarm() has.
  EXPECT_EQ(a.jars[0].kind, b.jars[0].kind);
  EXPECT_EQ(a.jars[0].position, b.jars[0].position);
}

TEST(FarmRecord, WhatIsWrittenReadsBackAndTheBufferIsReused) {
  // EncodeFarm must replace old content: if it appended, the bytes would start with this text and
  // decoding would fail.
  std::string bytes = "left over from an earlier save, longer than the record is";
  EncodeFarm(AFarm(), bytes);
  engine::Result<FarmRecord> read = DecodeFarm(bytes);
  ASSERT_TRUE(read) << read.Error();
  ExpectSame(AFarm(), *read);

  // The same record needs no more room the second time, so a changed capacity would mean the
  // string's storage had been swapped or regrown.
  const size_t room = bytes.capacity();
  EncodeFarm(*read, bytes);
  EXPECT_EQ(bytes.capacity(), room);
}

TEST(FarmRecord, BytesThatAreNotAWholeRecordOfThisVersionAreRefused) {
  std::string good;
  EncodeFarm(AFarm(), good);
  struct Case {
    const char* what;
    std::string bytes;
    const char* says;
  };
  std::string newer = good, badIndex = good, badFloat = good;
  // Byte 4 carries the version. The "honey" case below overwrites bytes 0 to 4, this one included,
  // yet must be reported as no farm record, so the leading mark has to be judged before the
  // version.
  newer[4] = static_cast<char>(FarmRecord::kVersion + 1);
  // The last list of the first plot (the withered flowers) names flower 3; make it 9.
  FarmRecord wrongIndex = AFarm();
  wrongIndex.plots[0].lists[PlotRecord::Withered] = {9};
  EncodeFarm(wrongIndex, badIndex);
  FarmRecord notANumber = AFarm();
  notANumber.jars[0].position.x = std::numeric_limits<float>::quiet_NaN();
  EncodeFarm(notANumber, badFloat);
  const Case cases[] = {
      {"empty", "", "not a farm record"},
      {"another record", "honey" + good.substr(5), "not a farm record"},
      {"a newer version", newer, "version"},
      {"cut short", good.substr(0, good.size() - 3), "cut short"},
      {"every cut", good.substr(0, 40), "cut short"},
      {"with bytes past its end", good + "x", "past its end"},
      {"an index past the flowers", badIndex, "out of range"},
      {"a position that is no number", badFloat, "no number"},
  };
  for (const Case& c : cases) {
    engine::Result<FarmRecord> read = DecodeFarm(c.bytes);
    // Stops at a record wrongly accepted, since the next line reads the error of a failed result.
    ASSERT_FALSE(read) << c.what;
    EXPECT_NE(read.Error().find(c.says), std::string::npos) << c.what << ": " << read.Error();
  }
  // Tries every proper prefix, from no bytes to one short of the whole; the full length is left
  // out because it is valid.
  for (size_t cut = 0; cut < good.size(); ++cut) EXPECT_FALSE(DecodeFarm(good.substr(0, cut))) << "cut at " << cut;
}

}  // namespace

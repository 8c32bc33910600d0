// The result type fallible engine calls return: success and failure are told apart by how
// the result was made, never by whether a message is empty, and the value survives a move.
#include "platform/core/result.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {
using engine::Failure;
using engine::Result;

TEST(ResultTest, SuccessAndFailureAreToldApartByHowTheyWereMade) {
  struct Case {
    const char* name;
    Result<int> result;
    bool ok;
    std::string error;
    int valueOr;
  };
  const Case cases[] = {
      {"a value", 7, true, "", 7},
      {"a value of zero", 0, true, "", 0},
      {"a failure", Failure{"not a readable file"}, false, "not a readable file", -1},
      {"a failure with no message", Failure{""}, false, "", -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.result.Ok(), c.ok) << c.name;
    EXPECT_EQ(static_cast<bool>(c.result), c.ok) << c.name;
    EXPECT_EQ(c.result.Error(), c.error) << c.name;
    EXPECT_EQ(c.result.ValueOr(-1), c.valueOr) << c.name;
  }
}

TEST(ResultTest, VoidResultIsSuccessUnlessMadeFromAFailure) {
  Result<void> done;
  EXPECT_TRUE(done.Ok());
  EXPECT_EQ(done.Error(), "");
  Result<void> failed = Failure{""};
  EXPECT_FALSE(failed);
  Result<void> said = Failure{"a folder, not a file"};
  EXPECT_FALSE(said.Ok());
  EXPECT_EQ(said.Error(), "a folder, not a file");
}

TEST(ResultTest, MoveOnlyValueIsHandedOver) {
  Result<std::unique_ptr<int>> made = std::make_unique<int>(3);
  ASSERT_TRUE(made);
  EXPECT_EQ(**made, 3);
  std::unique_ptr<int> taken = std::move(made).Value();
  ASSERT_NE(taken, nullptr);
  EXPECT_EQ(*taken, 3);
  Result<std::string> text = std::string("hive");
  EXPECT_EQ(text->size(), 4u);
  EXPECT_EQ(std::move(text).ValueOr(""), "hive");
}

}  // namespace

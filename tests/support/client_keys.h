#pragma once
// Well-formed made-up keys for the outside clients, shared by the tests that run the real
// binary with its clients on.

namespace testing_support {

inline constexpr const char* kAttributionKey = "Zq8Wn2Lr6Tx4Vb0Mc5Kd7h";
inline constexpr const char* kApiKey = "R7T9Y2U4I6O8P0A1S3D5";

}  // namespace testing_support

/*
 * Decides whether an include name is a standard one by exact, case-sensitive lookup in a set that
 * the first query builds from two word lists, with a prefix rule beside it for experimental/.
 */
#include "standard_headers.h"

#include <set>
#include <sstream>
#include <string>

namespace include_check {
namespace {

// The adjacent literals join into one string, so each line but the last must end in a space:
// without it, "cinttypes" and "climits" would merge into one unknown name.
constexpr const char* kCppHeaders =
    "algorithm any array atomic barrier bit bitset cassert cctype cerrno cfenv cfloat charconv chrono cinttypes "
    "climits clocale cmath codecvt compare complex concepts condition_variable coroutine csetjmp csignal cstdarg "
    "cstddef cstdint cstdio cstdlib cstring ctime cuchar cwchar cwctype deque exception execution filesystem format "
    "forward_list fstream functional future initializer_list iomanip ios iosfwd iostream istream iterator latch "
    "limits list locale map memory memory_resource mutex new numbers numeric optional ostream queue random ranges "
    "ratio regex scoped_allocator semaphore set shared_mutex source_location span sstream stack stdexcept "
    "stop_token streambuf string string_view syncstream system_error thread tuple type_traits typeindex typeinfo "
    "unordered_map unordered_set utility valarray variant vector version";
constexpr const char* kCHeaders =
    "assert.h complex.h ctype.h errno.h fenv.h float.h inttypes.h iso646.h limits.h locale.h math.h setjmp.h "
    "signal.h stdalign.h stdarg.h stdbool.h stddef.h stdint.h stdio.h stdlib.h string.h tgmath.h time.h uchar.h "
    "wchar.h wctype.h";

// The transparent std::less<> lets count() take a string_view without building a std::string.
std::set<std::string, std::less<>> Names() {
  std::set<std::string, std::less<>> names;
  for (const char* list : {kCppHeaders, kCHeaders}) {
    std::istringstream words(list);
    for (std::string name; words >> name;) names.insert(name);
  }
  return names;
}

}  // namespace

bool IsStandardHeader(std::string_view header) {
  static const std::set<std::string, std::less<>> names = Names();
  // "experimental/" is 13 characters, so "experimental/coroutine" passes whatever follows the
  // slash; substr clamps on shorter names such as "map", which then go to the set.
  return header.substr(0, 13) == "experimental/" || names.count(header) > 0;
}

}  // namespace include_check

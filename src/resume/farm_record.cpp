/*
 * Turns a farm record into a flat string of bytes and back. Encoding appends the fields in a fixed
 * order with no names or tags, so decoding has to read the same fields in the same order and
 * widths. The reader remembers its first failure and then yields zeros, which lets the decoder
 * read several fields before it checks. Decoding also refuses numbers that are not finite and
 * flower indices outside their plot, so a returned record can be indexed by its own lists.
 */
#include "resume/farm_record.h"

#include <cmath>
#include <cstring>

namespace game {
namespace {
constexpr char kMagic[4] = {'f', 'a', 'r', 'm'};

class Writer {
 public:
  // Clearing keeps the string's capacity, so a buffer used again need not grow.
  explicit Writer(std::string& out) : out_(out) { out_.clear(); }
  void Bytes(const void* data, size_t size) { out_.append(static_cast<const char*>(data), size); }
  // Little-endian whatever the machine: the save moves between desktop and browser builds.
  template <class T>
  void Int(T value) {
    // The lowest byte goes first: a uint16_t of 300 (0x012c) is written as 2c 01. A negative value
    // is sign-extended by the cast and then cut to its own width, so -1 as an int32_t gives four
    // ff bytes.
    for (size_t i = 0; i < sizeof(T); ++i)
      out_.push_back(static_cast<char>((static_cast<uint64_t>(value) >> (8 * i)) & 0xff));
  }
  void Float(float value) {
    // The bits are copied through memcpy because reading a float through an integer pointer is
    // undefined behaviour.
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    Int(bits);
  }
  void Vec(glm::vec3 v) {
    Float(v.x);
    Float(v.y);
    Float(v.z);
  }
  template <class T>
  void List(const std::vector<T>& list) {
    // The count takes two bytes, so a list may hold at most 65535 entries; a longer one would be
    // written with a wrapped count.
    Int(static_cast<uint16_t>(list.size()));
    for (T value : list) Int(value);
  }

 private:
  std::string& out_;
};

// Once a read fails, ok_ stays false and later reads move nothing, so a caller can test ok() once
// after a group of reads.
class Reader {
 public:
  explicit Reader(std::string_view in) : in_(in) {}
  bool ok() const { return ok_; }
  bool AtEnd() const { return at_ == in_.size(); }
  bool Bytes(void* data, size_t size) {
    // at_ never passes the size, so the subtraction cannot wrap; writing at_ + size instead could
    // overflow.
    if (!ok_ || in_.size() - at_ < size) return ok_ = false;
    std::memcpy(data, in_.data() + at_, size);
    at_ += size;
    return true;
  }
  template <class T>
  T Int() {
    // After a failed read the bytes stay zero and the result is 0, so a count that could not be
    // read resizes its list to nothing.
    uint64_t value = 0;
    unsigned char bytes[sizeof(T)] = {};
    if (Bytes(bytes, sizeof bytes)) {
      for (size_t i = 0; i < sizeof(T); ++i) value |= uint64_t{bytes[i]} << (8 * i);
    }
    return static_cast<T>(value);
  }
  float Float() {
    const uint32_t bits = Int<uint32_t>();
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
  }
  glm::vec3 Vec() {
    // Declarators and braced initialisers are evaluated left to right, which keeps the reads in
    // the order x, y, z.
    const float x = Float(), y = Float();
    return {x, y, Float()};
  }
  template <class T>
  void List(std::vector<T>& list) {
    const uint16_t count = Int<uint16_t>();
    // The bytes left are compared with the count before the resize, so a false count cannot make
    // the list grow beyond what the input holds.
    if (!ok_ || in_.size() - at_ < size_t{count} * sizeof(T)) {
      ok_ = false;
      return;
    }
    list.resize(count);
    for (T& value : list) value = Int<T>();
  }

 private:
  std::string_view in_;
  size_t at_ = 0;
  bool ok_ = true;
};

// DecodePlot mirrors this order; a field added or moved here must change there too, along with
// kVersion, or old records would be misread.
void EncodePlot(const PlotRecord& plot, Writer& w) {
  w.Int(plot.planted);
  w.List(plot.cellFlags);
  w.List(plot.cellFlower);
  w.Int(static_cast<uint16_t>(plot.flowers.size()));
  for (const FlowerRecord& f : plot.flowers) {
    w.Int(f.flags);
    w.Int(f.kind);
    w.Vec(f.position);
    w.Float(f.scale);
    w.Float(f.deltaGrow);
  }
  for (const std::vector<uint16_t>& list : plot.lists) w.List(list);
}

bool Finite(glm::vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// With five flowers the indices 0 to 4 pass and 5 fails. kNoFlower passes only where noneAllowed
// is set, for cells without a flower.
bool IndicesBelow(const std::vector<uint16_t>& list, size_t bound, bool noneAllowed) {
  for (uint16_t i : list) {
    if (i >= bound && !(noneAllowed && i == PlotRecord::kNoFlower)) return false;
  }
  return true;
}

// Why the plot cannot be read, or empty.
std::string DecodePlot(Reader& r, PlotRecord& plot) {
  constexpr const char* kShort = "a plot of the farm record is cut short";
  constexpr const char* kRange = "a plot of the farm record names a flower out of range";
  plot.planted = r.Int<int32_t>();
  r.List(plot.cellFlags);
  r.List(plot.cellFlower);
  plot.flowers.resize(r.Int<uint16_t>());
  for (FlowerRecord& f : plot.flowers) {
    f.flags = r.Int<uint8_t>();
    f.kind = r.Int<uint8_t>();
    f.position = r.Vec();
    f.scale = r.Float();
    f.deltaGrow = r.Float();
    // Checked for each flower, so a count larger than the data ends the loop at the first flower
    // cut short.
    if (!r.ok()) return kShort;
    if (!Finite(f.position) || !std::isfinite(f.scale) || !std::isfinite(f.deltaGrow)) {
      return "a flower of the farm record has a place or size that is no number";
    }
  }
  for (std::vector<uint16_t>& list : plot.lists) r.List(list);
  if (!r.ok()) return kShort;
  if (plot.cellFlags.size() != plot.cellFlower.size()) return "a plot of the farm record has cells of two counts";
  // The indices can be checked only now, when the number of flowers is known.
  if (!IndicesBelow(plot.cellFlower, plot.flowers.size(), true)) return kRange;
  for (const std::vector<uint16_t>& list : plot.lists) {
    if (!IndicesBelow(list, plot.flowers.size(), false)) return kRange;
  }
  return {};
}
}  // namespace

void EncodeFarm(const FarmRecord& farm, std::string& out) {
  Writer w(out);
  w.Bytes(kMagic, sizeof kMagic);
  w.Int(FarmRecord::kVersion);
  w.Int(farm.guideStep);
  w.Int(farm.guidePlot);
  w.Int(farm.coinsOwed);
  // The plot count is a single byte, so a farm can have at most 255 plots.
  w.Int(static_cast<uint8_t>(farm.plots.size()));
  for (const PlotRecord& plot : farm.plots) EncodePlot(plot, w);
  w.List(farm.comb);
  w.Int(static_cast<uint16_t>(farm.jars.size()));
  for (const JarRecord& jar : farm.jars) {
    w.Int(jar.kind);
    w.Vec(jar.position);
  }
}

engine::Result<FarmRecord> DecodeFarm(std::string_view bytes) {
  Reader r(bytes);
  char magic[sizeof kMagic] = {};
  if (!r.Bytes(magic, sizeof magic) || std::memcmp(magic, kMagic, sizeof kMagic) != 0) {
    return engine::Failure{"not a farm record"};
  }
  // The version is tested before any other field, since the layout of the rest depends on it.
  const uint8_t version = r.Int<uint8_t>();
  if (version != FarmRecord::kVersion) {
    return engine::Failure{"a farm record of version " + std::to_string(version) + ", this game reads version " +
                           std::to_string(FarmRecord::kVersion)};
  }
  FarmRecord farm;
  farm.guideStep = r.Int<int32_t>();
  farm.guidePlot = r.Int<uint8_t>();
  farm.coinsOwed = r.Int<int32_t>();
  farm.plots.resize(r.Int<uint8_t>());
  for (PlotRecord& plot : farm.plots) {
    if (std::string error = DecodePlot(r, plot); !error.empty()) return engine::Failure{error};
  }
  r.List(farm.comb);
  farm.jars.resize(r.Int<uint16_t>());
  for (JarRecord& jar : farm.jars) {
    jar.kind = r.Int<uint8_t>();
    jar.position = r.Vec();
    if (r.ok() && !Finite(jar.position))
      return engine::Failure{"a jar of the farm record has a place that is no number"};
  }
  if (!r.ok()) return engine::Failure{"the farm record is cut short"};
  // Leftover bytes mean that the layout read was not the one written, even if each field looked
  // valid.
  if (!r.AtEnd()) return engine::Failure{"the farm record has bytes past its end"};
  return farm;
}

}  // namespace game

#pragma once
// Building XML by appending to a string: the writer's parts are a few fixed element shapes,
// so direct string building is both the fastest and the easiest to read next to the file
// format's documentation. Callers write elements; this file only escapes and formats.

#include <string>
#include <string_view>

namespace engine::xlsx {

// Where a part's text goes while it is being made, so a part of a hundred megabytes need
// never be whole in memory.
class PieceSink {
public:
  virtual ~PieceSink() = default;
  // Takes what `piece` holds and leaves it empty; its memory may be swapped for another's.
  virtual void take(std::string& piece) = 0;
};

inline constexpr std::string_view kXmlDeclaration =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";

class XmlOut {
public:
  // With a sink, writers hand it the text so far at points they choose (`spillIfFull`);
  // `take` then returns only what came after the last of them.
  explicit XmlOut(PieceSink* sink = nullptr) : sink_(sink) {}
  std::string& str() { return s_; }
  std::string take() { return std::move(s_); }
  // About the piece size at which deflating keeps pace and pieces stay in the cache.
  static constexpr std::size_t kPieceSize = 256 * 1024;
  void spillIfFull() {
    if (sink_ && s_.size() >= kPieceSize) sink_->take(s_);
  }
  bool spills() const { return sink_ != nullptr; }

  XmlOut& raw(std::string_view text) {
    s_.append(text);
    return *this;
  }
  XmlOut& raw(char c) {
    s_.push_back(c);
    return *this;
  }
  // Element text: &, < and > escaped; characters XML cannot carry as _xHHHH_.
  XmlOut& text(std::string_view text);
  // ` name="value"` with the value escaped for an attribute.
  XmlOut& attr(std::string_view name, std::string_view value);
  XmlOut& attr(std::string_view name, long long value);
  XmlOut& attr(std::string_view name, int value) { return attr(name, static_cast<long long>(value)); }
  XmlOut& attrNumber(std::string_view name, double value);
  XmlOut& number(double value);
  XmlOut& integer(long long value);

  // Whether text needs xml:space="preserve" to keep its leading or trailing white space.
  static bool needsPreserve(std::string_view text);

private:
  void escaped(std::string_view text, bool inAttribute);
  PieceSink* sink_;
  std::string s_;
};

// The shortest text that reads back as exactly `value` ("1", "0.1", "1.5E+20").
std::string formatXmlNumber(double value);
// Appends the same text to `out`.
void appendXmlNumber(std::string& out, double value);

// Undoes the _xHHHH_ escapes of OOXML text in place.
void unescapeOoxml(std::string& text);

}  // namespace engine::xlsx

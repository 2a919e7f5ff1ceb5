#pragma once
// Messages as the commands show them: fixed text parts and cell values joined in order, the
// line feeds written out as parts of their own. A cell value shows as its text form, the way
// the automation language joins a value into a text ("501", "2020/1/5", "" for an empty cell).

#include <initializer_list>
#include <string>
#include <string_view>

#include "library/host/variant.h"

namespace papers {

// One line feed (character 10).
inline constexpr std::string_view LF = "\n";

class MessagePart {
public:
  MessagePart(std::string_view text) : text_(text) {}
  MessagePart(const char* text) : text_(text) {}
  MessagePart(const std::string& text) : text_(text) {}
  MessagePart(const host::Variant& value) : owned_(value.toText()), text_(owned_) {}
  MessagePart(int number) : owned_(std::to_string(number)), text_(owned_) {}
  MessagePart(const MessagePart&) = delete;
  MessagePart& operator=(const MessagePart&) = delete;
  std::string_view text() const { return text_; }

private:
  std::string owned_;
  std::string_view text_;
};

std::string compose(std::initializer_list<MessagePart> parts);

}  // namespace papers

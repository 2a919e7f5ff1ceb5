#include "library/papers/message.h"

namespace papers {

std::string compose(std::initializer_list<MessagePart> parts) {
  std::string text;
  for (const MessagePart& part : parts) text += part.text();
  return text;
}

}  // namespace papers

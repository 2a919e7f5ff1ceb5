#pragma once
// What the office tells a front end that watches it: a spreadsheet document was opened (or made
// from a template), or a sheet became the active one in a document's window. A workbook's own
// code would answer these; on this host the launcher answers them for it. No office type shows
// here, so a front end includes this without the office's headers.

#include <functional>
#include <memory>
#include <string>

#include "library/host/office/settings.h"

namespace host::office {

struct OfficeEvent {
  enum class Kind { DocumentOpened, SheetActivated };
  Kind kind;
  std::string document;  // the document's title as the office shows it
  std::string sheet;     // for SheetActivated
};

class DocumentWatch {
public:
  // Watches the office that answers on the settings' pipe, over a connection of its own; starts
  // no office. Throws host::Error when none answers. `notify` is called on a thread of the
  // office's bridge: it must hand the event over to its own thread and return.
  DocumentWatch(const OfficeSettings& settings, std::function<void(const OfficeEvent&)> notify);
  ~DocumentWatch();
  DocumentWatch(const DocumentWatch&) = delete;
  DocumentWatch& operator=(const DocumentWatch&) = delete;

  // False once the office went away: a new watch is needed when it comes back.
  bool alive() const;

  // Whom the office's listeners tell, for as long as the watch stands.
  class Listener;

private:
  std::unique_ptr<class Connection> connection_;
  std::shared_ptr<Listener> listener_;
};

}  // namespace host::office

#include "library/host/office/document_events.h"

#include <com/sun/star/container/XEnumeration.hpp>
#include <com/sun/star/container/XEnumerationAccess.hpp>
#include <com/sun/star/container/XNamed.hpp>
#include <com/sun/star/document/DocumentEvent.hpp>
#include <com/sun/star/document/XDocumentEventBroadcaster.hpp>
#include <com/sun/star/document/XDocumentEventListener.hpp>
#include <com/sun/star/frame/XController.hpp>
#include <com/sun/star/frame/XGlobalEventBroadcaster.hpp>
#include <com/sun/star/frame/XModel.hpp>
#include <com/sun/star/frame/XTitle.hpp>
#include <com/sun/star/frame/theGlobalEventBroadcaster.hpp>
#include <com/sun/star/sheet/ActivationEvent.hpp>
#include <com/sun/star/sheet/XActivationBroadcaster.hpp>
#include <com/sun/star/sheet/XActivationEventListener.hpp>
#include <com/sun/star/sheet/XSpreadsheetDocument.hpp>
#include <cppuhelper/implbase1.hxx>

#include <mutex>

#include "library/host/office/connection.h"

namespace host::office {

// What the office's listeners share with the watch: whom to tell, until the watch goes.
class DocumentWatch::Listener {
public:
  explicit Listener(std::function<void(const OfficeEvent&)> notify) : notify_(std::move(notify)) {}
  void tell(const OfficeEvent& e) {
    const std::lock_guard lock(mutex_);
    if (notify_) notify_(e);
  }
  void stop() {
    const std::lock_guard lock(mutex_);
    notify_ = nullptr;
  }

private:
  std::mutex mutex_;
  std::function<void(const OfficeEvent&)> notify_;
};

namespace {

using Shared = std::shared_ptr<DocumentWatch::Listener>;

std::string titleOf(const Reference<css::frame::XModel>& model) {
  Reference<css::frame::XTitle> title(model, UNO_QUERY);
  return title.is() ? utf8(title->getTitle()) : std::string();
}

class SheetListener final : public cppu::WeakImplHelper1<css::sheet::XActivationEventListener> {
public:
  SheetListener(Shared listener, std::string document)
      : listener_(std::move(listener)), document_(std::move(document)) {}
  void SAL_CALL activeSpreadsheetChanged(const css::sheet::ActivationEvent& e) override {
    Reference<css::container::XNamed> sheet(e.ActiveSheet, UNO_QUERY);
    if (sheet.is()) listener_->tell({OfficeEvent::Kind::SheetActivated, document_, utf8(sheet->getName())});
  }
  void SAL_CALL disposing(const css::lang::EventObject&) override {}

private:
  Shared listener_;
  std::string document_;
};

// The sheets of the document's window are watched as they become active.
void watchSheets(const Shared& listener, const Reference<css::frame::XModel>& model) {
  if (!model.is()) return;
  Reference<css::sheet::XActivationBroadcaster> view(model->getCurrentController(), UNO_QUERY);
  if (view.is()) view->addActivationEventListener(new SheetListener(listener, titleOf(model)));
}

class OpenListener final : public cppu::WeakImplHelper1<css::document::XDocumentEventListener> {
public:
  explicit OpenListener(Shared listener) : listener_(std::move(listener)) {}
  // A document counts as opened once its window is there: the events that come with it.
  void SAL_CALL documentEventOccured(const css::document::DocumentEvent& e) override {
    if (!e.EventName.equalsAscii("OnLoad") && !e.EventName.equalsAscii("OnNew")) return;
    if (!Reference<css::sheet::XSpreadsheetDocument>(e.Source, UNO_QUERY).is()) return;
    Reference<css::frame::XModel> model(e.Source, UNO_QUERY);
    try {
      watchSheets(listener_, model);
    } catch (const css::uno::Exception&) {
      // A document closed as it opened: nothing to watch.
    }
    listener_->tell({OfficeEvent::Kind::DocumentOpened, titleOf(model), {}});
  }
  void SAL_CALL disposing(const css::lang::EventObject&) override {}

private:
  Shared listener_;
};

}  // namespace

DocumentWatch::DocumentWatch(const OfficeSettings& settings, std::function<void(const OfficeEvent&)> notify)
    : connection_(std::make_unique<Connection>(settings, Connection::Reach::AttachOnly)),
      listener_(std::make_shared<Listener>(std::move(notify))) {
  guarded("cannot watch the office's documents", [&] {
    Reference<css::document::XDocumentEventBroadcaster> events(
        css::frame::theGlobalEventBroadcaster::get(connection_->context()), UNO_QUERY_THROW);
    events->addDocumentEventListener(new OpenListener(listener_));
    // The workbooks open already are watched for their sheets from now on.
    auto documents = connection_->desktop()->getComponents()->createEnumeration();
    while (documents->hasMoreElements()) {
      Reference<css::frame::XModel> model(documents->nextElement(), UNO_QUERY);
      if (Reference<css::sheet::XSpreadsheetDocument>(model, UNO_QUERY).is()) watchSheets(listener_, model);
    }
  });
}

DocumentWatch::~DocumentWatch() {
  // Calls still on their way find nobody to tell; the office drops its listeners with the pipe.
  listener_->stop();
  try {
    connection_->close();
  } catch (...) {
    // An office that went away needs no goodbye.
  }
}

bool DocumentWatch::alive() const {
  try {
    connection_->desktop()->getComponents();
    return true;
  } catch (const css::uno::Exception&) {
    return false;
  }
}

}  // namespace host::office

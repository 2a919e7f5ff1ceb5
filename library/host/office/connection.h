#pragma once
// The pipe to a running office. Attaching tries the named pipe first, on a socket that must be
// this user's own (pipe_socket.h); when no office answers,
// it starts one with the accept string for that pipe (the same command makes an office that
// already runs on that profile start listening), and waits until it answers.
// An office this process started is stopped when the connection ends; one it found is left alone.

#include <sys/types.h>

#include <com/sun/star/bridge/XBridge.hpp>
#include <com/sun/star/frame/XDesktop2.hpp>
#include <com/sun/star/uno/XComponentContext.hpp>

#include <string>

#include "library/host/office/settings.h"
#include "library/host/office/uno.h"

namespace host::office {

class Connection {
public:
  // How far attaching goes when no office answers on the pipe.
  enum class Reach { AttachOrStart, AttachOnly };
  explicit Connection(const OfficeSettings& settings, Reach reach = Reach::AttachOrStart);
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  const Reference<css::frame::XDesktop2>& desktop() const { return desktop_; }
  const Reference<css::uno::XComponentContext>& context() const { return remote_; }
  bool startedHere() const { return child_ > 0; }
  // Stops an office this process started (nothing otherwise) and drops the pipe.
  void close();
  // The office this process started is a person's office from now on: close() leaves it running.
  void leaveRunning() { child_ = -1; }

private:
  bool tryResolve();
  void start();

  OfficeSettings settings_;
  Reference<css::uno::XComponentContext> local_;
  Reference<css::bridge::XBridge> bridge_;
  Reference<css::uno::XComponentContext> remote_;
  Reference<css::frame::XDesktop2> desktop_;
  pid_t child_ = -1;
};

}  // namespace host::office

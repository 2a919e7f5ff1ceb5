#pragma once
// The socket behind an office's named pipe, and a connection to it that only this user's own
// office can answer. The office binds the pipe as a socket in the shared temporary folder, where
// any local user could bind the same name first and relay what passes, passwords included. So
// the socket must belong to this user, sit in a folder where no one else can replace it, be no
// symbolic link, and the process listening on it must run as this user; anything else is refused
// with a message naming the socket. No UNO here: the office host builds its bridge on the
// connected descriptor.

#include <sys/types.h>

#include <filesystem>
#include <string>

namespace host::office {

// The pipe name a user's office listens on unless PAPERGEN_OFFICE_PIPE says otherwise: one per
// user, since a user without a passwd entry gets a socket name without the user in it, which
// all such users would share.
std::string defaultPipeName(uid_t user);

// Where the office binds the socket of `pipe` for `user`: "OSL_PIPE_<uid>_<pipe>" in /tmp (or in
// /var/tmp where /tmp cannot be written), without the uid for a user without a passwd entry.
std::filesystem::path pipeSocketPath(const std::string& pipe, uid_t user);

// Connects to the socket of `pipe` as this process's user and returns the descriptor, or -1
// when no socket is there (no office listens). Throws host::Error, naming the socket and why,
// when it is not this user's own; a socket of ours that others may write to is narrowed to us.
int connectToOwnPipe(const std::string& pipe);

}  // namespace host::office

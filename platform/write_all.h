#pragma once
// Writing a whole buffer to a descriptor, for every back end that writes to
// one itself: the terminal's bytes and size requests, redirected text, records.

#include <string_view>

namespace drovak {

// Writes all of `bytes`, going on after interruptions and partial writes.
// False when the descriptor takes no more; errno then says why (EPIPE when the
// reader went away, EIO when a write took nothing). Async-signal-safe.
bool write_all(int fd, std::string_view bytes);

}  // namespace drovak

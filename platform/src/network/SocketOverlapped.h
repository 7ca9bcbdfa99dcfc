#pragma once
// The sockets layer's side of the overlapped receives.
namespace kqnet {

// Aborts the receives outstanding on the descriptor; they write nothing
// after this returns.
void CancelOverlapped(int fd);

}  // namespace kqnet

#pragma once
// Test hooks in the file layer: make a host call fail as a full disk or a
// bad device would, where a real one cannot be had, or let another program
// change a file at a moment a test cannot otherwise reach.
#include <functional>

namespace platform::faults {

// Look is a record file's look at itself (its size, its name) right before
// a write: the moment another program's change between the program's read
// of a record and its write is made.
enum class Op { Open, Read, Write, Sync, Rename, Lock, Look };

// The next calls of op fail: after `skip` more successful calls, each of the
// next `count` calls fails with errno err (err 0 on a write: a short write
// that stores half of the bytes).
void Inject(Op op, int err, int skip = 0, int count = 1);
// The next call of op runs act first, once: what another account could do
// at that moment (just before the rename that follows a flush, say) is done
// then.
void ActAtNext(Op op, std::function<void()> act);
void ClearAll();
// Used by the file layer: 0 to go on, otherwise the errno to fail with
// (-1 for a short write).
int Take(Op op);

}  // namespace platform::faults

#pragma once
// Test hooks in the file layer: make a host call fail as a full disk or a
// bad device would, where a real one cannot be had.
namespace platform::faults {

enum class Op { Open, Read, Write, Sync, Rename, Lock };

// The next calls of op fail: after `skip` more successful calls, each of the
// next `count` calls fails with errno err (err 0 on a write: a short write
// that stores half of the bytes).
void Inject(Op op, int err, int skip = 0, int count = 1);
void ClearAll();
// Used by the file layer: 0 to go on, otherwise the errno to fail with
// (-1 for a short write).
int Take(Op op);

}  // namespace platform::faults

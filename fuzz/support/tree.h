#pragma once
// Every entry of the sandbox as it stands, links not followed: what the
// targets that plant links and special files compare, since a regular-file
// snapshot would read through a link and not see a pipe or a directory.
#include <map>
#include <string>

namespace fuzzsupport {

// Path under the sandbox -> "file:" + bytes, "link:" + where it points,
// "dir", "fifo", "socket", "device" or "other".
using Tree = std::map<std::string, std::string>;
Tree TreeOf();
// What TreeOf says of one entry ("" when nothing is there).
std::string EntryOf(const std::string& rel);
// The paths where two trees differ, for the message of a finding.
std::string Differences(const Tree& got, const Tree& want);

}  // namespace fuzzsupport

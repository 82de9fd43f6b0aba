#pragma once
// analytics.jsonl, the desktop stand-in's record of host calls: one JSON object
// a line, appended. Whatever sits in the save folder under that name, the file
// only ever gains whole lines, and the game never waits on it.
#include <string>

namespace analytics_log {

/// Appends line and a newline to the file at path, creating it. False, with a
/// reason, when nothing was added: something that is not a regular file (a
/// FIFO, a device) is never written, and a write the disk cuts short is taken
/// back. A last line an earlier run left cut is ended first, so this one stands alone.
bool AppendLine(const std::string& path, const std::string& line, std::string& error);

}  // namespace analytics_log

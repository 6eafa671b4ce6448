// The temporary files (and folders) an atomic write makes beside its
// destination: their names, their removal when the process is told to
// stop, and the cleaning up of those a killed process left behind.
#pragma once

#include <filesystem>
#include <string>

namespace showpic::files {

// ".NAME.showpic-PID-NUMBER.tmp" beside `destination`: hidden, and naming
// the process that writes it, so that a later write can tell whether its
// writer still runs.
std::filesystem::path temporaryNameFor(const std::filesystem::path& destination, unsigned number);

// While registered, the file is removed if the process gets SIGTERM,
// SIGINT or SIGHUP (the signal then ends the process as it would have).
// `path` must stay unchanged until it is unregistered. A signal the
// process ignores (nohup's SIGHUP) stays ignored. Any number of files may
// be tracked at once. A tracked directory is removed after the tracked
// files, so a folder being filled goes too when each of its files and
// subfolders is tracked.
void trackTemporary(const std::string& path);
void untrackTemporary(const std::string& path);

// Removes the temporary files and folders of our pattern in `directory`
// whose writing process no longer runs and that have not changed for a
// minute: what a SIGKILL, a crash or a power cut left. Each directory is
// looked at once a process; failures are ignored (the files are only
// litter).
void removeStaleTemporaries(const std::filesystem::path& directory);

}  // namespace showpic::files

// Writing the finished picture: to standard output ("-"), straight into a
// FIFO or character device, or into a regular file, which is replaced in
// one step so that a failed run leaves the old file as it was. A symbolic
// link is followed: the file it points to is the one replaced.
#ifndef ZNV_RENDER_OUTPUT_FILE_H
#define ZNV_RENDER_OUTPUT_FILE_H

#include <string>

bool WriteOutput(const std::string &path, const std::string &bytes, std::string &error);

#endif

// Reading an asset file whole from the page's file system (the build packs
// file/ into it), with a short reason when that fails.
#pragma once

#include <vector>

namespace vexmoor_web {

// False, with `why` set to a short reason, for a missing, unreadable, empty
// or non-regular file, and for one larger than any asset may be
// (asset_limits.h), which is not read at all.
bool readWholeFile(const char* path, std::vector<unsigned char>& bytes, const char** why);

}  // namespace vexmoor_web

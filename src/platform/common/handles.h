// Handles as every real backend issues them. A handle carries a tag of its
// kind, so that an image handle given to a sound operation (or the
// reverse) is simply not one that operation issued.
#pragma once

namespace vexmoor_handles {

constexpr int kImageTag = 1 << 24;
constexpr int kSoundTag = 2 << 24;
constexpr int kTagMask = 0x7f << 24;
constexpr int kIndexMask = (1 << 24) - 1;

}  // namespace vexmoor_handles

// The output configuration the kit's mixer and speaker tests open the device with.
#pragma once

#include "host/kit.h"

namespace host::kit {

inline constexpr OutputConfig kTestConfig = {kOutputRate, kOutputBits, false, kMusicChannels, kSoundChannels};

}  // namespace host::kit

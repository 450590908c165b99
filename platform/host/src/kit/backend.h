// The kit's back end on the system's audio library: WAV decoding and the output device.
#pragma once

#include <cstdint>

#include "host/kit.h"

namespace host::kit::detail {

// Samples as the decoder produced them, channels interleaved.
struct DecodedWav {
    uint8_t* bytes = nullptr;  // owned; release with FreeDecodedWav
    uint32_t size = 0;         // in bytes
    uint32_t rate = 0;
    int channels = 0;
    int sample_bytes = 0;  // 1: unsigned 8-bit; 2: signed 16-bit
    bool big_endian = false;
};

// Decodes a whole WAV file of size bytes, reading nothing outside them and refusing truncation.
bool DecodeWav(const uint8_t* file, uint32_t size, DecodedWav* out);
void FreeDecodedWav(DecodedWav* wav);

// Sets the decoder's rules in the audio library; also called before a device's opening thread starts, so
// that later calls from other threads find them in place.
void SetDecoderRules();

// Opens a paused output of 22050 Hz, 16-bit, mono whose thread pulls samples from mixer->Render once
// resumed: on the system's audio driver or, when that fails, on the dummy driver, which plays nowhere.
bool OpenDevice(Mixer* mixer, Device* out);
void CloseDevice(Device* device);
void PauseDevice(const Device& device, bool paused);

// Runs body(arg) on a thread of the audio library's own (whose per-thread state the library frees when it
// ends); null when no thread could be started.
Thread* StartThread(int (*body)(void*), void* arg);
// Waits for the thread to end.
void JoinThread(Thread* thread);

}  // namespace host::kit::detail
